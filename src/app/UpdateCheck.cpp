/*
 * Runs the version query as one shared request in the background. Check_Version queues each
 * caller's callback and starts a request only when none is in flight. start builds a request that
 * uses no cookies and no cache and allows redirects only to the same host, then arms a deadline
 * that aborts the reply. readAnswer gathers the body up to a byte cap and aborts past it.
 * replyFinished judges the outcome, clears the shared state, then calls each waiting callback
 * whose context still exists and emits finished; any error, abort or overflow gives false.
 */
#include "UpdateCheck.h"

#include "VersionCheck.h"
#include "WebLinks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace rv318 {

UpdateCheck::UpdateCheck(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_deadline(new QTimer(this)),
      m_server(makerServer()), m_timeoutMs(Version_Check_Timeout_Ms)
{
    // The deadline fires once per check: start re-arms it and replyFinished stops it. An abort
    // makes the reply emit finished, so a timed-out check also ends in replyFinished and reports
    // false.
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

UpdateCheck::~UpdateCheck()
{
    // Disconnecting before the abort keeps the reply's finished signal from reaching
    // replyFinished, so no callback runs while this object is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateCheck::Check_Version(QObject *context, std::function<void(bool)> done)
{
    // The caller is queued before the test, so a caller arriving while a reply is in flight joins
    // that reply and gets its answer; a set m_reply is what "running" means.
    m_waiting.append({context, std::move(done)});
    if (!m_reply)
        start();
}

void UpdateCheck::start()
{
    QNetworkRequest request(versionQueryUrl(m_server));
    request.setRawHeader("Accept", Http_Accept);
    request.setRawHeader("User-Agent", Http_User_Agent);
    // Nothing of one check reaches the next: no cookies sent or kept, nothing cached.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // With this policy each redirect waits until the redirected handler below emits
    // redirectAllowed or aborts the reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeoutMs);

    // These are reset before the request goes out, so an overflow flag or bytes left by an earlier
    // check cannot mark this one.
    m_answer.clear();
    m_overflow = false;
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    const QUrl asked = request.url();
    connect(reply, &QNetworkReply::redirected, this, [reply, asked](const QUrl &to) {
        const bool sameHost = to.host().compare(asked.host(), Qt::CaseInsensitive) == 0
                              && to.port(80) == asked.port(80)
                              && (to.scheme() == QLatin1String("http") || to.scheme() == QLatin1String("https"));
        if (sameHost)
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, &UpdateCheck::readAnswer);
    connect(reply, &QNetworkReply::finished, this, &UpdateCheck::replyFinished);
    // The transfer time-out restarts with every byte; this one bounds the whole check.
    m_deadline->start(m_timeoutMs);
}

void UpdateCheck::readAnswer()
{
    if (!m_reply || m_overflow || !m_reply->isOpen())
        return;
    // Reading room + 1 lets an answer of exactly the cap pass while still detecting a longer one.
    // For example, with 4000 bytes held, room is 96 and up to 97 bytes are read; if 97 arrive, the
    // size is 4097 and the check aborts.
    const qint64 room = Version_Answer_Max_Bytes - m_answer.size();
    m_answer += m_reply->read(room + 1);
    if (m_answer.size() > Version_Answer_Max_Bytes) {
        m_overflow = true;
        m_answer.clear();
        m_reply->abort();
    }
}

void UpdateCheck::replyFinished()
{
    // A local copy is taken because m_reply is cleared before the callbacks run, and a null
    // QPointer means the reply is already gone.
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_deadline->stop();
    // Picks up bytes that arrived with finished but were not yet read; readAnswer does nothing
    // once the reply is closed.
    readAnswer();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An abort from the deadline, an off-host redirect or an overflow shows up as a reply error,
    // so it counts as unanswered, as does any status outside 200..299.
    const bool answered = reply->error() == QNetworkReply::NoError && !m_overflow && status >= 200 && status < 300;
    // The server's pages are plain 8-bit text.
    const bool newer = answered && isNewerVersionAnswer(QString::fromLatin1(m_answer));
    m_reply = nullptr;
    m_answer.clear();
    reply->deleteLater();

    // The list is emptied before any callback runs, so a callback that calls Check_Version queues
    // into a fresh list and starts a new check. A context that has been destroyed reads as null
    // and its callback is skipped.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting &w : waiting)
        if (w.context && w.done)
            w.done(newer);
    emit finished(newer);
}

} // namespace rv318
