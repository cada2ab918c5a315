// Writing files: a write that fails leaves the old file and no temporary; links are replaced.
#include "TestFiles.h"
#include "common/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace rv318;

namespace {

QStringList entries(const QString &dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name); }

// Caps the size of files this process writes, as a full disk would, for one scope.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit cap = m_old;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    void failedWriteKeepsTheOldFile();
    void linkIsReplacedNotFollowed();
    void folderInTheWay();
};

void TestSafeFile::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank1.bin"));
    const QByteArray old(2560, 'o');
    QVERIFY(writeFileAtomically(path, old));
    QString error;
    {
        const FileSizeCap cap(1000);
        QVERIFY(!writeFileAtomically(path, QByteArray(2560, 'n'), &error));
    }
    // The system's reason, not a write that merely came up short.
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(readAll(path), old);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("bank1.bin")});

    // Without an old file: nothing appears, not even an empty one.
    const QString fresh = dir.filePath(QStringLiteral("fresh.bin"));
    {
        const FileSizeCap cap(1000);
        QVERIFY(!writeFileAtomically(fresh, QByteArray(2560, 'n'), &error));
    }
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("bank1.bin")});
}

void TestSafeFile::linkIsReplacedNotFollowed()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere.bin"));
    QVERIFY(put(target, "keep me"));
    const QString link = dir.filePath(QStringLiteral("bank1.bin"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(writeFileAtomically(link, "new image"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(readAll(link), QByteArray("new image"));
    QCOMPARE(readAll(target), QByteArray("keep me"));
}

void TestSafeFile::folderInTheWay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank2.bin"));
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    QVERIFY(!writeFileAtomically(path, "x", &error));
    QVERIFY2(error.contains(QStringLiteral("folder")), qPrintable(error));
    QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("bank2.bin")});
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
