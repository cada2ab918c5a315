// rv318 inspect: bank1.bin and bank2.bin decoded for a person or a script.

#include "Commands.h"
#include "common/TextRules.h"
#include "common/SafeFile.h"
#include "compiler/BankFiles.h"
#include "compiler/BankInspect.h"
#include "compiler/ParamRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace rv318::cli {

namespace {

struct BankFile {
    QString path;
    std::optional<QByteArray> bytes;   // empty when the file could not be read
    QString readError;
};

BankFile readBank(const QString &path)
{
    BankFile f;
    f.path = QDir::toNativeSeparators(path);
    QByteArray bytes;
    // Only a regular file no larger than any bank image is decoded record by record.
    const FileRead read = readRegularFile(path, Max_Bank_File_Size, bytes);
    if (!read.ok()) {
        f.readError = QStringLiteral("%1: %2").arg(f.path, read.status == ReadStatus::Missing ? QStringLiteral("file not found") : read.reason);
        return f;
    }
    f.bytes = bytes;
    return f;
}

bool hasBankFiles(const QString &dir)
{
    return QFileInfo::exists(joinPath(dir, QStringLiteral("bank1.bin"))) ||
           QFileInfo::exists(joinPath(dir, QStringLiteral("bank2.bin")));
}

} // namespace

int runInspect(const QStringList &args, Streams io)
{
    const CommandArgs a = splitArgs(args);
    if (a.positional.size() != 1 || !a.unknown.isEmpty()) {
        io.err << "Usage: rv318 inspect FILE_OR_CONFIG_DIR [--json]\n";
        return 1;
    }
    const QString target = a.positional.first();
    const QFileInfo info(target);

    QStringList problems;
    QString bank1Path, bank2Path;
    if (!info.exists()) {
        problems << QStringLiteral("%1: no such file or folder").arg(QDir::toNativeSeparators(target));
    } else if (info.isDir()) {
        QString dir = joinPath(target, QStringLiteral("bin"));
        if (!hasBankFiles(dir) && hasBankFiles(target))
            dir = target;
        bank1Path = joinPath(dir, QStringLiteral("bank1.bin"));
        bank2Path = joinPath(dir, QStringLiteral("bank2.bin"));
    } else {
        // A single file: its name tells which bank it is; failing that, bank 1's fixed size.
        const QString name = info.fileName().toLower();
        const bool isBank1 = name.contains(u"bank1"_qs) || (!name.contains(u"bank2"_qs) && info.size() == layout::Bank1_Size);
        (isBank1 ? bank1Path : bank2Path) = target;
    }

    QJsonObject json{{QStringLiteral("command"), QStringLiteral("inspect")},
                     {QStringLiteral("target"), QDir::toNativeSeparators(target)}};
    QStringList lines;
    std::optional<Bank1Decoded> bank1;
    std::optional<Bank2Decoded> bank2;

    if (!bank1Path.isEmpty()) {
        const BankFile f = readBank(bank1Path);
        lines << f.path;
        if (!f.bytes) {
            problems << f.readError;
        } else {
            bank1 = decodeBank1(*f.bytes);
            // Only what is printed is built: the report or the JSON.
            if (a.json) {
                QJsonObject o = bank1Json(*bank1);
                o[QStringLiteral("path")] = f.path;
                json[QStringLiteral("bank1")] = o;
            } else {
                lines << bank1Report(*bank1);
            }
            for (const QString &p : bank1->problems)
                problems << QStringLiteral("%1: %2").arg(f.path, p);
        }
    }
    if (!bank2Path.isEmpty()) {
        const BankFile f = readBank(bank2Path);
        lines << f.path;
        if (!f.bytes) {
            problems << f.readError;
        } else {
            bank2 = decodeBank2(*f.bytes);
            if (a.json) {
                QJsonObject o = bank2Json(*bank2);
                o[QStringLiteral("path")] = f.path;
                json[QStringLiteral("bank2")] = o;
            } else {
                lines << bank2Report(*bank2);
            }
            for (const QString &p : bank2->problems)
                problems << QStringLiteral("%1: %2").arg(f.path, p);
        }
    }
    if (bank1 && bank2) {
        // A pair whose replacement was interrupted, or whose record count says another compile.
        QString mismatch = interruptedReplacement(QFileInfo(bank1Path).absolutePath());
        if (mismatch.isEmpty())
            mismatch = bankCountMismatch(*bank1, *bank2);
        if (!mismatch.isEmpty())
            problems << mismatch;
    }

    const int status = problems.isEmpty() ? 0 : 1;
    if (a.json) {
        json[QStringLiteral("problems")] = QJsonArray::fromStringList(problems);
        json[QStringLiteral("ok")] = status == 0;
        json[QStringLiteral("status")] = status;
        printJson(io.out, json);
        return status;
    }
    for (const QString &l : lines)
        io.out << l << '\n';
    if (status == 0) {
        io.out << "result: images are sound\n";
    } else {
        for (const QString &p : problems)
            io.err << "rv318 inspect: " << p << '\n';
    }
    return status;
}

} // namespace rv318::cli
