#pragma once
// bin/bank1.bin and bin/bank2.bin: replaced as a pair, and checked as a pair before they are used.
//
// Two renames cannot be one, so the pair is replaced with a marker: both new images are first
// written in full beside the old ones (bank1.bin.new, bank2.bin.new, synced and read back); then
// the marker bank-pair.replacing is written, the two images are renamed over the old pair, and the
// marker is removed. After a crash at any moment, either no marker stands and the old pair is
// whole (leftover .new files are discarded), or the marker stands and both new images are whole:
// the next write finishes the renames; until then every reader says the pair is being replaced.

#include <QByteArray>
#include <QString>

namespace rv318 {

inline const QString Bank1_File_Name = QStringLiteral("bank1.bin");
inline const QString Bank2_File_Name = QStringLiteral("bank2.bin");
inline const QString Bank_Pair_Marker_Name = QStringLiteral("bank-pair.replacing");

struct BankPairWrite {
    bool ok = false;
    QString failedFile;   // the file or folder that could not be written
    QString reason;
};

// Replaces the pair in `binDir` (which must exist). On failure the old pair stays as it was,
// except when a rename itself fails after the marker was written: the marker then stays, so that
// readers refuse the pair and the next write finishes it.
BankPairWrite writeBankPair(const QString &binDir, const QByteArray &bank1, const QByteArray &bank2);

// Finishes a replacement that a crash interrupted (the marker stands), or discards the leftovers
// of one that never reached its marker. True when the folder holds no marker afterwards.
bool recoverBankPair(const QString &binDir);

// The reason the pair in `binDir` cannot be trusted when a replacement was interrupted (the marker
// stands), or empty.
QString interruptedReplacement(const QString &binDir);

// Why the pair cannot be used as one configuration, or empty when it can: a replacement was
// interrupted (the marker stands beside `bank1Path`), or bank 1's access record count does not
// match bank 2's length. Files that are missing or unreadable are left to the caller's own checks.
QString bankPairProblem(const QString &bank1Path, const QString &bank2Path);

} // namespace rv318
