/*
 * Replaces bank1.bin and bank2.bin as one pair through a marker file, and finishes or cleans up a
 * replacement that a crash interrupted. writeBankPair first calls recoverBankPair. It then writes
 * both .new images and the marker, renames bank2 before bank1, and removes the marker.
 * recoverBankPair repeats those renames in the same order whenever it finds the marker. Readers
 * call interruptedReplacement or bankPairProblem. These look only at whether the marker exists
 * and, when it does not, compare the two decoded banks.
 */
#include "BankFiles.h"

#include "BankInspect.h"
#include "common/SafeFile.h"
#include "common/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rv318 {

namespace {

// The full new image that waits beside the old one, so bank1.bin gives bank1.bin.new.
QString newName(const QString &name) { return name + QStringLiteral(".new"); }

// QFileInfo::exists follows a symlink, so a dangling link would read as absent. isSymLink catches
// that case, so a marker or pending image that is a broken link still counts as present.
bool isEntry(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// The result keeps ok false. The file is given with the platform's separators because it ends up
// in messages.
BankPairWrite failed(const QString &file, const QString &reason)
{
    BankPairWrite w;
    w.failedFile = QDir::toNativeSeparators(file);
    w.reason = reason;
    return w;
}

// Removes the leftovers of writes that never reached the marker: the .new images and the
// temporaries of an interrupted single-file write of either bank or of the marker.
void discardLeftovers(const QString &binDir)
{
    const QDir dir(binDir);
    const QStringList patterns{newName(Bank1_File_Name), newName(Bank2_File_Name),
                               Bank1_File_Name + QStringLiteral(".tmp-*"),
                               Bank2_File_Name + QStringLiteral(".tmp-*"),
                               Bank_Pair_Marker_Name + QStringLiteral(".tmp-*")};
    // Hidden and System widen the listing so that matching entries a plain Files filter would skip
    // are removed too. Folders are not listed, so a folder with one of these names stays.
    const QStringList names = dir.entryList(patterns, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &name : names)
        QFile::remove(dir.filePath(name));
}

} // namespace

bool recoverBankPair(const QString &binDir)
{
    const QString marker = joinPath(binDir, Bank_Pair_Marker_Name);
    if (isEntry(marker)) {
        // Both new images were whole before the marker was written: finish the renames.
        for (const QString &name : {Bank2_File_Name, Bank1_File_Name}) {
            const QString pending = joinPath(binDir, newName(name));
            // A .new that is already gone was renamed before the crash, so it is skipped. This
            // lets recovery run again after it stopped halfway. A failed rename returns false with
            // the marker still standing.
            if (isEntry(pending) && !replaceFile(pending, joinPath(binDir, name)))
                return false;
        }
        // The marker goes only after both renames, so a crash between them leaves it for the next
        // call.
        if (!QFile::remove(marker))
            return false;
        syncFolder(binDir);
    }
    // Runs on both paths. After a finished replacement the .new images are already renamed, so
    // only temporaries remain to remove.
    discardLeftovers(binDir);
    return true;
}

BankPairWrite writeBankPair(const QString &binDir, const QByteArray &bank1, const QByteArray &bank2)
{
    const QString bank1Path = joinPath(binDir, Bank1_File_Name);
    const QString bank2Path = joinPath(binDir, Bank2_File_Name);
    const QString marker = joinPath(binDir, Bank_Pair_Marker_Name);
    // A standing replacement is finished first so that the .new files written below cannot
    // overwrite images the marker vouches for.
    if (!recoverBankPair(binDir))
        return failed(marker, QStringLiteral("an earlier interrupted write of the images cannot be finished"));
    // A folder in the way would fail the second rename after the first had replaced its image.
    for (const QString &path : {bank1Path, bank2Path})
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            return failed(path, QStringLiteral("is a folder, not a file"));

    QString error;
    const QString new1 = joinPath(binDir, newName(Bank1_File_Name));
    const QString new2 = joinPath(binDir, newName(Bank2_File_Name));
    if (!writeVerifiedFile(new1, bank1, &error))
        return failed(bank1Path, error);
    if (!writeVerifiedFile(new2, bank2, &error)) {
        // No marker stands yet, so removing the partial new pair leaves the old images as they
        // were.
        QFile::remove(new1);
        return failed(bank2Path, error);
    }
    // Recovery and readers check only that the marker exists; its text is never read back.
    if (!writeFileAtomically(marker, QByteArrayLiteral("bank1.bin.new bank2.bin.new\n"), &error)) {
        QFile::remove(new1);
        QFile::remove(new2);
        return failed(marker, error);
    }
    // This is the same order recoverBankPair uses. On a failure here the marker and any remaining
    // .new file stay, so readers refuse the pair and the next call finishes the renames.
    if (!replaceFile(new2, bank2Path, &error))
        return failed(bank2Path, error + QStringLiteral(" (the images are left half replaced; compile again)"));
    if (!replaceFile(new1, bank1Path, &error))
        return failed(bank1Path, error + QStringLiteral(" (the images are left half replaced; compile again)"));
    // Both images are already new here, yet a marker left behind makes readers report an
    // interrupted replacement until the next write or recovery removes it.
    if (!QFile::remove(marker))
        return failed(marker, QStringLiteral("cannot be removed"));
    syncFolder(binDir);
    BankPairWrite w;
    w.ok = true;
    return w;
}

QString interruptedReplacement(const QString &binDir)
{
    if (!isEntry(joinPath(binDir, Bank_Pair_Marker_Name)))
        return {};
    return QStringLiteral("the images in %1 were being replaced when a compile was interrupted: "
                          "bank 1 and bank 2 may not belong together; compile again")
        .arg(QDir::toNativeSeparators(binDir));
}

QString bankPairProblem(const QString &bank1Path, const QString &bank2Path)
{
    // The marker is looked for only in the folder of bank 1's path.
    const QString interrupted = interruptedReplacement(QFileInfo(bank1Path).absolutePath());
    if (!interrupted.isEmpty())
        return interrupted;
    QByteArray bytes1, bytes2;
    if (!readRegularFile(bank1Path, Max_Bank_File_Size, bytes1).ok() ||
        !readRegularFile(bank2Path, Max_Bank_File_Size, bytes2).ok())
        return {};
    return bankCountMismatch(decodeBank1(bytes1), decodeBank2(bytes2));
}

} // namespace rv318
