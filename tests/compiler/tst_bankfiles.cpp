// bank1.bin and bank2.bin on disk: replaced as a pair, an interrupted replacement finished or
// refused, a full disk and a crash at any moment never leaving a pair that passes for another.
#include "TestFiles.h"
#include "compiler/BankFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "ToolRun.h"

#include <sys/mount.h>

using namespace rv318;

namespace {

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
}

const QStringList Pair{QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")};

// A bank 1 image counting `records` access records, marked with `fill`.
QByteArray bank1(quint32 records, char fill)
{
    QByteArray b(2560, fill);
    for (int i = 0; i < 4; ++i)
        b[260 + i] = char((records >> (8 * i)) & 0xFF);
    return b;
}

using Run = ToolRun;

// The example configuration copied to `dir`; `variant` changes one object instance so that the
// images differ while the record count stays.
bool makeConfiguration(const QString &dir, int variant)
{
    QDir().mkpath(dir);
    for (const QString &name : {QStringLiteral("ParGen.xml"), QStringLiteral("BACnet_Master_Access.xml"),
                                QStringLiteral("DMX_Default_Values.xml")}) {
        QByteArray bytes = readAll(QStringLiteral(RV318_EXAMPLES_DIR "/demo-ip/") + name);
        if (bytes.isEmpty())
            return false;
        if (variant && name.startsWith(QLatin1String("BACnet")))
            bytes.replace("Instance=\"1\"", "Instance=\"" + QByteArray::number(1000 + variant) + "\"");
        if (!put(dir + QLatin1Char('/') + name, bytes))
            return false;
    }
    return true;
}

struct Images {
    QByteArray bank1;
    QByteArray bank2;
    bool operator==(const Images &o) const { return bank1 == o.bank1 && bank2 == o.bank2; }
};

Images imagesIn(const QString &binDir)
{
    return {readAll(binDir + QStringLiteral("/bank1.bin")), readAll(binDir + QStringLiteral("/bank2.bin"))};
}

} // namespace

class TestBankFiles : public QObject {
    Q_OBJECT
private slots:
    void replacesThePair();
    void interruptedReplacementIsFinishedOrRefused();
    void folderInTheWayLeavesBothImages();
    void fullDiskKeepsTheOldPair();
    void killedCompilesNeverLeaveAPairThatPasses();
};

void TestBankFiles::replacesThePair()
{
    QTemporaryDir dir;
    const BankPairWrite w = writeBankPair(dir.path(), bank1(2, 'a'), QByteArray(96, 'b'));
    QVERIFY2(w.ok, qPrintable(w.reason));
    QCOMPARE(entries(dir.path()), Pair);
    QCOMPARE(readAll(dir.filePath("bank1.bin")), bank1(2, 'a'));
    QCOMPARE(bankPairProblem(dir.filePath("bank1.bin"), dir.filePath("bank2.bin")), QString());

    // Bank 2 from another compile: the count says so.
    QVERIFY(put(dir.filePath("bank2.bin"), QByteArray(48, 'c')));
    QVERIFY(bankPairProblem(dir.filePath("bank1.bin"), dir.filePath("bank2.bin")).contains("bank 1 counts 2"));
}

void TestBankFiles::interruptedReplacementIsFinishedOrRefused()
{
    QTemporaryDir dir;
    QVERIFY(writeBankPair(dir.path(), bank1(1, 'o'), QByteArray(48, 'o')).ok);
    const QString b1 = dir.filePath("bank1.bin"), b2 = dir.filePath("bank2.bin");

    // Stopped after the marker and the first rename: the pair on disk is mixed (same count).
    QVERIFY(put(dir.filePath("bank1.bin.new"), bank1(1, 'n')));
    QVERIFY(put(b2, QByteArray(48, 'n')));
    QVERIFY(put(dir.filePath("bank-pair.replacing"), "x"));
    QVERIFY(bankPairProblem(b1, b2).contains("were being replaced"));
    const Run inspect = runRv318({"inspect", dir.path()});
    QCOMPARE(inspect.status, 1);
    QVERIFY2(inspect.err.contains("were being replaced"), qPrintable(inspect.err));
    // The next write (or recovery) finishes it: the new pair, no marker.
    QVERIFY(recoverBankPair(dir.path()));
    QCOMPARE(entries(dir.path()), Pair);
    QCOMPARE(readAll(b1), bank1(1, 'n'));
    QCOMPARE(readAll(b2), QByteArray(48, 'n'));

    // Stopped before the marker: the old pair stands; the leftovers go.
    QVERIFY(put(dir.filePath("bank1.bin.new"), bank1(5, 'x')));
    QVERIFY(put(dir.filePath("bank2.bin.tmp-0a1b2c"), "half"));
    QVERIFY(put(dir.filePath("bank-pair.replacing.tmp-00ff00"), ""));
    QCOMPARE(bankPairProblem(b1, b2), QString());
    QVERIFY(writeBankPair(dir.path(), bank1(0, 'z'), QByteArray()).ok);
    QCOMPARE(entries(dir.path()), Pair);
    QCOMPARE(readAll(b1), bank1(0, 'z'));
    QCOMPARE(QFileInfo(b2).size(), 0);
}

