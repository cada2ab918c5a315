#pragma once
// Check_Version over the network: asks the maker's web server for the configurator's current
// version without ever holding up the windows. A check ends within its time-out, reads no more
// than a few kilobytes, follows redirects only on the same host, sends no cookies, and reports
// any failure as "no newer version".

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QTimer;

namespace rv318 {

class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject *parent = nullptr);
    ~UpdateCheck() override;

    // The server asked (scheme, host and port); the maker's web server unless set.
    void setServer(const QUrl &server) { m_server = server; }
    QUrl server() const { return m_server; }
    // How long a check may take from start to answer, in milliseconds.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // Starts a check and returns at once; `done` runs later with true when the server names a
    // newer version (never when `context` has gone). A check already running is joined rather
    // than doubled: every caller waiting gets the one answer.
    void Check_Version(QObject *context, std::function<void(bool newer)> done);
    bool running() const { return m_reply != nullptr; }

signals:
    void finished(bool newer);

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(bool)> done;
    };
    void start();
    void readAnswer();
    void replyFinished();

    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_deadline = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_answer;
    bool m_overflow = false;
    QUrl m_server;
    int m_timeoutMs;
    QList<Waiting> m_waiting;
};

} // namespace rv318
