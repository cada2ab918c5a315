#pragma once
// A stand-in for the system's echo service, for the update window and its ping run.

#include "update/IcmpEcho.h"

#include <QList>
#include <QStringList>
#include <QThread>

#include <mutex>

// Answers from a script; the last answer repeats. Records every host it was asked to reach.
class ScriptedEcho final : public rv318::EchoClient {
public:
    ScriptedEcho(QList<rv318::EchoResult> script, int delayMs = 0, QStringList *hosts = nullptr)
        : m_script(std::move(script)), m_delayMs(delayMs), m_hosts(hosts)
    {
    }
    rv318::EchoResult echo(const QString &host, const QByteArray &data, int timeoutMs) override
    {
        std::lock_guard lock(m_mutex);
        if (m_hosts)
            *m_hosts << host;
        if (data != host.toUtf8() || timeoutMs != 400)
            return reply(rv318::EchoResult::Failed, 0);
        if (m_delayMs)
            QThread::msleep(static_cast<unsigned long>(m_delayMs));
        return m_script.size() > 1 ? m_script.takeFirst() : m_script.first();
    }
    static rv318::EchoResult reply(rv318::EchoResult::Status status, int bytes)
    {
        rv318::EchoResult r;
        r.status = status;
        r.bytesReceived = bytes;
        return r;
    }

private:
    std::mutex m_mutex;
    QList<rv318::EchoResult> m_script;
    int m_delayMs;
    QStringList *m_hosts;
};
