#pragma once
// One ping run of the update window: echo requests to one address until two replies have
// carried data or the run's time is up. Each request waits in a worker thread and the pauses
// are timers, so the event loop keeps running from start() to finished().

#include "IcmpEcho.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QThread;

namespace rv318 {

class PingRun : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Found,      // the last reply carried data
        NotFound,   // the run ended without such a reply last
        Failed      // the address or the system's echo service refused: see the failure
    };

    // Each request waits this long for its reply, and no request follows another sooner.
    static constexpr int Attempt_Wait_Ms = 400;
    // No request starts after this much of the run.
    static constexpr int Run_Bound_Ms = 10000;

    // `echo` is not owned; nullptr makes every run fail as a bad address.
    explicit PingRun(EchoClient *echo, QObject *parent = nullptr);
    ~PingRun() override;

    void setRunBoundMs(int ms) { m_boundMs = ms; }
    // Starts a run to `host` exactly as typed: nothing is resolved or completed. finished()
    // always comes later, from the event loop. Does nothing while a run is under way.
    void start(const QString &host);
    bool isRunning() const { return m_running; }

signals:
    // A request came back: the bytes of its reply, 0 for an empty reply or none in time.
    void replied(int bytesReceived);
    // The run is over; `failure` tells why when the outcome is Failed.
    void finished(rv318::PingRun::Outcome outcome, const rv318::EchoResult &failure);

private:
    void sendRequest();
    void requestDone();
    void sendAfterPause();
    void finish(Outcome outcome, const EchoResult &failure = {});

    EchoClient *m_echo;
    int m_boundMs = Run_Bound_Ms;
    QString m_host;
    QElapsedTimer m_run;
    QElapsedTimer m_request;
    int m_successes = 0;
    bool m_running = false;
    QThread *m_worker = nullptr;
    EchoResult m_result;   // written by the worker, read once it has ended
};

} // namespace rv318
