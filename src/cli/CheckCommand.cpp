// rv318 check: the checks the editing windows run before they save, on a configuration
// folder's files, without a display. Each failure is named by file, table, row and column with
// the text the window would show.

#include "ChannelReport.h"
#include "Commands.h"
#include "JsonReport.h"
#include "common/Globals.h"
#include "bacnet/AccessChecks.h"
#include "bacnet/AccessTables.h"
#include "comm/ParGenFile.h"
#include "common/LangTable.h"
#include "dmx/DmxDefaultsFile.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace rv318::cli {

namespace {

enum Status { Passed = Status_Done, Failed = Status_Failed, Malformed = 2, CheckFailed = 4 };

// A failed check as the text output prints it: FILE: TABLE, row R, COLUMN: MESSAGE.
struct Report {
    QList<Finding> failures;
    QList<Finding> warnings;    // rows whose DMX channels collide, run past the count or are unreadable
    QStringList notes;
    QList<Finding> damaged;     // each file that is not well-formed
    QList<Finding> unreadable;  // each file that cannot be read
    bool usable(const XmlLoad &load, const QString &path)
    {
        const Finding f{load.describe(path), QDir::toNativeSeparators(path)};
        if (load.status == XmlLoad::Malformed)
            damaged << f;
        else if (load.status == XmlLoad::Unreadable)
            unreadable << f;
        else
            return true;
        return false;
    }
};

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }
QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

QString rowsInUse(int n)
{
    return n == 1 ? QStringLiteral("1 row in use") : QStringLiteral("%1 rows in use").arg(n);
}

QString accessTableName(const LangTable &lang, AccessSection s)
{
    return lang.text(s == AccessSection::Read ? 606 : 607);
}

void checkAccess(const ProjectFiles &files, const ParGenValues &settings, const LangTable &lang, Report &report)
{
    const int masterType = settings.BACnet_Master_Type;
    const QString &path = files.BACnet_Master_Access_Path;
    auto tables = std::make_unique<AccessTables>();
    const AccessTablesLoad load = loadAccessTables(path, *tables);
    if (!report.usable(load.load, path))
        return;
    tables->setMasterType(masterType);
    const QString name = nativePath(path);
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        const QString table = accessTableName(lang, s);
        // In row order: the check stops at the first row without a key, and the table ends at 512.
        const AccessCheck c = Controllo_dati(tables->grid(s), s, masterType);
        if (!c.ok()) {
            const AccessColumn &col = accessColumns(s).at(c.column);
            report.failures << Finding{c.message(lang), name, table, c.row,
                                       QString::fromLatin1(col.attribute ? col.attribute : col.header),
                                       c.detailEntry};
        }
        const AccessGap gap = findAccessGap(tables->grid(s), masterType);
        if (gap.any())
            report.failures << Finding{QStringLiteral("the row has no key (%1); %2 after it: not checked, and "
                                                      "dropped when the access window saves")
                                           .arg(masterType == 0 || masterType == 1 ? "IP_Address_Slave_ID"
                                                                                   : "Object_Type",
                                                rowsInUse(gap.rowsDropped)),
                                       name, table, gap.firstEmptyRow};
        const int notLoaded = load.fill.notLoaded(s);
        if (notLoaded > 0)
            report.failures << Finding{QStringLiteral("rows beyond row %1: %2, not checked, and dropped when the "
                                                      "access window saves")
                                           .arg(Access_Data_Rows)
                                           .arg(notLoaded),
                                       name, table, Access_Data_Rows + 1};
    }
    // The channels of the table the device gets.
    report.warnings << channelWarnings(compiledChannelUsage(*tables, settings), lang, name);
}

void checkDmx(const ProjectFiles &files, const LangTable &lang, Report &report)
{
    const QString &path = files.DMX_Default_Values_Path;
    const DmxChannelCount count = readDmxChannelCount(files.ParGen_Path);
    const DmxDefaultsRead read = readDmxDefaults(path, count.rows);
    if (!report.usable(read.load, path))
        return;
    QStringList values;
    values.reserve(read.rows.size());
    for (const DmxDefaultRow &r : read.rows)
        values << r.Default_Value;
    const DmxCheck c = Controllo_dati(values);
    if (!c.ok())
        report.failures << Finding{c.message(lang), nativePath(path), QStringLiteral("DMX Default Values"), c.row,
                                   QStringLiteral("Default_Value"), c.langIndex};
}

} // namespace

