// Which folder plays the program's folder.
#include "app/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

class TestWorkspace : public QObject {
    Q_OBJECT
private slots:
    void choose();
};

void TestWorkspace::choose()
{
    QTemporaryDir tmp;
    const QString exeDir = tmp.filePath(QStringLiteral("bin"));
    const QString userDir = tmp.filePath(QStringLiteral("user/data"));
    QDir().mkpath(exeDir);

    // The executable's folder when it can be written.
    WorkspaceChoice c = chooseWorkspace({QStringLiteral("prog")}, exeDir, userDir);
    QCOMPARE(c.dir, exeDir);
    QVERIFY(!c.fallback);
    QVERIFY(QDir(exeDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // --workspace wins and is created, in both spellings.
    const QString ws = tmp.filePath(QStringLiteral("ws/deep"));
    c = chooseWorkspace({QStringLiteral("prog"), QStringLiteral("--workspace"), ws}, exeDir, userDir);
    QCOMPARE(c.dir, ws);
    QVERIFY(QFileInfo(ws).isDir());
    c = chooseWorkspace({QStringLiteral("prog"), QStringLiteral("--workspace=") + ws}, exeDir, userDir);
    QCOMPARE(c.dir, ws);
    c = chooseWorkspace({QStringLiteral("prog"), QStringLiteral("--workspace")}, exeDir, userDir);
    QVERIFY(!c.error.isEmpty());

    // A folder nothing can be written into (its path runs through a file): the per-user folder.
    QFile blocker(tmp.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    c = chooseWorkspace({QStringLiteral("prog")}, tmp.filePath(QStringLiteral("file/bin")), userDir);
    QCOMPARE(c.dir, userDir);
    QVERIFY(c.fallback);
    QVERIFY(QFileInfo(userDir).isDir());
}

QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
