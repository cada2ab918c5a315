// Start_Program: a detached start, a bounded wait that keeps the event loop alive, and a silent
// return for a program that cannot be started.

#include "update/StartProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace rv318;

class TstStartProgram : public QObject {
    Q_OBJECT
private slots:
    void returnsAfterBoundWhileChildRuns();
    void returnsWhenProgramEnds();
    void missingProgramReturnsAtOnce();
    void argumentsArriveUnsplit();
};

void TstStartProgram::returnsAfterBoundWhileChildRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    QWidget window;
    window.show();

    int ticks = 0;
    QWidget *modalDuringWait = nullptr;
    QTimer ticker;
    ticker.setInterval(50);
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (!modalDuringWait)
            modalDuringWait = QApplication::activeModalWidget();
    });
    ticker.start();

    QElapsedTimer t;
    t.start();
    const bool started = Start_Program(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$1\"; exec sleep 30"), QStringLiteral("sh"), pidFile}, ProgramWindow::Normal,
                                       700, &window);
    const qint64 waited = t.elapsed();
    ticker.stop();

    QVERIFY(started);
    QVERIFY2(waited >= 650 && waited < 5000, qPrintable(QString::number(waited)));
    // The event loop ran during the wait, behind a modal box that kept the user out.
    QVERIFY(ticks >= 5);
    QVERIFY(modalDuringWait != nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    QFile f(pidFile);
    QTRY_VERIFY(f.exists());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const pid_t pid = static_cast<pid_t>(f.readAll().trimmed().toLongLong());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), 0);   // still running after the wait gave up
    ::kill(pid, SIGTERM);
}

void TstStartProgram::returnsWhenProgramEnds()
{
    QElapsedTimer t;
    t.start();
    QVERIFY(Start_Program(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2")}, ProgramWindow::Hidden, 20000));
    const qint64 waited = t.elapsed();
    QVERIFY2(waited >= 150 && waited < 5000, qPrintable(QString::number(waited)));
}

void TstStartProgram::missingProgramReturnsAtOnce()
{
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    QVERIFY(!Start_Program(dir.filePath(QStringLiteral("no-such-program")), {}, ProgramWindow::Normal, 20000));
    QVERIFY(!Start_Program(QString(), {}, ProgramWindow::Normal, 20000));
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstStartProgram::argumentsArriveUnsplit()
{
    // A path with quotes and blanks, as a workspace's name may hold, is one argument.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QString tricky = QStringLiteral("/w/x\" \"--evil a\"b/Ethernet_Update.xml");
    QVERIFY(Start_Program(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("printf '%s|' \"$@\" > \"$0\""), out, tricky}, ProgramWindow::Hidden,
                          20000));
    QFile f(out);
    QTRY_VERIFY(f.exists() && f.size() > 0);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), tricky + QLatin1Char('|'));
}

QTEST_MAIN(TstStartProgram)
#include "tst_startprogram.moc"
