// Start_Program: how the program ended (or why it never started), a bounded wait behind a modal
// dialog that keeps the event loop alive, and a program that outlives both the wait and the
// configurator.

#include "update/StartProgram.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

using namespace rv318;

namespace {

const QString Shell = QStringLiteral("/bin/sh");

// The helper mode of this test program: a configurator that starts a program, stops waiting for
// it after 200 ms and ends at once.
constexpr const char *Start_And_Quit = "--start-and-quit";

pid_t readPid(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(f.readAll().trimmed().toLongLong());
}

} // namespace

class TstStartProgram : public QObject {
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void waitsBehindModalDialogUntilBound();
    void returnsWhenProgramEnds();
    void argumentsArriveUnsplit();
    void programOutlivesConfigurator();
};

void TstStartProgram::outcome_data()
{
    QTest::addColumn<QString>("program");   // "@dir" names the test's scratch folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("crashed");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");   // why it could not be started
    const QStringList none;
    QTest::newRow("exits 0") << Shell << QStringList{"-c", "exit 0"} << true << false << 0 << QString();
    QTest::newRow("exits 3") << Shell << QStringList{"-c", "exit 3"} << true << false << 3 << QString();
    QTest::newRow("killed") << Shell << QStringList{"-c", "kill -9 $$"} << true << true << -1 << QString();
    QTest::newRow("missing program") << "@dir/no-such-program" << none << false << false << -1
                                     << "the file does not exist";
    QTest::newRow("a folder") << "@dir" << none << false << false << -1 << "it is a folder, not a program";
    QTest::newRow("not executable") << "@dir/text" << none << false << false << -1
                                    << "the file is not marked as executable";
    QTest::newRow("no name") << QString() << none << false << false << -1 << "the file does not exist";
}

void TstStartProgram::outcome()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, started);
    QFETCH(bool, crashed);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    program.replace(QStringLiteral("@dir"), dir.path());
    QFile text(dir.filePath(QStringLiteral("text")));   // a file without any execute permission
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("exit 0\n") == 7);
    text.close();

    QElapsedTimer t;
    t.start();
    const ProgramRun run = Start_Program(program, arguments, ProgramWindow::Hidden, 20000);
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(run.started, started);
    QCOMPARE(run.finished, started);
    QCOMPARE(run.error, reason);   // a start that failed says why
    QCOMPARE(run.succeeded(), started && !crashed && exitCode == 0);
    if (started) {
        QCOMPARE(run.crashed, crashed);
        if (!crashed)
            QCOMPARE(run.exitCode, exitCode);
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstStartProgram::waitsBehindModalDialogUntilBound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    QWidget window;
    window.show();

    int ticks = 0;
    QDialog *dialog = nullptr;
    bool applicationModal = false;
    bool busyBar = false;
    QStringList elapsedTexts;
    QTimer ticker;
    ticker.setInterval(50);
    connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog = modal;
            applicationModal = modal->isVisible() && modal->windowModality() == Qt::ApplicationModal;
            const QProgressBar *bar = modal->findChild<QProgressBar *>(QStringLiteral("PB_Wait"));
            busyBar = bar && bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
            if (const QLabel *elapsed = modal->findChild<QLabel *>(QStringLiteral("L_Elapsed")))
                if (!elapsedTexts.contains(elapsed->text()))
                    elapsedTexts << elapsed->text();
            modal->close();   // the user cannot end the wait
            modal->reject();
        }
    });
    ticker.start();

    QElapsedTimer t;
    t.start();
    const ProgramRun run =
        Start_Program(Shell, {"-c", "echo $$ > \"$1\"; exec sleep 30", "sh", pidFile}, ProgramWindow::Normal, 2400, &window);
    const qint64 waited = t.elapsed();
    ticker.stop();

    QVERIFY(run.started);
    QVERIFY(!run.finished);   // still running when the wait ended
    QVERIFY(!run.succeeded());
    QVERIFY2(waited >= 2350 && waited < 7000, qPrintable(QString::number(waited)));
    // The event loop ran during the wait, behind a modal dialog with a busy bar and the time elapsed.
    QVERIFY(ticks >= 10);
    QVERIFY(dialog != nullptr);
    QVERIFY(applicationModal);
    QVERIFY(busyBar);
    QVERIFY2(elapsedTexts.size() >= 2, qPrintable(elapsedTexts.join(" | ")));
    QCOMPARE(elapsedTexts.first(), QStringLiteral("Elapsed time: 0:00 (waiting at most 0:02)"));
    // A loaded machine may paint the last second late: the count has moved on, never past the bound.
    QVERIFY2(elapsedTexts.last() == QStringLiteral("Elapsed time: 0:02 (waiting at most 0:02)") ||
                 elapsedTexts.last() == QStringLiteral("Elapsed time: 0:01 (waiting at most 0:02)"),
             qPrintable(elapsedTexts.last()));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    QTRY_VERIFY(readPid(pidFile) > 0);
    const pid_t pid = readPid(pidFile);
    QCOMPARE(::kill(pid, 0), 0);   // still running after the wait gave up
    ::kill(pid, SIGTERM);
    // Still watched after the wait: once it ends it is reaped, not left behind as a zombie.
    QTRY_VERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)));
}

void TstStartProgram::returnsWhenProgramEnds()
{
    QElapsedTimer t;
    t.start();
    const ProgramRun run = Start_Program(Shell, {"-c", "sleep 0.2"}, ProgramWindow::Hidden, 20000);
    const qint64 waited = t.elapsed();
    QVERIFY(run.succeeded());
    QVERIFY2(waited >= 150 && waited < 5000, qPrintable(QString::number(waited)));
}

void TstStartProgram::argumentsArriveUnsplit()
{
    // A path with quotes and blanks, as a workspace's name may hold, is one argument.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args"));
    const QString tricky = QStringLiteral("/w/x\" \"--evil a\"b/Ethernet_Update.xml");
    QVERIFY(Start_Program(Shell, {"-c", "printf '%s|' \"$@\" > \"$0\"", out, tricky}, ProgramWindow::Hidden, 20000)
                .succeeded());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), tricky + QLatin1Char('|'));
}

void TstStartProgram::programOutlivesConfigurator()
{
    // A configurator that stops waiting and then ends must not take the program down with it.
    QTemporaryDir dir;
    const QString done = dir.filePath(QStringLiteral("done"));
    QProcess configurator;
    configurator.setProcessChannelMode(QProcess::ForwardedChannels);
    configurator.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Start_And_Quit), done});
    QVERIFY(configurator.waitForFinished(10000));
    QCOMPARE(configurator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(configurator.exitCode(), 0);
    QVERIFY(!QFile::exists(done));   // the program was still running when the configurator ended
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 20000);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], Start_And_Quit) == 0) {
        QApplication app(argc, argv);
        const ProgramRun run = Start_Program(Shell, {"-c", "sleep 4; echo done > \"$0\"", QString::fromLocal8Bit(argv[2])},
                                             ProgramWindow::Hidden, 200);
        return run.started && !run.finished ? 0 : 1;
    }
    QApplication app(argc, argv);
    TstStartProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startprogram.moc"
