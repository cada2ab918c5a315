// rv318 check: the checks the editing windows run before they save, on a configuration
// folder's files, without a display. Each failure is named by file, table, row and column with
// the text the window would show.

#include "Commands.h"
#include "common/Globals.h"
#include "bacnet/AccessChecks.h"
#include "bacnet/AccessTables.h"
#include "comm/ParGenFile.h"
#include "common/LangTable.h"
#include "dmx/DmxDefaultsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace rv318::cli {

namespace {

enum Status { Passed = 0, Failed = 1, Malformed = 2, CheckFailed = 4 };

struct Failure {
    QString file;       // file name inside the configuration folder
    QString table;      // "Communication", "BACnet Read", "BACnet Write", "DMX Default Values"
    int row = 0;        // 1-based; 0 for a file without rows
    QString column;     // the column header or the setting's element name
    int langIndex = -1; // the detail entry of the message, -1 for the tool's own findings
    QString message;    // what the window shows

    QJsonObject json() const
    {
        QJsonObject o{{QStringLiteral("file"), file},
                      {QStringLiteral("table"), table},
                      {QStringLiteral("message"), message}};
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
        QString where = file + QStringLiteral(": ") + table;
        if (row > 0)
            where += QStringLiteral(", row %1").arg(row);
        if (!column.isEmpty())
            where += QStringLiteral(", ") + column;
        return where + QStringLiteral(": ") + message;
    }
};

struct Report {
    QList<Failure> failures;
    QStringList notes;
    QStringList damaged;     // describe() of each file that is not well-formed
    QStringList unreadable;  // describe() of each file that cannot be read
    bool usable(const XmlLoad &load, const QString &path)
    {
        if (load.status == XmlLoad::Malformed)
            damaged << load.describe(path);
        else if (load.status == XmlLoad::Unreadable)
            unreadable << load.describe(path);
        else
            return true;
        return false;
    }
};

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

QString rowsInUse(int n)
{
    return n == 1 ? QStringLiteral("1 row in use") : QStringLiteral("%1 rows in use").arg(n);
}

QString accessTableName(const LangTable &lang, AccessSection s)
{
    return lang.text(s == AccessSection::Read ? 606 : 607);
}

void checkAccess(const ProjectFiles &files, int masterType, const LangTable &lang, Report &report)
{
    const QString &path = files.BACnet_Master_Access_Path;
    auto tables = std::make_unique<AccessTables>();
    const AccessTablesLoad load = loadAccessTables(path, *tables);
    if (!report.usable(load.load, path))
        return;
    tables->setMasterType(masterType);
    const QString name = fileName(path);
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        const QString table = accessTableName(lang, s);
        // In row order: the check stops at the first row without a key, and the table ends at 512.
        const AccessCheck c = Controllo_dati(tables->grid(s), s, masterType);
        if (!c.ok()) {
            const AccessColumn &col = accessColumns(s).at(c.column);
            report.failures << Failure{name, table, c.row,
                                       QString::fromLatin1(col.attribute ? col.attribute : col.header),
                                       c.detailEntry, c.message(lang)};
        }
        const AccessGap gap = findAccessGap(tables->grid(s), masterType);
        if (gap.any())
            report.failures << Failure{name, table, gap.firstEmptyRow, QString(), -1,
                                       QStringLiteral("the row has no key (%1); %2 after it: not checked, and "
                                                      "dropped when the access window saves")
                                           .arg(masterType == 0 || masterType == 1 ? "IP_Address_Slave_ID"
                                                                                   : "Object_Type",
                                                rowsInUse(gap.rowsDropped))};
        const int notLoaded = load.fill.notLoaded(s);
        if (notLoaded > 0)
            report.failures << Failure{name, table, Access_Data_Rows + 1, QString(), -1,
                                       QStringLiteral("rows beyond row %1: %2, not checked, and dropped when the "
                                                      "access window saves")
                                           .arg(Access_Data_Rows)
                                           .arg(notLoaded)};
    }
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
        report.failures << Failure{fileName(path), QStringLiteral("DMX Default Values"), c.row,
                                   QStringLiteral("Default_Value"), c.langIndex, c.message(lang)};
}

} // namespace

