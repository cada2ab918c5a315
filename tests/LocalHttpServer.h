#pragma once
// A small HTTP server on 127.0.0.1 for tests: answers each request as told, hangs, or streams
// without end, and records what it was asked.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LocalHttpServer : public QObject {
public:
    enum Mode {
        Answer,  // status, extra headers and body, then close
        Hang,    // read the request and never answer
        Endless, // a 200 answer whose body never ends
    };
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    struct Reply {
        int status = 200;
        QByteArray extraHeaders; // whole header lines, each ending in CR LF
        QByteArray body;
    };

    Mode mode = Answer;
    int status = 200;
    QByteArray body;
    QByteArray extraHeaders;
    QList<Reply> queued; // answered first, in order, before the fields above
    QList<Request> requests;
    qint64 bytesStreamed = 0;

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                m_buffers.insert(s, QByteArray());
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readRequest(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress(QHostAddress::LocalHost), 0); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

private:
    void readRequest(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        buffer.clear();
        requests << r;
        switch (mode) {
        case Hang:
            return;
        case Answer: {
            const Reply a = queued.isEmpty() ? Reply{status, extraHeaders, body} : queued.takeFirst();
            s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: text/html\r\nContent-Length: "
                     + QByteArray::number(a.body.size()) + "\r\n" + a.extraHeaders + "Connection: close\r\n\r\n"
                     + a.body);
            s->disconnectFromHost();
            return;
        }
        case Endless:
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            connect(s, &QTcpSocket::bytesWritten, this, [this, s] { stream(s); });
            stream(s);
            return;
        }
    }

    void stream(QTcpSocket *s)
    {
        // Keeps some data in flight until the client gives up (bounded, so a faulty client
        // cannot keep the test running).
        if (s->bytesToWrite() > 65536 || bytesStreamed > (64 << 20))
            return;
        const QByteArray chunk(16384, 'V');
        s->write(chunk);
        bytesStreamed += chunk.size();
    }

    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
