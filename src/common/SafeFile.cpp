#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace rv318 {

namespace {

std::filesystem::path fsPath(const QString &path) { return std::filesystem::path(path.toStdWString()); }

QString systemText(const std::error_code &ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

bool syncHandle(QFile &file)
{
#if defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    return true;
#endif
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

FileRead checkRegularFile(const QString &path, qint64 maxBytes)
{
    FileRead r;
    const QFileInfo info(path);   // follows links: what matters is what a read would reach
    if (!info.exists()) {
        r.status = info.isSymLink() ? ReadStatus::Unreadable : ReadStatus::Missing;
        if (info.isSymLink())
            r.reason = QStringLiteral("a link to nothing");
        return r;
    }
    r.status = ReadStatus::Unreadable;
    if (info.isDir()) {
        r.reason = QStringLiteral("is a folder, not a file");
        return r;
    }
    if (!info.isFile()) {
        r.reason = QStringLiteral("not a regular file");
        return r;
    }
    if (info.size() > maxBytes) {
        r.reason = QStringLiteral("too large (%1 bytes, at most %2)").arg(info.size()).arg(maxBytes);
        return r;
    }
    r.status = ReadStatus::Ok;
    return r;
}

namespace {

// The one bounded read behind both readers: into the first `size` bytes of `buffer` (a
// QByteArray or a std::vector<char>), which only grows.
template <typename Buffer>
FileRead readBounded(const QString &path, qint64 maxBytes, Buffer &buffer, size_t &size)
{
    size = 0;
    FileRead r;
    const auto unreadable = [&r](const QString &reason) {
        r.status = ReadStatus::Unreadable;
        r.reason = reason;
        return r;
    };
    // Room for one byte more than the file holds: a read that fills it says the file grew since
    // its size was taken, and reading goes on to its end, or to one byte past the bound.
    qint64 got = 0;
    const auto fill = [&](qint64 fileSize, auto readSome) {
        qint64 want = std::min(fileSize, maxBytes) + 1;
        for (;;) {
            if (size_t(buffer.size()) < size_t(want))
                buffer.resize(want);
            const qint64 n = readSome(buffer.data() + got, want - got);
            if (n < 0)
                return false;
            got += n;
            if (n == 0 || got < want || got > maxBytes)
                return true;
            want = std::min(want * 2, maxBytes + 1);
        }
    };
#ifdef Q_OS_UNIX
    // The system's calls directly: a loader reads the same few files on every compile, and the
    // file objects' own checks and conversions cost as much as the read of a small one. Anything
    // that is not a plain readable file takes the general check, which names what it is.
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        r = checkRegularFile(path, maxBytes);
        if (!r.ok())
            return r;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable(QStringLiteral("not a regular file"));
    }
    int error = 0;
    const bool read = fill(qint64(st.st_size), [&](char *to, qint64 count) {
        for (;;) {
            const ssize_t n = ::read(fd, to, size_t(count));
            if (n >= 0 || errno != EINTR) {
                error = errno;
                return qint64(n);
            }
        }
    });
    ::close(fd);
    if (!read)
        return unreadable(QString::fromLocal8Bit(std::strerror(error)));
#else
    r = checkRegularFile(path, maxBytes);
    if (!r.ok())
        return r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    if (!fill(file.size(), [&](char *to, qint64 count) { return file.read(to, count); }))
        return unreadable(file.errorString());
#endif
    if (got > maxBytes)
        return unreadable(QStringLiteral("too large (more than %1 bytes)").arg(maxBytes));
    size = size_t(got);
    r.status = ReadStatus::Ok;
    return r;
}

} // namespace

FileRead readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    size_t size = 0;
    const FileRead r = readBounded(path, maxBytes, bytes, size);
    bytes.resize(qsizetype(size));
    return r;
}

FileRead readRegularFileInto(const QString &path, qint64 maxBytes, std::vector<char> &buffer, size_t &size)
{
    return readBounded(path, maxBytes, buffer, size);
}

void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool writeVerifiedFile(const QString &tempPath, const QByteArray &bytes, QString *error)
{
    // Whatever stands at the temporary name (an earlier leftover, a link) goes; the file is then
    // created anew, so the write never reaches through a link.
    std::error_code ec;
    std::filesystem::remove(fsPath(tempPath), ec);
    QFile file(tempPath);
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(error, file.errorString());
    const auto discard = [&](const QString &reason) {
        file.close();
        QFile::remove(tempPath);
        return fail(error, reason);
    };
    // A short write (a disk that fills up, a size limit) is not an error yet: writing on makes
    // the system say why it stopped.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n < 0)
            return discard(file.errorString());
        if (n == 0)
            return discard(QStringLiteral("only %1 of %2 bytes could be written").arg(done).arg(bytes.size()));
        done += n;
    }
    if (!file.flush() || !syncHandle(file))
        return discard(QStringLiteral("the data could not be written to the disk (%1)").arg(file.errorString()));
    // What the file holds now is what the disk will give back: compare it with what was meant.
    if (!file.seek(0))
        return discard(file.errorString());
    const QByteArray back = file.read(bytes.size() + 1);
    if (back != bytes)
        return discard(QStringLiteral("the file reads back %1 bytes that differ from the %2 bytes written")
                           .arg(back.size())
                           .arg(bytes.size()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return discard(file.errorString());
    return true;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        return fail(error, systemText(ec));
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo target(path);
    if (target.isDir() && !target.isSymLink())
        return fail(error, QStringLiteral("is a folder, not a file"));
    // A fresh name beside the target, so the rename stays within one file system.
    QString temp;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = QStringLiteral("%1.tmp-%2").arg(path).arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(temp) && !QFileInfo(temp).isSymLink())
            break;
    }
    if (!writeVerifiedFile(temp, bytes, error))
        return false;
    if (!replaceFile(temp, path, error)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace rv318
