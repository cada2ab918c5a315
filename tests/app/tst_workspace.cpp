// Which folder plays the program's folder, and the configurator's command line.
#include "app/StartOptions.h"
#include "app/Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

namespace {

// Creates the missing parent folders first and then an empty file. It returns whether the file
// could be opened for writing.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

class TestWorkspace : public QObject {
    Q_OBJECT
private:
    // One temporary folder for the whole class. `caseNumber` gives each row of choose its own
    // numbered folder below it, so no row sees another row's files.
    QTemporaryDir tmp;
    int caseNumber = 0;

private slots:
    // Laid out under a fresh folder: bin/ (the program's), user/data (the per-user folder) and a
    // plain file "file"; `marker` is created in bin/, `given` is the --workspace value.
    void choose_data()
    {
        QTest::addColumn<QString>("marker");  // "dir:NAME" makes a folder
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("userKnown");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dir");     // expected, below the case's folder; empty: an error
        QTest::addColumn<QString>("error");

        // The kinds are cast to int so they fit in an int column.
        const int given = int(WorkspaceKind::Given), portable = int(WorkspaceKind::Portable),
                  user = int(WorkspaceKind::PerUser);
        // Neither the marker nor the per-user folder exists yet, and the folder is created.
        QTest::newRow("no marker: the per-user folder, created") << "" << "" << true << user << "user/data" << "";
        // A marker file named "portable" or "Kelmar.xml" in bin/ makes bin/ the workspace.
        QTest::newRow("a file named portable") << "portable" << "" << true << portable << "bin" << "";
        QTest::newRow("a settings file") << "Kelmar.xml" << "" << true << portable << "bin" << "";
        QTest::newRow("a folder named portable is no marker") << "dir:portable" << "" << true << user << "user/data" << "";
        // --workspace is taken before a marker. Its missing folders, both ws and ws/deep, are
        // created.
        QTest::newRow("--workspace wins over a marker, created") << "portable" << "ws/deep" << true << given << "ws/deep" << "";
        QTest::newRow("--workspace an existing folder") << "" << "bin" << true << given << "bin" << "";
        // The kind is still Given when the given path cannot be used; only the error and an empty
        // dir show the failure.
        QTest::newRow("--workspace a file") << "" << "file" << true << given << "" << "not a folder";
        QTest::newRow("--workspace below a file") << "" << "file/ws" << true << given << "" << "cannot be created";
        // Without a marker, --workspace or a per-user folder there is nowhere to go, and the error
        // points to --workspace.
        QTest::newRow("no per-user folder known") << "" << "" << false << user << "" << "--workspace";
    }
    void choose()
    {
        QFETCH(QString, marker);
        QFETCH(QString, given);
        QFETCH(bool, userKnown);
        QFETCH(int, kind);
        QFETCH(QString, dir);
        QFETCH(QString, error);
        const QDir base(tmp.filePath(QString::number(++caseNumber)));
        // Every row starts from the same layout: an empty bin/ folder and a plain file called
        // "file".
        QVERIFY(base.mkpath(QStringLiteral("bin")) && touch(base.filePath(QStringLiteral("file"))));
        if (marker.startsWith(u"dir:"))
            QVERIFY(base.mkpath(QStringLiteral("bin/") + marker.mid(4)));
        else if (!marker.isEmpty())
            QVERIFY(touch(base.filePath(QStringLiteral("bin/") + marker)));

        // An empty `given` and an unknown per-user folder are both passed as a null QString.
        const WorkspaceChoice c =
            chooseWorkspace(given.isEmpty() ? QString() : base.filePath(given), base.filePath(QStringLiteral("bin")),
                            userKnown ? base.filePath(QStringLiteral("user/data")) : QString());
        QCOMPARE(int(c.kind), kind);
        // An empty expected dir means that the row expects an error. The error must contain the
        // row's text and no folder may be returned.
        if (dir.isEmpty()) {
            QVERIFY2(c.error.contains(error), qPrintable(c.error));
            QVERIFY(c.dir.isEmpty());
        } else {
            QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
            QCOMPARE(c.dir, base.filePath(dir));
            // The chosen folder exists once the call returns, because it is created when needed.
            QVERIFY(QFileInfo(c.dir).isDir());
        }
        // The program's folder is never written into unless it is the workspace.
        if (dir != u"bin")
            QCOMPARE(QDir(base.filePath(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden).size(),
                     marker.isEmpty() || marker.startsWith(u"dir:") ? 0 : 1);
    }

    void shippedLanguages()
    {
        const QDir base(tmp.filePath(QStringLiteral("languages")));
        // Three layouts: a build tree with LANGUAGE beside the program, an installation under usr,
        // and a bin/ with no LANGUAGE anywhere.
        QVERIFY(base.mkpath(QStringLiteral("build/bin/LANGUAGE")) && base.mkpath(QStringLiteral("none/bin")));
        QVERIFY(base.mkpath(QStringLiteral("usr/bin/LANGUAGE")) && base.mkpath(QStringLiteral("usr/share/rv318-configurator/LANGUAGE")));
        QCOMPARE(shippedLanguageDir(base.filePath(QStringLiteral("build/bin"))), base.filePath(QStringLiteral("build/bin/LANGUAGE")));
        // An installation's own folder, even when a portable workspace has its LANGUAGE beside the program.
        QCOMPARE(shippedLanguageDir(base.filePath(QStringLiteral("usr/bin"))),
                 base.filePath(QStringLiteral("usr/share/rv318-configurator/LANGUAGE")));
        // When neither place has a LANGUAGE folder the result is empty.
        QCOMPARE(shippedLanguageDir(base.filePath(QStringLiteral("none/bin"))), QString());
    }

    void startOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");       // contained in the help, version or refusal
        QTest::addColumn<QString>("workspace");  // below the temporary folder; empty: none

        // An existing file is needed for the "--workspace a file" refusal. The ws folder is never
        // created, so a folder that does not exist is accepted.
        const QString file = tmp.filePath(QStringLiteral("a-file"));
        QVERIFY(touch(file));
        const QString ws = tmp.filePath(QStringLiteral("ws"));
        const int run = StartOptions::Run, help = StartOptions::Help, version = StartOptions::Version,
                  usage = StartOptions::UsageError;
        QTest::newRow("nothing") << QStringList{} << run << "" << "";
        QTest::newRow("--help") << QStringList{"--help"} << help << "--workspace DIR" << "";
        // Help is given even when it comes after other options.
        QTest::newRow("-h with other options") << QStringList{"--workspace", ws, "-h"} << help << "Usage: rv318-configurator" << "";
        QTest::newRow("--version") << QStringList{"--version"} << version << "rv318-configurator 1.000" << "";
        QTest::newRow("-v") << QStringList{"-v"} << version << "rv318-configurator 1.000" << "";
        QTest::newRow("--workspace DIR") << QStringList{"--workspace", ws} << run << "" << "ws";
        // The value is cleaned as a path, so "ws/sub/.." becomes "ws" although neither folder
        // exists.
        QTest::newRow("--workspace=DIR") << QStringList{"--workspace=" + ws + "/sub/.."} << run << "" << "ws";
        // Qt's own platform options are let through, and the workspace after them is still read.
        QTest::newRow("Qt's own options pass") << QStringList{"-platform", "offscreen", "-reverse", "--workspace", ws} << run << "" << "ws";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << usage << "frobnicate" << "";
        // --workspace as the last argument has no value, and that is a usage error.
        QTest::newRow("--workspace without a folder") << QStringList{"--workspace"} << usage << "workspace" << "";
        QTest::newRow("--workspace empty") << QStringList{"--workspace="} << usage << "needs a folder" << "";
        QTest::newRow("--workspace a file") << QStringList{"--workspace", file} << usage << "not a folder" << "";
        QTest::newRow("--workspace twice") << QStringList{"--workspace", ws, "--workspace", ws} << usage << "more than once" << "";
        // A plain argument is refused, and the message names it.
        QTest::newRow("an argument") << QStringList{"PROJECTS"} << usage << "PROJECTS" << "";
    }
    void startOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, text);
        QFETCH(QString, workspace);
        // The program name is put first as argv[0], since the parser is handed a full command
        // line.
        const StartOptions o = parseStartOptions(QStringList{QStringLiteral("rv318-configurator")} + args);
        QVERIFY2(int(o.action) == action, qPrintable(o.text));
        QVERIFY2(o.text.contains(text), qPrintable(o.text));
        // A workspace is compared as the full path below the temporary folder. A row with none
        // expects a null QString.
        QCOMPARE(o.workspace, workspace.isEmpty() ? QString() : tmp.filePath(workspace));
    }

    // The program itself answers without a display and opens no window on a refusal.
    void withoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The help begins with this usage line and the exit status is 0.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: rv318-configurator [--workspace DIR] [--update-server URL]\n" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "rv318-configurator 1.000\n" << "";
        // Refusals end with exit status 64 and print their reason to standard error.
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 64 << "" << "Unknown option 'frobnicate'";
        // README.md from the source tree serves as a file that is known to exist.
        QTest::newRow("--workspace a file") << QStringList{"--workspace", QStringLiteral(RV318_SOURCE_DIR "/README.md")}
                                            << 64 << "" << "README.md: not a folder";
    }
    void withoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing every display variable means that a window could not be shown, so the program
        // has to answer before it needs one.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RV318_BIN_DIR "/rv318-configurator"), args);
        QVERIFY(p.waitForFinished(30000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == status, qPrintable(stdOut + stdErr));
        // Only the start of standard output is compared, because the help goes on after its first
        // line.
        QVERIFY2(stdOut.left(out.size()) == out, qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // A refusal prints nothing on standard output.
        if (status != 0)
            QVERIFY(stdOut.isEmpty());
    }
    // The start-up benchmark's probe: the program reports its first frame and ends by itself.
    void reportsFirstFrameWhenAsked()
    {
        QTemporaryDir ws;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the window be shown without a display.
        // RV318_BENCH_EXIT_ON_SHOWN asks the program to report its first frame and then end.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("RV318_BENCH_EXIT_ON_SHOWN"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        // A temporary workspace keeps the run out of the per-user folder.
        p.start(QStringLiteral(RV318_BIN_DIR "/rv318-configurator"), {QStringLiteral("--workspace"), ws.path()});
        QVERIFY(p.waitForFinished(30000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(stdOut));
        // Exactly one line must be printed: steady_ns is digits only, while cpu_us and
        // private_dirty_kb may be negative.
        static const QRegularExpression line(QStringLiteral("^shown steady_ns=\\d+ cpu_us=-?\\d+ private_dirty_kb=-?\\d+\n$"));
        QVERIFY2(line.match(stdOut).hasMatch(), qPrintable(stdOut));
    }
};

QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
