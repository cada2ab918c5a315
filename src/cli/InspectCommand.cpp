// rv318 inspect: bank1.bin and bank2.bin decoded for a person or a script.

#include "Commands.h"
#include "JsonReport.h"
#include "common/TextRules.h"
#include "common/SafeFile.h"
#include "compiler/BankFiles.h"
#include "compiler/BankInspect.h"
#include "compiler/ParamRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <optional>

namespace rv318::cli {

namespace {

// Decodes bank1.bin and bank2.bin for a person or a script. runInspect takes either a folder,
// trying its bin subfolder first, or a single file, and reads each chosen bank through readBank.
// It decodes each file that could be read and prints either text lines or the bank's JSON. When
// both banks decode, it also checks the pair for an interrupted replacement or a record-count
// mismatch. Every read failure, decode problem and pair mismatch goes into report.errors, and any
// one of them makes the status 1.
struct BankFile {
    QString path;
    std::optional<QByteArray> bytes;   // empty when the file could not be read
    QString readError;
};

// Returns a BankFile whose bytes are set only on success; otherwise readError holds the native
// path with "file not found" for a missing file, or the reader's reason.
BankFile readBank(const QString &path)
{
    BankFile f;
    f.path = QDir::toNativeSeparators(path);
    QByteArray bytes;
    // Only a regular file no larger than any bank image is decoded record by record.
    const FileRead read = readRegularFile(path, Max_Bank_File_Size, bytes);
    // A failed read leaves bytes empty, which the callers test before decoding.
    if (!read.ok()) {
        f.readError = QStringLiteral("%1: %2").arg(f.path, read.status == ReadStatus::Missing ? QStringLiteral("file not found") : read.reason);
        return f;
    }
    f.bytes = bytes;
    return f;
}

// True when the folder holds either bank file; one is enough.
bool hasBankFiles(const QString &dir)
{
    return QFileInfo::exists(joinPath(dir, QStringLiteral("bank1.bin"))) ||
           QFileInfo::exists(joinPath(dir, QStringLiteral("bank2.bin")));
}

} // namespace

int runInspect(const CommandArgs &args, Streams io)
{
    const QString &target = args.target;
    const QFileInfo info(target);

    JsonReport report(QStringLiteral("inspect"));
    report.data[QStringLiteral("target")] = QDir::toNativeSeparators(target);
    QString bank1Path, bank2Path;
    // A missing target is an error, yet the command still goes on to print the report with no bank
    // lines.
    if (!info.exists()) {
        report.errors << Finding{QStringLiteral("%1: no such file or folder").arg(QDir::toNativeSeparators(target)),
                                 QDir::toNativeSeparators(target)};
    } else if (info.isDir()) {
        QString dir = joinPath(target, QStringLiteral("bin"));
        // The bin subfolder is preferred. The folder itself is used only when bin holds neither
        // bank file and the folder holds one; when neither holds any, the bin paths are kept, so
        // the read errors name them.
        if (!hasBankFiles(dir) && hasBankFiles(target))
            dir = target;
        bank1Path = joinPath(dir, QStringLiteral("bank1.bin"));
        bank2Path = joinPath(dir, QStringLiteral("bank2.bin"));
    } else {
        // A single file: its name tells which bank it is; failing that, bank 1's fixed size.
        const QString name = info.fileName().toLower();
        // The name is compared in lower case, so "Bank1.BIN" counts as bank 1. A name containing
        // bank2 picks bank 2. A name with neither picks bank 1 only at exactly Bank1_Size bytes,
        // so "image.bin" of any other size is read as bank 2.
        const bool isBank1 = name.contains(u"bank1"_qs) || (!name.contains(u"bank2"_qs) && info.size() == layout::Bank1_Size);
        (isBank1 ? bank1Path : bank2Path) = target;
    }

    QStringList lines;
    std::optional<Bank1Decoded> bank1;
    std::optional<Bank2Decoded> bank2;
    // Each decode problem becomes an error prefixed with the file's path.
    auto problemsOf = [&](const BankFile &f, const QStringList &problems) {
        for (const QString &p : problems)
            report.errors << Finding{QStringLiteral("%1: %2").arg(f.path, p), f.path};
    };

    if (!bank1Path.isEmpty()) {
        const BankFile f = readBank(bank1Path);
        lines << f.path;
        // The path is listed even when the file could not be read, so the text output shows which
        // file was tried.
        if (!f.bytes) {
            report.errors << Finding{f.readError, f.path};
        } else {
            bank1 = decodeBank1(*f.bytes);
            // Only what is printed is built: the report or the JSON.
            if (args.json) {
                QJsonObject o = bank1Json(*bank1);
                o[QStringLiteral("path")] = f.path;
                report.data[QStringLiteral("bank1")] = o;
            } else {
                lines << bank1Report(*bank1);
            }
            problemsOf(f, bank1->problems);
        }
    }
    if (!bank2Path.isEmpty()) {
        const BankFile f = readBank(bank2Path);
        lines << f.path;
        if (!f.bytes) {
            report.errors << Finding{f.readError, f.path};
        } else {
            bank2 = decodeBank2(*f.bytes);
            if (args.json) {
                QJsonObject o = bank2Json(*bank2);
                o[QStringLiteral("path")] = f.path;
                report.data[QStringLiteral("bank2")] = o;
            } else {
                lines << bank2Report(*bank2);
            }
            problemsOf(f, bank2->problems);
        }
    }
    if (bank1 && bank2) {
        // A pair whose replacement was interrupted, or whose record count says another compile.
        const QString binDir = QFileInfo(bank1Path).absolutePath();
        // The interrupted-replacement test runs first, and the count check runs only when it finds
        // nothing, so the pair adds at most one error. Both banks exist only in folder mode, so
        // this is the chosen folder.
        QString mismatch = interruptedReplacement(binDir);
        if (mismatch.isEmpty())
            mismatch = bankCountMismatch(*bank1, *bank2);
        if (!mismatch.isEmpty())
            report.errors << Finding{mismatch, QDir::toNativeSeparators(binDir)};
    }

    // Any error, including a decode problem, makes the status 1.
    const int status = report.errors.isEmpty() ? Status_Done : Status_Failed;
    if (args.json) {
        report.print(io.out, status);
        return status;
    }
    for (const QString &l : lines)
        io.out << l << '\n';
    // In text mode the decoded lines go to out first, then either the sound verdict to out or each
    // error to err.
    if (status == Status_Done) {
        io.out << "result: images are sound\n";
    } else {
        for (const Finding &e : report.errors)
            io.err << "rv318 inspect: " << e.message << '\n';
    }
    return status;
}

} // namespace rv318::cli
