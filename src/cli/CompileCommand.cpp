// rv318 compile: the "Update Device" compile and bank files, without the update window.

#include "Commands.h"
#include "JsonReport.h"
#include "common/LangTable.h"
#include "common/TextRules.h"
#include "compiler/BankInspect.h"
#include "compiler/Compiler.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace rv318::cli {

namespace {

// Compiles a configuration folder's project files into the two bank images, writes both into its
// bin folder and reports the outcome as text or as one JSON line. runCompile first checks that the
// target exists, is a folder and holds at least one project file, then calls Compile_Project and,
// only when that succeeds, Write_Banks on the same Compiler, passing just the folder. Every exit
// goes through the finish lambda. A malformed project file gives status 2, and an invalid bank
// type gives status 3 even though both files have already been written.
enum Status { Done = Status_Done, Failed = Status_Failed, Malformed = 2, BadBankType = 3 };

// masterTypeName gives an empty string for a type it does not name; "invalid" stands in for it so
// the text summary always shows a word beside the number.
QString bankTypeName(int type)
{
    const QString name = masterTypeName(type);
    return name.isEmpty() ? QStringLiteral("invalid") : name;
}

} // namespace

int runCompile(const CommandArgs &args, Streams io)
{
    // Native separators make every path in messages and JSON match the platform's form.
    const QString confPath = QDir::toNativeSeparators(args.target);
    // These two paths are used only in the report; Write_Banks is given just the folder.
    const QString bank1Path = joinPath(joinPath(confPath, QStringLiteral("bin")), QStringLiteral("bank1.bin"));
    const QString bank2Path = joinPath(joinPath(confPath, QStringLiteral("bin")), QStringLiteral("bank2.bin"));

    JsonReport report(QStringLiteral("compile"));
    report.data[QStringLiteral("configuration")] = confPath;
    // An error with an empty message means success. With --json the whole report goes to out and
    // nothing goes to err; in text mode only the error message is printed, to err, because the
    // summary has already gone to out.
    auto finish = [&](int status, const Finding &error = {}) {
        if (!error.message.isEmpty())
            report.errors << error;
        if (args.json)
            report.print(io.out, status);
        else if (!error.message.isEmpty())
            io.err << "rv318 compile: " << error.message << '\n';
        return status;
    };

    const QFileInfo info(confPath);
    if (!info.exists())
        return finish(Failed, {QStringLiteral("%1: no such configuration folder").arg(confPath), confPath});
    if (!info.isDir())
        return finish(Failed, {QStringLiteral("%1: not a folder").arg(confPath), confPath});
    const ProjectFiles files = ProjectFiles::forConfiguration(confPath);
    // A folder with none of the project files stops here, before anything is compiled or written.
    if (!files.anyInUse())
        return finish(Failed, {notAConfiguration(confPath) + QStringLiteral("; nothing written"), confPath});

    // The compiler holds the access table and two 200000-byte images: keep it off the stack.
    auto compiler = std::make_unique<Compiler>();
    const CompileResult r = compiler->Compile_Project(files);
    // Every note is filed against the access file. In text mode each note is printed at once, so
    // notes come before the summary.
    for (const QString &note : r.notes) {
        report.notes << Finding{note, QDir::toNativeSeparators(files.BACnet_Master_Access_Path)};
        if (!args.json)
            io.out << "note: " << note << '\n';
    }
    if (!r.ok) {
        // Only a malformed XML file gives status 2; every other compile failure gives 1, and the
        // file named is the malformed one, if any.
        const Status status = r.load.status == XmlLoad::Malformed ? Malformed : Failed;
        return finish(status, {r.errorText() + QStringLiteral(" (no bank file written)"),
                               QDir::toNativeSeparators(r.malformedFile)});
    }

    // These values are stored before the write, so the JSON of a failed write still shows what the
    // compile produced.
    report.data[QStringLiteral("bankType")] = r.bankType;
    report.data[QStringLiteral("bankTypeValid")] = r.bankTypeValid();
    report.data[QStringLiteral("recordCount")] = r.recordCount;
    report.data[QStringLiteral("bank1Length")] = r.bank1Length;
    report.data[QStringLiteral("bank2Length")] = r.bank2Length;

    // Both files are written whatever the bank type, as "Update Device" writes them.
    const WriteResult w = compiler->Write_Banks(confPath);
    if (!w.ok) {
        const QString failed = QDir::toNativeSeparators(w.failedFile);
        return finish(Failed, {QStringLiteral("%1: %2").arg(failed, w.reason), failed});
    }
    report.data[QStringLiteral("bank1Path")] = bank1Path;
    report.data[QStringLiteral("bank2Path")] = bank2Path;

    if (!args.json) {
        io.out << "bank type: " << r.bankType << " (" << bankTypeName(r.bankType) << ")\n"
               << "records: " << r.recordCount << '\n'
               << "bank1.bin: " << r.bank1Length << " bytes  " << bank1Path << '\n'
               << "bank2.bin: " << r.bank2Length << " bytes  " << bank2Path << '\n';
    }
    // The bank files already exist and the summary is printed, yet the exit status is still 3,
    // with string-table entry 44 filed against ParGen.xml.
    if (!r.bankTypeValid())
        return finish(BadBankType, {LangTable().text(44), QDir::toNativeSeparators(files.ParGen_Path)});
    return finish(Done);
}

} // namespace rv318::cli