int runCheck(const CommandArgs &args, Streams io)
{
    const QString confPath = QDir::toNativeSeparators(args.target);
    JsonReport json(QStringLiteral("check"));
    json.data[QStringLiteral("configuration")] = confPath;
    Report report;
    // With --strict the warnings are failures.
    auto countWarnings = [&] {
        if (args.strict) {
            report.failures << report.warnings;
            report.warnings.clear();
        }
    };
    // Failed checks first, then the files that stopped a check (or `error` when no file did).
    auto finish = [&](int status, const Finding &error = {}) {
        QList<Finding> stops = report.damaged + report.unreadable;
        if (!error.message.isEmpty())
            stops << error;
        if (args.json) {
            json.errors = report.failures + stops;
            json.warnings = report.warnings;
            for (const QString &note : report.notes)
                json.notes << Finding{note};
            json.print(io.out, status);
            return status;
        }
        for (const QString &note : report.notes)
            io.out << "note: " << note << '\n';
        for (const Finding &f : report.warnings)
            io.out << "warning: " << f.line() << '\n';
        for (const Finding &f : report.failures)
            io.out << f.line() << '\n';
        if (!stops.isEmpty()) {
            // The malformed files name the status; an unreadable file only when none is.
            const QList<Finding> &shown = !report.damaged.isEmpty() ? report.damaged : stops;
            QStringList messages;
            for (const Finding &f : shown)
                messages << f.message;
            io.err << "rv318 check: " << messages.join(QStringLiteral("; ")) << '\n';
        } else if (status == Passed) {
            io.out << "all checks passed";
            if (!report.warnings.isEmpty())
                io.out << " (" << report.warnings.size() << (report.warnings.size() == 1 ? " warning" : " warnings")
                       << ")";
            io.out << '\n';
        } else {
            io.out << report.failures.size() << (report.failures.size() == 1 ? " check" : " checks") << " failed\n";
        }
        return status;
    };

    const QFileInfo info(confPath);
    if (!info.exists())
        return finish(Failed, {QStringLiteral("%1: no such configuration folder").arg(confPath), confPath});
    if (!info.isDir())
        return finish(Failed, {QStringLiteral("%1: not a folder").arg(confPath), confPath});

    const ProjectFiles files = ProjectFiles::forConfiguration(confPath);
    if (!files.anyInUse())
        return finish(Failed, {notAConfiguration(confPath), confPath});
    const LangTable lang;

    // The communication window: its file as it would show it, then its check.
    const ParGenRead parGen = readParGen(files.ParGen_Path);
    const bool parGenUsable = report.usable(parGen.load, files.ParGen_Path);
    if (parGenUsable) {
        const ParGenCheck c = Controllo_Dati(parGen.values);
        if (!c.ok())
            report.failures << Finding{lang.text(c.langIndex), nativePath(files.ParGen_Path),
                                       QStringLiteral("Communication"), 0, c.key, c.langIndex};
        if (!parGen.has(QStringLiteral("BACnet_Master_Type")))
            report.notes << fileName(files.ParGen_Path) + QStringLiteral(": ") + lang.text(657) +
                                QStringLiteral(" (the access tables are checked as for BACnet/IP)");
        // The access and DMX windows read the master type and the channel count from it.
        checkAccess(files, parGen.values, lang, report);
        checkDmx(files, lang, report);
    } else {
        // Their checks depend on the settings; still say whether the files themselves are sound.
        report.notes << QStringLiteral("the access tables and the DMX values are not checked: they depend on %1")
                            .arg(fileName(files.ParGen_Path));
        AccessFile access;
        report.usable(access.load(files.BACnet_Master_Access_Path), files.BACnet_Master_Access_Path);
        report.usable(readDmxDefaults(files.DMX_Default_Values_Path, 0).load, files.DMX_Default_Values_Path);
    }

    countWarnings();
    if (!report.damaged.isEmpty())
        return finish(Malformed);
    if (!report.unreadable.isEmpty())
        return finish(Failed);
    return finish(report.failures.isEmpty() ? Passed : CheckFailed);
}

} // namespace rv318::cli