void TestBankFiles::folderInTheWayLeavesBothImages()
{
    QTemporaryDir dir;
    QVERIFY(put(dir.filePath("bank1.bin"), bank1(0, 'o')));
    QVERIFY(QDir().mkpath(dir.filePath("bank2.bin")));
    const BankPairWrite w = writeBankPair(dir.path(), bank1(1, 'n'), QByteArray(48, 'n'));
    QVERIFY(!w.ok);
    QVERIFY2(w.failedFile.endsWith("bank2.bin") && w.reason.contains("folder"), qPrintable(w.failedFile + w.reason));
    QCOMPARE(readAll(dir.filePath("bank1.bin")), bank1(0, 'o'));
    QCOMPARE(entries(dir.path()), Pair);
}

void TestBankFiles::fullDiskKeepsTheOldPair()
{
    QTemporaryDir top;
    const QString mnt = top.filePath("small");
    QVERIFY(QDir().mkpath(mnt));
    if (::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a 64 KB tmpfs cannot be mounted here (needs root and mount rights)");
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mnt)};

    const QString conf = mnt + "/Plant";
    QVERIFY(makeConfiguration(conf, 0));
    QCOMPARE(runRv318({"compile", conf}).status, 0);
    const Images good = imagesIn(conf + "/bin");
    QCOMPARE(good.bank1.size(), 2560);

    // Fill the file system, then compile a changed configuration.
    QVERIFY(makeConfiguration(conf, 1));
    QFile fill(mnt + "/fill");
    QVERIFY(fill.open(QIODevice::WriteOnly));
    const QByteArray block(1024, '\0');
    while (fill.write(block) == block.size() && fill.flush()) {
    }
    fill.close();
    const Run r = runRv318({"compile", conf});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains("No space left"), qPrintable(r.err));
    QCOMPARE(imagesIn(conf + "/bin"), good);
    QCOMPARE(entries(conf + "/bin"), Pair);
    QCOMPARE(runRv318({"inspect", conf}).status, 0);

    // Without old images nothing appears, not even empty files.
    QVERIFY(QFile::remove(conf + "/bin/bank1.bin") && QFile::remove(conf + "/bin/bank2.bin"));
    QVERIFY(fill.open(QIODevice::Append));
    while (fill.write(block) == block.size() && fill.flush()) {
    }
    fill.close();
    QCOMPARE(runRv318({"compile", conf}).status, 1);
    QCOMPARE(entries(conf + "/bin"), QStringList());
}

void TestBankFiles::killedCompilesNeverLeaveAPairThatPasses()
{
    QTemporaryDir top;
    const QString conf = top.filePath("Plant");
    // The two pairs that may stand on disk: A's (compiled first) and B's.
    QVERIFY(makeConfiguration(top.filePath("A"), 0) && makeConfiguration(top.filePath("B"), 1));
    QCOMPARE(runRv318({"compile", top.filePath("A")}).status, 0);
    QCOMPARE(runRv318({"compile", top.filePath("B")}).status, 0);
    const Images a = imagesIn(top.filePath("A/bin")), b = imagesIn(top.filePath("B/bin"));
    QVERIFY(!(a == b));
    QCOMPARE(a.bank2.size(), b.bank2.size());   // a mixed pair cannot be told by its count

    QVERIFY(makeConfiguration(conf, 0));
    QCOMPARE(runRv318({"compile", conf}).status, 0);
    // How long a whole compile takes here, so the kills spread over all of it.
    QElapsedTimer t;
    t.start();
    QCOMPARE(runRv318({"compile", conf}).status, 0);
    const qint64 span = std::max<qint64>(t.nsecsElapsed() / 1000, 2000);

    int killed = 0, detected = 0;
    for (int run = 0; run < 200; ++run) {
        QVERIFY(makeConfiguration(conf, run % 2 ? 0 : 1));
        QProcess p;
        p.start(QStringLiteral(RV318_BIN_DIR "/rv318"), {"compile", conf});
        QVERIFY(p.waitForStarted());
        QThread::usleep(QRandomGenerator::global()->bounded(quint32(span * 2)));
        p.kill();   // harmless when it has already ended
        p.waitForFinished(10000);
        if (p.exitStatus() == QProcess::CrashExit)
            ++killed;

        const Images now = imagesIn(conf + "/bin");
        const Run inspect = runRv318({"inspect", conf});
        if (inspect.status == 0) {
            QVERIFY2(now == a || now == b, qPrintable(QStringLiteral("run %1: a pair that is neither").arg(run)));
        } else {
            ++detected;
            QVERIFY2(inspect.err.contains("were being replaced") || inspect.err.contains("bank 1 counts"),
                     qPrintable(QStringLiteral("run %1: %2").arg(run).arg(inspect.err)));
        }
    }
    qInfo("%d of 200 compiles killed, %d mixed or interrupted pairs detected", killed, detected);
    QVERIFY(killed > 50);
    // The next compile finishes or discards whatever a kill left behind.
    QCOMPARE(runRv318({"compile", conf}).status, 0);
    QCOMPARE(entries(conf + "/bin"), Pair);
}

QTEST_GUILESS_MAIN(TestBankFiles)
#include "tst_bankfiles.moc"
