// rv318 import-ede: the access window's "Import EDE" without a display. Every object of the EDE
// file is imported as the import window starts them (read for all, write for the commandable
// ones), appended to the tables as the window appends them, checked as the window's OK checks
// them, and the access file is written only when every check passes.

#include "Commands.h"
#include "ChannelReport.h"
#include "JsonReport.h"
#include "bacnet/AccessChecks.h"
#include "bacnet/AccessTables.h"
#include "bacnet/EdeImport.h"
#include "comm/ParGenFile.h"
#include "common/Globals.h"
#include "common/LangEntries.h"
#include "common/LangTable.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace rv318::cli {

namespace {

// Imports the objects of an EDE file into a configuration's access tables and saves
// BACnet_Master_Access.xml only when no check fails. runImportEde parses its own options, reads
// the master type from ParGen.xml, loads the access tables and the EDE file, and sets the read and
// write flags of each object. It then appends the objects and gathers every problem into a list of
// Failure. Those problems come from the address check, objects that did not fit, an empty import,
// rows beyond the loadable count, rows after a keyless row and Controllo_dati. The finish lambda
// turns these failures, the notes and the added rows into the shared report at whatever point the
// command stops. A dry run returns before the save; otherwise any failure gives status 4 and
// nothing is written.
enum Status { Done = 0, Failed = 1, Malformed = 2, CheckFailed = 4 };


// Parsed command line; haveAddress records that --address was given, since an empty address is
// still an address.
struct Options {
    QString confPath;
    QString edePath;
    QString address;
    bool haveAddress = false;
    bool onlyRead = false;
    bool onlyWrite = false;
    bool dryRun = false;
    bool json = false;
};

// Flags may come in any order. "--address" takes the next word, or the text after "--address="
// (the prefix is 10 characters long), and a later address replaces an earlier one. A trailing
// "--address" with no value, or any other word that starts with '-' and is longer than one
// character, rejects the whole line; a lone "-" counts as a positional.
bool parseOptions(const QStringList &args, Options &o)
{
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--json")
            o.json = true;
        else if (a == u"--only-read")
            o.onlyRead = true;
        else if (a == u"--only-write")
            o.onlyWrite = true;
        else if (a == u"--dry-run")
            o.dryRun = true;
        else if (a == u"--address" && i + 1 < args.size())
            o.address = args.at(++i), o.haveAddress = true;
        else if (a.startsWith(u"--address="))
            o.address = a.mid(10), o.haveAddress = true;
        else if (a.startsWith(u'-') && a.size() > 1)
            return false;
        else
            positional << a;
    }
    // Exactly two positionals (folder, then EDE file) and an address are required, and --only-read
    // with --only-write is refused because together they would import nothing.
    if (positional.size() != 2 || !o.haveAddress || (o.onlyRead && o.onlyWrite))
        return false;
    o.confPath = QDir::toNativeSeparators(positional.at(0));
    o.edePath = QDir::toNativeSeparators(positional.at(1));
    return true;
}

// One failed check: row 0 and langIndex -1 mean "none" and are left out of both the JSON and the
// text line.
struct Failure {
    QString table;
    int row = 0;
    QString column;
    int langIndex = -1;
    QString message;

    QJsonObject json() const
    {
        QJsonObject o{{QStringLiteral("table"), table}, {QStringLiteral("message"), message}};
        if (row > 0)
            o[QStringLiteral("row")] = row;
        if (!column.isEmpty())
            o[QStringLiteral("column")] = column;
        if (langIndex >= 0)
            o[QStringLiteral("langIndex")] = langIndex;
        return o;
    }
    QString line() const
    {
        QString where = table;
        if (row > 0)
            where += QStringLiteral(", row %1").arg(row);
        if (!column.isEmpty())
            where += QStringLiteral(", ") + column;
        return where + QStringLiteral(": ") + message;
    }
};

// String-table entry 606 names the read table and 607 the write table.
QString tableName(const LangTable &lang, AccessSection s) { return lang.text(s == AccessSection::Read ? 606 : 607); }

} // namespace

