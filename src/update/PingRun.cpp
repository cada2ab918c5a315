/*
 * Runs one ping as a chain of queued calls. start checks the address and queues sendRequest, which
 * runs one blocking echo in a new QThread. requestDone handles the thread's finished signal: it
 * deletes the thread and then sends again, pauses or finishes. Only one worker exists at a time,
 * and m_result is read only after that worker has ended.
 */
#include "PingRun.h"

#include "IpText.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace rv318 {

PingRun::PingRun(EchoClient *echo, QObject *parent) : QObject(parent), m_echo(echo) {}

PingRun::~PingRun()
{
    // Waits for a running worker, whose lambda writes m_result into this object.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void PingRun::start(const QString &host)
{
    if (m_running)
        return;
    m_running = true;
    m_host = host;
    m_successes = 0;
    m_run.start();

    const std::optional<uint32_t> address = parseDottedIPv4(host);
    if (!address || !isDeviceAddress(*address) || !m_echo) {
        EchoResult bad;
        bad.status = EchoResult::BadAddress;
        // The failure is queued, so finished() comes after start() returns even for a bad address.
        QMetaObject::invokeMethod(this, [this, bad] { finish(Outcome::Failed, bad); }, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(this, &PingRun::sendRequest, Qt::QueuedConnection);
}

void PingRun::sendRequest()
{
    m_request.start();
    EchoClient *client = m_echo;
    const QString host = m_host;
    m_worker = QThread::create([this, client, host] {
        // The payload is the UTF-8 text of the host address itself.
        m_result = client->echo(host, host.toUtf8(), Attempt_Wait_Ms);
    });
    connect(m_worker, &QThread::finished, this, &PingRun::requestDone);
    m_worker->start();
}

void PingRun::requestDone()
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;

    const EchoResult r = m_result;
    if (r.failed()) {
        finish(Outcome::Failed, r);
        return;
    }
    const int bytes = r.status == EchoResult::Replied ? r.bytesReceived : 0;
    emit replied(bytes);
    if (bytes > 0) {
        ++m_successes;
        // The second reply, or a reply that comes after the bound, ends the run as Found; after a
        // reply, the next request is sent with no pause.
        if (m_successes < 2 && m_run.elapsed() <= m_boundMs)
            sendRequest();
        else
            finish(Outcome::Found);
        return;
    }
    // A request that failed fast still takes its 400 ms, so no request floods the line.
    sendAfterPause();
}

void PingRun::sendAfterPause()
{
    // Waits for whichever comes first: the rest of this request's 400 ms, or 1 ms past the run's
    // bound. A request sent 150 ms ago, with 3000 ms of the run gone, gives min(250, 7001) = 250.
    const qint64 left = std::min<qint64>(Attempt_Wait_Ms - m_request.elapsed(), m_boundMs + 1 - m_run.elapsed());
    if (left > 0) {
        QTimer::singleShot(int(left), Qt::PreciseTimer, this, &PingRun::sendAfterPause);
        return;
    }
    if (m_run.elapsed() <= m_boundMs)
        sendRequest();
    else
        finish(Outcome::NotFound);
}

void PingRun::finish(Outcome outcome, const EchoResult &failure)
{
    // Cleared before the emit, so a slot connected to finished() can start a new run.
    m_running = false;
    emit finished(outcome, failure);
}

} // namespace rv318
