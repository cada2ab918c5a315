#pragma once
// Reading outside files without trusting what they are, and writing files so that a write is
// done only when its bytes are on disk.

#include <QByteArray>
#include <QString>

#include <vector>

namespace rv318 {

// Size bounds for the kinds of file the program reads. A full configuration's project file is a
// few hundred KB; a bank image at most 49,152 bytes; no real language file reaches a few MB.
inline constexpr qint64 Max_Project_File_Size = 16 * 1024 * 1024;
inline constexpr qint64 Max_Language_File_Size = 8 * 1024 * 1024;
inline constexpr qint64 Max_Bank_File_Size = 49152;

enum class ReadStatus { Ok, Missing, Unreadable };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QString reason;   // "not a regular file", "too large (N bytes, at most M)", or the system's text
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a regular file of at most `maxBytes` into `bytes`. A FIFO, a device, a socket or a folder
// is refused before it is opened (opening a FIFO blocks) and once more on the opened handle, so
// one swapped in after the check is refused, not waited on; at most `maxBytes` + 1 bytes are
// read, so a file that grows while it is read cannot exhaust memory either.
FileRead readRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes);
// The same, into the first `size` bytes of `buffer`, which only grows: a caller that reads many
// files reuses one buffer and pays for fresh pages once.
FileRead readRegularFileInto(const QString &path, qint64 maxBytes, std::vector<char> &buffer, size_t &size);
// The same check without reading: Ok for a regular file of at most `maxBytes`.
FileRead checkRegularFile(const QString &path, qint64 maxBytes);

// Writes `bytes` to `path`: into a temporary file beside it, every write checked, flushed and
// synced, read back and compared, then renamed over `path`. A failed step removes the temporary
// and leaves `path` as it was. A symbolic link at `path` is replaced, never written through.
// On failure returns false and sets `error` to the reason.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The steps of writeFileAtomically apart, for writers that replace several files together:
// writes and verifies `bytes` in `tempPath` (replacing it), without renaming.
bool writeVerifiedFile(const QString &tempPath, const QByteArray &bytes, QString *error = nullptr);
// Renames `from` over `to` (a link at `to` is replaced), then syncs the folder.
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);
// Makes the folder's entries (renames, removals) durable; a no-op where there is no such call.
void syncFolder(const QString &folder);

} // namespace rv318