int runCheck(const QStringList &args, Streams io)
{
    const CommandArgs a = splitArgs(args);
    if (a.positional.size() != 1 || !a.unknown.isEmpty()) {
        io.err << "Usage: rv318 check CONFIG_DIR [--json]\n";
        return Failed;
    }
    const QString confPath = QDir::toNativeSeparators(a.positional.first());
    QJsonObject json{{QStringLiteral("command"), QStringLiteral("check")},
                     {QStringLiteral("configuration"), confPath}};
    Report report;
    auto finish = [&](int status, const QString &error) {
        json[QStringLiteral("status")] = status;
        if (!error.isEmpty())
            json[QStringLiteral("error")] = error;
        QJsonArray failures;
        for (const Failure &f : report.failures)
            failures << f.json();
        json[QStringLiteral("failures")] = failures;
        json[QStringLiteral("notes")] = QJsonArray::fromStringList(report.notes);
        if (a.json) {
            printJson(io.out, json);
            return status;
        }
        for (const QString &note : report.notes)
            io.out << "note: " << note << '\n';
        for (const Failure &f : report.failures)
            io.out << f.line() << '\n';
        if (!error.isEmpty())
            io.err << "rv318 check: " << error << '\n';
        else if (status == Passed)
            io.out << "all checks passed\n";
        else
            io.out << report.failures.size() << (report.failures.size() == 1 ? " check" : " checks") << " failed\n";
        return status;
    };

    const QFileInfo info(confPath);
    if (!info.exists())
        return finish(Failed, QStringLiteral("%1: no such configuration folder").arg(confPath));
    if (!info.isDir())
        return finish(Failed, QStringLiteral("%1: not a folder").arg(confPath));

    const ProjectFiles files = ProjectFiles::forConfiguration(confPath);
    const LangTable lang;

    // The communication window: its file as it would show it, then its check.
    const ParGenRead parGen = readParGen(files.ParGen_Path);
    const bool parGenUsable = report.usable(parGen.load, files.ParGen_Path);
    if (parGenUsable) {
        const ParGenCheck c = Controllo_Dati(parGen.values);
        if (!c.ok())
            report.failures << Failure{fileName(files.ParGen_Path), QStringLiteral("Communication"), 0, c.key,
                                       c.langIndex, lang.text(c.langIndex)};
        if (!parGen.has(QStringLiteral("BACnet_Master_Type")))
            report.notes << fileName(files.ParGen_Path) + QStringLiteral(": ") + lang.text(657) +
                                QStringLiteral(" (the access tables are checked as for BACnet/IP)");
        // The access and DMX windows read the master type and the channel count from it.
        checkAccess(files, parGen.values.BACnet_Master_Type, lang, report);
        checkDmx(files, lang, report);
    } else {
        // Their checks depend on the settings; still say whether the files themselves are sound.
        report.notes << QStringLiteral("the access tables and the DMX values are not checked: they depend on %1")
                            .arg(fileName(files.ParGen_Path));
        AccessFile access;
        report.usable(access.load(files.BACnet_Master_Access_Path), files.BACnet_Master_Access_Path);
        report.usable(readDmxDefaults(files.DMX_Default_Values_Path, 0).load, files.DMX_Default_Values_Path);
    }

    if (!report.damaged.isEmpty())
        return finish(Malformed, report.damaged.join(QStringLiteral("; ")));
    if (!report.unreadable.isEmpty())
        return finish(Failed, report.unreadable.join(QStringLiteral("; ")));
    return finish(report.failures.isEmpty() ? Passed : CheckFailed, QString());
}

} // namespace rv318::cli
