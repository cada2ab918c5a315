// The stand-in flasher Ethernet_Update on sound and broken jobs: its exit status, what it prints
// and what it appends to its log.

#include "update/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace rv318;

namespace {

const QString Flasher = QStringLiteral(RV318_BIN_DIR "/") + Flasher_File_Name;

// Creates the parent folders, then writes `size` copies of `fill`. Returns false if the open fails
// or fewer bytes were written. A size of 0 truncates an existing file to empty, which the "bank2
// empty" and "firmware empty" rows rely on.
bool writeBytes(const QString &path, qsizetype size, char fill = '\x5A')
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(size, fill)) == size;
}

// A bank 1 image that counts `records` access records (little-endian at offset 260).
bool writeBank1(const QString &path, quint32 records)
{
    // The image is 2560 bytes, the size the sound row expects in the log for bank1.bin. The "bank1
    // short" row writes 2559 bytes to have it refused.
    QByteArray bytes(2560, '\x5A');
    // The count is stored lowest byte first: records = 3 gives the bytes 03 00 00 00 at offsets
    // 260 to 263.
    for (int i = 0; i < 4; ++i)
        bytes[260 + i] = char((records >> (8 * i)) & 0xFF);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Holds the result of one flasher run. exitCode stays -1 when the process did not finish within
// the wait or crashed, so a row expecting 0 or 1 fails.
struct Run {
    int exitCode = -1;
    QString output;
};

Run runFlasher(const QString &program, const QStringList &args)
{
    QProcess p;
    // Merging the channels puts stdout and stderr in `output`, so the refusal reason is found
    // whichever stream it went to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    // A flasher still running after 30 s leaves exitCode at -1 and output empty, instead of
    // blocking the test.
    if (!p.waitForFinished(30000))
        return r;
    // An abnormal exit is reported as -1, because exitCode() carries no meaning after a crash.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Counts the lines beginning with "Operation ". It is applied to both the printed output and the
// log, so the two can be compared row by row.
int operationLines(const QString &text)
{
    int n = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Operation ")))
            ++n;
    return n;
}

} // namespace

class TstFlasher : public QObject {
    Q_OBJECT
private slots:
    void init();
    void job_data();
    void job();
    void readsJobBesideItself();

private:
    // A workspace with firmware and both banks, and a job naming all three.
    void makeWorkspace(bool firmware, bool conf);
    // This is the job file makeWorkspace writes and the flasher reads. Its folder is also where
    // Ethernet_Update.log is expected.
    QString jobPath() const { return m_dir->filePath(QStringLiteral("Ethernet_Update.xml")); }
    // init() creates a fresh folder before each test function and each data row, so no files carry
    // over between cases.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstFlasher::init() { m_dir = std::make_unique<QTemporaryDir>(); }

void TstFlasher::makeWorkspace(bool firmware, bool conf)
{
    UpdateJob job;
    job.IP_Address_Dev = QStringLiteral("192.168.2.205");
    job.Firmware = firmware;
    job.Conf = conf;
    // Paths are stored in native form. The XML edits in job() assume the element spelling that
    // Compile_XML_Parameter writes.
    job.Master_Dir = QDir::toNativeSeparators(m_dir->filePath("MASTER"));
    job.Conf_Path = QDir::toNativeSeparators(m_dir->filePath("PROJECTS/Plant"));
    // The image is 1000 bytes, matching the "1000 bytes" the sound row looks for in the log.
    QVERIFY(writeBytes(m_dir->filePath("MASTER/sim318-K205.sim"), 1000));
    // Bank 1 counts 3 records and bank 2 holds 3 × 48 = 144 bytes, so the pair agrees. "bank2
    // mixed" rewrites bank 2 with 4 records to break that agreement.
    QVERIFY(writeBank1(m_dir->filePath("PROJECTS/Plant/bin/bank1.bin"), 3));
    QVERIFY(writeBytes(m_dir->filePath("PROJECTS/Plant/bin/bank2.bin"), 48 * 3));
    // Writes the job where the flasher reads it. A failed write aborts the row here.
    QVERIFY(Compile_XML_Parameter(job, jobPath()));
}

void TstFlasher::job_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("operations");
    QTest::addColumn<QString>("reason");
    // Each row gives an edit to the workspace or job text, the expected exit status, the expected
    // number of "Operation " lines, and a text the refusal must contain. An empty reason means no
    // refusal is expected.
    QTest::newRow("sound, three operations") << "" << 0 << 3 << "";
    // Bank 1 is rewritten to count 0 records, so the empty bank 2 stays consistent and the job
    // still has three operations.
    QTest::newRow("sound, empty bank 2") << "bank2 empty" << 0 << 3 << "";
    QTest::newRow("bank 2 of another compile") << "bank2 mixed" << 1 << 0 << "bank 1 counts 3 access records";
    QTest::newRow("pair being replaced") << "marker" << 1 << 0 << "were being replaced";
    QTest::newRow("bank 1 a FIFO") << "bank1 fifo" << 1 << 0 << "not a regular file";
    // A job with both Firmware and Conf off is accepted and yields zero operations.
    QTest::newRow("sound, no operations") << "no operations" << 0 << 0 << "";
    QTest::newRow("bank 2 missing") << "bank2 missing" << 1 << 0 << "bank2.bin is missing";
    QTest::newRow("bank 1 one byte short") << "bank1 short" << 1 << 0 << "2559 bytes";
    QTest::newRow("bank 2 not whole records") << "bank2 odd" << 1 << 0 << "not a multiple of 48";
    QTest::newRow("firmware empty") << "firmware empty" << 1 << 0 << "is empty";
    QTest::newRow("element missing") << "drop Boot_Port" << 1 << 0 << "Boot_Port is missing";
    QTest::newRow("address not IPv4") << "bad address" << 1 << 0 << "IP_Address_Dev";
    QTest::newRow("port out of range") << "bad port" << 1 << 0 << "Application_Port";
    QTest::newRow("operation element missing") << "drop Ope_Read_Back" << 1 << 0 << "Ope_Read_Back";
    QTest::newRow("go to application too early") << "early GoToApp" << 1 << 0 << "Ope_GoToApp_After";
    QTest::newRow("not well-formed") << "truncate" << 1 << 0 << "job file";
    QTest::newRow("no job file") << "remove job" << 1 << 0 << "Ethernet_Update.xml";
}

void TstFlasher::job()
{
    QFETCH(QString, change);
    QFETCH(int, exitCode);
    QFETCH(int, operations);
    QFETCH(QString, reason);
    // Only the "no operations" row builds its job with Firmware and Conf off. Every other row
    // starts from the sound three-operation job.
    const bool none = change == QStringLiteral("no operations");
    makeWorkspace(!none, !none);

    QFile f(jobPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The job text is read once and edited in memory. It is written back below even for rows that
    // only changed bank or firmware files.
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    if (change == QStringLiteral("bank2 empty")) {
        QVERIFY(writeBytes(m_dir->filePath("PROJECTS/Plant/bin/bank2.bin"), 0));
        QVERIFY(writeBank1(m_dir->filePath("PROJECTS/Plant/bin/bank1.bin"), 0));
    } else if (change == QStringLiteral("bank2 mixed"))
        QVERIFY(writeBytes(m_dir->filePath("PROJECTS/Plant/bin/bank2.bin"), 48 * 4));
    else if (change == QStringLiteral("marker"))
        QVERIFY(writeBytes(m_dir->filePath("PROJECTS/Plant/bin/bank-pair.replacing"), 10));
    else if (change == QStringLiteral("bank1 fifo")) {
        // bank1.bin is replaced by a named pipe of the same name, made with POSIX mkfifo, so the
        // flasher meets a file that is not a regular file.
        const QString bank1 = m_dir->filePath("PROJECTS/Plant/bin/bank1.bin");
        QVERIFY(QFile::remove(bank1));
        QCOMPARE(::mkfifo(QFile::encodeName(bank1).constData(), 0600), 0);
    }
    else if (change == QStringLiteral("bank2 missing"))
        QVERIFY(QFile::remove(m_dir->filePath("PROJECTS/Plant/bin/bank2.bin")));
    else if (change == QStringLiteral("bank1 short"))
        QVERIFY(writeBytes(m_dir->filePath("PROJECTS/Plant/bin/bank1.bin"), 2559));
    else if (change == QStringLiteral("bank2 odd"))
        QVERIFY(writeBytes(m_dir->filePath("PROJECTS/Plant/bin/bank2.bin"), 50));
    else if (change == QStringLiteral("firmware empty"))
        QVERIFY(writeBytes(m_dir->filePath("MASTER/sim318-K205.sim"), 0));
    else if (change == QStringLiteral("drop Boot_Port"))
        xml.replace(QStringLiteral("<Boot_Port>2008</Boot_Port>"), QString());
    else if (change == QStringLiteral("bad address"))
        xml.replace(QStringLiteral("192.168.2.205"), QStringLiteral("999.168.2.205"));
    else if (change == QStringLiteral("bad port"))
        xml.replace(QStringLiteral("<Application_Port>10000<"), QStringLiteral("<Application_Port>70000<"));
    else if (change == QStringLiteral("drop Ope_Read_Back"))
        xml.replace(QStringLiteral("<Ope_Read_Back>1</Ope_Read_Back>"), QString());
    else if (change == QStringLiteral("early GoToApp"))
        xml.replace(xml.indexOf(QStringLiteral("<Ope_GoToApp_After>0<")), 21, QStringLiteral("<Ope_GoToApp_After>1<"));
    else if (change == QStringLiteral("truncate"))
        xml.chop(40);
    // "remove job" deletes the job file outright. Every other row writes the possibly edited text
    // back.
    if (change == QStringLiteral("remove job")) {
        QVERIFY(QFile::remove(jobPath()));
    } else {
        // Truncate is needed so a shorter text, such as the one "truncate" chops 40 characters
        // from, leaves no old bytes behind it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
        f.close();
    }

    // The job path is passed as the only argument here. readsJobBesideItself covers a run with no
    // argument.
    const Run run = runFlasher(Flasher, {jobPath()});
    // On a status mismatch, the flasher's combined output becomes the failure message.
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.output));
    QCOMPARE(operationLines(run.output), operations);
    // A refused job must be labelled "Job refused" and must also name the specific reason for the
    // row.
    if (!reason.isEmpty())
        QVERIFY2(run.output.contains(QStringLiteral("Job refused")) && run.output.contains(reason),
                 qPrintable(run.output));

    // The log beside the job holds what was printed.
    QFile log(m_dir->filePath("Ethernet_Update.log"));
    // The log is expected in the workspace folder for every row, including refused jobs and the
    // row whose job file was removed.
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log must report the same number of operations as the printed output.
    QCOMPARE(operationLines(logged), operations);
    // Only the unmodified row checks the per-file lines. Their sizes come from makeWorkspace:
    // 2560, 3 × 48 = 144 and 1000.
    if (change.isEmpty()) {
        QVERIFY(logged.contains(QStringLiteral("bank1.bin, 2560 bytes, start address 0x68000, read-back yes")));
        QVERIFY(logged.contains(QStringLiteral("bank2.bin, 144 bytes, start address 0x5C000, read-back yes")));
        QVERIFY(logged.contains(QStringLiteral("sim318-K205.sim, 1000 bytes, start address 0x8000, read-back yes")));
    }
}

void TstFlasher::readsJobBesideItself()
{
    makeWorkspace(true, true);
    // The copy sits in the same folder as Ethernet_Update.xml.
    const QString copy = m_dir->filePath(Flasher_File_Name);
    QVERIFY(QFile::copy(Flasher, copy));
    // With no argument, the flasher has to find the job in its own folder.
    Run run = runFlasher(copy, {});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(operationLines(run.output), 3);
    // A second run appends to the log.
    run = runFlasher(copy, {});
    QCOMPARE(run.exitCode, 0);
    QFile log(m_dir->filePath("Ethernet_Update.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Two runs of three operations each give 3 + 3 = 6 lines, which shows the log is appended to,
    // not replaced.
    QCOMPARE(operationLines(QString::fromUtf8(log.readAll())), 6);
}

QTEST_MAIN(TstFlasher)
#include "tst_flasher.moc"
