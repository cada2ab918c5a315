// rv318 compile: the "Update Device" compile and bank files, without the update window.

#include "Commands.h"
#include "common/LangTable.h"
#include "common/TextRules.h"
#include "compiler/BankInspect.h"
#include "compiler/Compiler.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace rv318::cli {

namespace {

enum Status { Done = 0, Failed = 1, Malformed = 2, BadBankType = 3 };

QString bankTypeName(int type)
{
    const QString name = masterTypeName(type);
    return name.isEmpty() ? QStringLiteral("invalid") : name;
}

} // namespace

int runCompile(const QStringList &args, Streams io)
{
    const CommandArgs a = splitArgs(args);
    if (a.positional.size() != 1 || !a.unknown.isEmpty()) {
        io.err << "Usage: rv318 compile CONFIG_DIR [--json]\n";
        return Failed;
    }
    const QString confPath = QDir::toNativeSeparators(a.positional.first());
    const QString bank1Path = joinPath(joinPath(confPath, QStringLiteral("bin")), QStringLiteral("bank1.bin"));
    const QString bank2Path = joinPath(joinPath(confPath, QStringLiteral("bin")), QStringLiteral("bank2.bin"));

    QJsonObject json{{QStringLiteral("command"), QStringLiteral("compile")},
                     {QStringLiteral("configuration"), confPath}};
    auto finish = [&](int status, const QString &error) {
        json[QStringLiteral("status")] = status;
        if (!error.isEmpty())
            json[QStringLiteral("error")] = error;
        if (a.json)
            printJson(io.out, json);
        else if (!error.isEmpty())
            io.err << "rv318 compile: " << error << '\n';
        return status;
    };

    const QFileInfo info(confPath);
    if (!info.exists())
        return finish(Failed, QStringLiteral("%1: no such configuration folder").arg(confPath));
    if (!info.isDir())
        return finish(Failed, QStringLiteral("%1: not a folder").arg(confPath));

    // The compiler holds the access table and two 200000-byte images: keep it off the stack.
    auto compiler = std::make_unique<Compiler>();
    const CompileResult r = compiler->Compile_Project(ProjectFiles::forConfiguration(confPath));
    json[QStringLiteral("notes")] = QJsonArray::fromStringList(r.notes);
    if (!a.json)
        for (const QString &note : r.notes)
            io.out << "note: " << note << '\n';
    if (!r.ok) {
        const Status status = r.load.status == XmlLoad::Malformed ? Malformed : Failed;
        return finish(status, r.errorText() + QStringLiteral(" (no bank file written)"));
    }

    json[QStringLiteral("bankType")] = r.bankType;
    json[QStringLiteral("bankTypeValid")] = r.bankTypeValid();
    json[QStringLiteral("recordCount")] = r.recordCount;
    json[QStringLiteral("bank1Length")] = r.bank1Length;
    json[QStringLiteral("bank2Length")] = r.bank2Length;

    // Both files are written whatever the bank type, as "Update Device" writes them.
    const WriteResult w = compiler->Write_Banks(confPath);
    if (!w.ok)
        return finish(Failed, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(w.failedFile), w.reason));
    json[QStringLiteral("bank1Path")] = bank1Path;
    json[QStringLiteral("bank2Path")] = bank2Path;

    if (!a.json) {
        io.out << "bank type: " << r.bankType << " (" << bankTypeName(r.bankType) << ")\n"
               << "records: " << r.recordCount << '\n'
               << "bank1.bin: " << r.bank1Length << " bytes  " << bank1Path << '\n'
               << "bank2.bin: " << r.bank2Length << " bytes  " << bank2Path << '\n';
    }
    if (!r.bankTypeValid())
        return finish(BadBankType, LangTable().text(44));
    return finish(Done, QString());
}

} // namespace rv318::cli
