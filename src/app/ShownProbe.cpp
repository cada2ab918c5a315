/*
 * Times how long the program takes to show its main window, for a benchmark run. When the
 * environment variable is set, quitWhenShownIfAsked either queues the report at once or attaches a
 * ShownProbe event filter to the native window. The probe waits for the first Expose event on an
 * exposed window, lets the window handle it, and then prints the steady-clock time, process CPU
 * time and private dirty memory on one line before quitting the application.
 */
#include "ShownProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace rv318 {

namespace {

long long cpuMicroseconds()
{
#ifdef Q_OS_UNIX
    rusage usage{};
    // A failing getrusage gives -1, the same marker used where the platform has no such call.
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return -1;
    // Seconds and microseconds are joined into microseconds, e.g. 2 s and 500 us give 2000500.
    const auto us = [](const timeval &t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
    return us(usage.ru_utime) + us(usage.ru_stime);
#else
    return -1;
#endif
}

// The pages only this process has written, from /proc/self/smaps_rollup.
long long privateDirtyKiB()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("Private_Dirty:")) {
            bool ok = false;
            // A line reads like "Private_Dirty:   1234 kB": the 14 characters of the key are cut
            // off, spaces are trimmed and the first word is parsed, giving 1234.
            const long long kib = line.mid(14).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kib : -1;
        }
    }
    return -1;
}

void reportAndQuit()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("shown steady_ns=%lld cpu_us=%lld private_dirty_kb=%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                cpuMicroseconds(), privateDirtyKiB());
    std::fflush(stdout);
    QCoreApplication::quit();
}

class ShownProbe final : public QObject {
public:
    explicit ShownProbe(QWindow *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Expose || !m_window->isExposed())
            return false;
        // The window paints and flushes its first frame while handling this event: let it, then
        // take the time.
        m_window->removeEventFilter(this);
        // The event is passed on by hand with the filter already removed, so the window paints now
        // and the time taken afterwards includes the first frame; returning true keeps it from
        // being delivered a second time.
        static_cast<QObject *>(m_window)->event(event);
        reportAndQuit();
        return true;
    }

private:
    QWindow *m_window;
};

} // namespace

void quitWhenShownIfAsked(QWidget *window)
{
    if (qEnvironmentVariableIsEmpty("RV318_BENCH_EXIT_ON_SHOWN"))
        return;
    QWindow *handle = window->windowHandle();
    if (handle && handle->isExposed())   // a platform that exposes at once (offscreen)
        QMetaObject::invokeMethod(qApp, &reportAndQuit, Qt::QueuedConnection);
    else if (handle)
        new ShownProbe(handle);
}

} // namespace rv318