QString importEdeUsage()
{
    return QStringLiteral("rv318 import-ede CONFIG_DIR EDE_FILE --address IP_OR_ID [--only-read | --only-write] "
                          "[--dry-run] [--json]");
}

QString importEdeHelp()
{
    return QStringLiteral(
        "      Imports every object of a slave's EDE file into the configuration's access\n"
        "      tables as the access window's Import EDE does (a read row for each, a write\n"
        "      row for each commandable one), runs the window's checks and writes\n"
        "      BACnet_Master_Access.xml only when they pass. --dry-run writes nothing.\n"
        "      Exit status: 0 done; 4 a row fails the checks or objects did not fit\n"
        "      (nothing written); 2 a project file is not well-formed; 1 any other failure.\n");
}

// Every failure is gathered first and only the save is conditional, so one run reports all
// problems at once rather than stopping at the first.
int runImportEde(const QStringList &args, Streams io)
{
    Options o;
    // Bad arguments print the usage to err and return 64 without touching any file.
    if (!parseOptions(args, o)) {
        io.err << "rv318: import-ede: wrong arguments\nUsage: " << importEdeUsage()
               << "\nTry 'rv318 import-ede --help'.\n";
        return Status_Usage;
    }
    const LangTable lang;
    JsonReport report(QStringLiteral("import-ede"));
    QJsonObject &json = report.data;
    json = QJsonObject{{QStringLiteral("configuration"), o.confPath},
                     {QStringLiteral("edeFile"), o.edePath},
                     {QStringLiteral("address"), o.address},
                     {QStringLiteral("dryRun"), o.dryRun}};
    QStringList notes;
    QList<Failure> failures;
    QJsonArray rows;
    // Rows and failures are copied into the report only here, so an early exit still reports the
    // rows added so far. Each failure becomes a Finding filed against the EDE file, followed by
    // the error line, if any. In text mode warnings and failures go to out, and the error goes to
    // err.
    auto finish = [&](int status, const QString &error) {
        json[QStringLiteral("rows")] = rows;
        for (const Failure &x : failures)
            report.errors << Finding{x.line(), o.edePath, x.table, x.row, x.column, x.langIndex};
        if (!error.isEmpty())
            report.errors << Finding{error};
        for (const QString &n : notes)
            report.notes << Finding{n};
        if (o.json) {
            report.print(io.out, status);
            return status;
        }
        for (const Finding &w : report.warnings)
            io.out << "warning: " << w.line() << '\n';
        for (const Failure &x : failures)
            io.out << x.line() << '\n';
        if (!error.isEmpty())
            io.err << "rv318 import-ede: " << error << '\n';
        return status;
    };

    const QFileInfo info(o.confPath);
    if (!info.exists())
        return finish(Failed, QStringLiteral("%1: no such configuration folder").arg(o.confPath));
    if (!info.isDir())
        return finish(Failed, QStringLiteral("%1: not a folder").arg(o.confPath));
    const ProjectFiles files = ProjectFiles::forConfiguration(o.confPath);

    // The master type, as the access window reads it.
    const ParGenRead parGen = readParGen(files.ParGen_Path);
    // A malformed ParGen.xml gives status 2 and an unreadable one gives 1; any other status lets
    // the import go on.
    if (parGen.load.status == XmlLoad::Malformed)
        return finish(Malformed, parGen.load.describe(files.ParGen_Path) + QStringLiteral(" (nothing written)"));
    if (parGen.load.status == XmlLoad::Unreadable)
        return finish(Failed, parGen.load.describe(files.ParGen_Path));
    // When the master type is absent, the import uses 0 and records a note instead of failing.
    int masterType = 0;
    if (parGen.has(QStringLiteral("BACnet_Master_Type")))
        masterType = parGen.values.BACnet_Master_Type;
    else
        notes << QFileInfo(files.ParGen_Path).fileName() + QStringLiteral(": ") + lang.text(lang_entry::Master_Type_Missing)
                     + QStringLiteral(" (BACnet/IP is assumed)");
    json[QStringLiteral("masterType")] = masterType;

    // The tables as the window shows them.
    const QString &accessPath = files.BACnet_Master_Access_Path;
    auto tables = std::make_unique<AccessTables>();
    // The access file is loaded with the same malformed and unreadable handling as ParGen.xml.
    const AccessTablesLoad loaded = loadAccessTables(accessPath, *tables);
    if (loaded.load.status == XmlLoad::Malformed)
        return finish(Malformed, loaded.load.describe(accessPath) + QStringLiteral(" (nothing written)"));
    if (loaded.load.status == XmlLoad::Unreadable)
        return finish(Failed, loaded.load.describe(accessPath));
    // The tables take the master type read above before any row is appended or checked.
    tables->setMasterType(masterType);

    // The import window's OK.
    if (const int entry = edeAddressError(o.address, masterType))
        failures << Failure{QStringLiteral("--address"), 0, QString(), entry, lang.text(entry)};

    // A missing EDE file is reported as "no such file"; any other read failure gives the reader's
    // own reason.
    EdeLoad ede = Load_EDE_File(o.edePath);
    if (!ede.ok())
        return finish(Failed, QStringLiteral("%1: cannot be read: %2")
                                  .arg(o.edePath, ede.file.status == ReadStatus::Missing ? QStringLiteral("no such file")
                                                                                         : ede.file.reason));
    QList<TBACnet_Var> &vars = ede.List_EDE_Var;
    json[QStringLiteral("encoding")] = QString::fromLatin1(edeEncodingName(ede.encoding));
    json[QStringLiteral("objects")] = int(vars.size());
    json[QStringLiteral("droppedLines")] = ede.droppedLines;
    // Each object gets a read row unless --only-write is given, and a write row only when it is
    // commandable and --only-read is not given. For example, a commandable object with --only-read
    // gets read=true and write=false, while a non-commandable object with --only-write gets
    // neither.
    for (TBACnet_Var &v : vars) {
        v.read = !o.onlyWrite;
        v.write = v.commandable && !o.onlyRead;
    }
    if (!o.json)
        io.out << "EDE file: " << o.edePath << " (" << edeEncodingName(ede.encoding) << ", " << vars.size()
               << (vars.size() == 1 ? " object" : " objects") << ", " << ede.droppedLines
               << " lines of other types not imported)\n";

    // The returned rows, read table first and then write table, feed both the JSON rows array and
    // the text lines.
    const EdeAppend append = appendEdeObjects(vars, o.address, *tables, masterType);
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        const TextGrid &grid = tables->grid(s);
        const bool read = s == AccessSection::Read;
        for (const EdeAddedRow &r : append.table(s).rows) {
            // r.object is 1-based, so object 1 is vars.at(0).
            const TBACnet_Var &v = vars.at(r.object - 1);
            const QString type = grid.cell(r.row, ReadCol::Object_Type);
            // The two tables keep their mnemonic in different columns, so the column is chosen by
            // section.
            const QString mnemonic = grid.cell(r.row, read ? int(ReadCol::Mnemonic) : int(WriteCol::Mnemonic));
            rows << QJsonObject{{QStringLiteral("table"), read ? QStringLiteral("read") : QStringLiteral("write")},
                                {QStringLiteral("row"), r.row},
                                {QStringLiteral("position"), r.position},
                                {QStringLiteral("nbyte"), r.nbyte},
                                {QStringLiteral("object"), r.object},
                                {QStringLiteral("objectType"), type},
                                {QStringLiteral("instance"), v.object_instance},
                                {QStringLiteral("mnemonic"), mnemonic}};
            if (!o.json)
                io.out << (read ? "read" : "write") << " row " << r.row << ": " << type << ' ' << v.object_instance
                       << " at position " << r.position << ", " << r.nbyte << (r.nbyte == 1 ? " byte" : " bytes")
                       << "  (" << mnemonic << ")\n";
        }
        // Objects that found no room in a table become one failure for that table, with no row.
        if (append.table(s).notAdded > 0)
            failures << Failure{tableName(lang, s), 0, QString(), -1, edeNotAddedText(append.table(s), vars)};
    }
    // The channels of the added rows in the table the device gets: rows laid over others or past
    // the channel count are said (warnings: they save and compile as they are).
    if (parGen.load.status == XmlLoad::Ok) {
        // Channel warnings need ParGen.xml's values, so they are computed only when that file
        // loaded cleanly. Only the table the device gets is examined, and only warnings on rows
        // this import added are kept; earlier rows are left alone. The warnings do not block the
        // save.
        const ChannelUsage usage = compiledChannelUsage(*tables, parGen.values);
        QList<int> addedRows;
        for (const EdeAddedRow &r : append.table(usage.section).rows)
            addedRows << r.row;
        for (const Finding &w : channelWarnings(usage, lang, QDir::toNativeSeparators(accessPath)))
            if (addedRows.contains(w.row))
                report.warnings << w;
    }
    // An import with no objects is a failure. A dataStart below zero means no "#mandatory" line
    // was found, which is told apart from a file whose objects are all of types the gateway does
    // not use.
    if (vars.isEmpty())
        failures << Failure{QStringLiteral("EDE file"), 0, QString(), -1,
                            ede.dataStart < 0 ? QStringLiteral("no \"#mandatory\" line before the objects: nothing to import")
                                              : QStringLiteral("no object of a type the gateway reads or writes: "
                                                               "nothing to import")};
    // Rows beyond Access_Data_Rows were never loaded, so saving would lose them; the failure
    // points at the first such row, Access_Data_Rows + 1.
    if (loaded.fill.readNotLoaded + loaded.fill.writeNotLoaded > 0)
        for (const AccessSection s : {AccessSection::Read, AccessSection::Write})
            if (loaded.fill.notLoaded(s) > 0)
                failures << Failure{tableName(lang, s), Access_Data_Rows + 1, QString(), -1,
                                    QStringLiteral("the access file holds %1 rows beyond row %2, which saving would drop")
                                        .arg(loaded.fill.notLoaded(s))
                                        .arg(Access_Data_Rows)};

    // The access window's OK: rows after a row without a key would not be saved; then the checks.
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        // Each table is checked for a row without a key that is followed by rows in use, because
        // saving stops at that row.
        const AccessGap gap = findAccessGap(tables->grid(s), masterType);
        if (gap.any())
            failures << Failure{tableName(lang, s), gap.firstEmptyRow, QString(), -1,
                                QStringLiteral("the row has no key; the %1 rows in use after it would not be saved")
                                    .arg(gap.rowsDropped)};
    }
    // Controllo_dati reports one failing cell, so this check adds at most one failure.
    const AccessCheck check = Controllo_dati(*tables, masterType);
    if (!check.ok()) {
        // The column is named by its XML attribute when it has one, otherwise by its header.
        const AccessColumn &col = accessColumns(check.section).at(check.column);
        failures << Failure{tableName(lang, check.section), check.row,
                            QString::fromLatin1(col.attribute ? col.attribute : col.header), check.detailEntry,
                            check.message(lang)};
    }

    // A dry run returns before the failure test and the save, so it never writes.
    if (o.dryRun) {
        if (!o.json)
            io.out << "dry run: nothing written\n";
        return finish(Done, QString());
    }
    // Any failure blocks the save, including the address check or an object that did not fit, and
    // the command exits with status 4.
    if (!failures.isEmpty())
        return finish(CheckFailed, QStringLiteral("%1 not written").arg(accessPath));
    QString error;
    // The save fills in error on failure, which gives status 1.
    if (!saveAccessTables(accessPath, *tables, masterType, &error))
        return finish(Failed, QStringLiteral("%1: %2").arg(accessPath, error));
    json[QStringLiteral("saved")] = accessPath;
    if (!o.json)
        io.out << "saved: " << accessPath << " (" << append.read.rows.size() << " read and "
               << append.write.rows.size() << " write rows added)\n";
    return finish(Done, QString());
}

} // namespace rv318::cli
