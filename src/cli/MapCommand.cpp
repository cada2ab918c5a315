// rv318 map: which DMX channels the rows of the compiled access table take, row by row, with
// the rows that share channels, run past the channel count or have no readable position.

#include "ChannelReport.h"
#include "Commands.h"
#include "bacnet/AccessTables.h"
#include "comm/ParGenFile.h"
#include "common/Globals.h"
#include "common/LangAdded.h"
#include "common/TextRules.h"
#include "common/LangTable.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <memory>

namespace rv318::cli {

// Works out the channel use of the section the device actually gets. The channel count comes from
// the settings, and is 512 when DMX_Num_Channels is not an integer. accessSectionCompiled chooses
// the section from DMX_DMX and that count. channelUsage then reads that section's grid under the
// master type, with the same count.
ChannelUsage compiledChannelUsage(const AccessTables &tables, const ParGenValues &settings)
{
    const int count = settings.dmxChannelCount();
    const AccessSection s = accessSectionCompiled(settings.DMX_DMX, count);
    return channelUsage(tables.grid(s), s, settings.BACnet_Master_Type, count);
}

// Turns each finding into a Finding tied to the file, the section's table name, the row number and
// the Position column. When the row has a Mnemonic, its quoted form comes first: Mnemonic X gives
// "X" followed by a blank and the detail text. An Overlap finding gets the overlap message and a
// PastCount finding the past-count message. Every other kind gets the no-position message.
QList<Finding> channelWarnings(const ChannelUsage &usage, const LangTable &lang, const QString &file)
{
    QList<Finding> warnings;
    const QString table = lang.text(usage.section == AccessSection::Read ? 606 : 607);
    for (const ChannelFinding &f : usage.findings) {
        // rowIndex is a position in usage.rows. row.row is the table row number that ends up in
        // the Finding.
        const ChannelRow &row = usage.rows.at(f.rowIndex);
        const QString lead = row.mnemonic.isEmpty() ? QString() : QStringLiteral("\"%1\" ").arg(row.mnemonic);
        warnings << Finding{lead + usage.detail(f, lang), file, table, row.row, QStringLiteral("Position"),
                            f.kind == ChannelFindingKind::Overlap     ? Msg_Channel_Overlap
                            : f.kind == ChannelFindingKind::PastCount ? Msg_Channel_Past_Count
                                                                      : Msg_Channel_No_Position};
    }
    return warnings;
}

namespace {

// Done and Failed reuse the shared status values. Malformed is 2, the exit status the help text
// gives when a project file is not well-formed.
enum Status { Done = Status_Done, Failed = Status_Failed, Malformed = 2 };

// These are the column headings of the text table. Their count also sizes the width list in
// table(), so no line may have more columns than there are headings.
const char *const Headers[] = {"section", "row", "mnemonic", "object", "position", "first", "bytes", "last", "finding"};

// Left-aligned columns two blanks apart; the last column as it is.
QString table(const QList<QStringList> &lines)
{
    // Widths are measured over every line, the heading line included, and over every column but
    // the last. The last column is never padded. Example: if the longest "row" cell is "12", the
    // heading "row" sets the width to 3, and each cell in that column is padded to 5 characters.
    QList<int> widths(std::size(Headers), 0);
    for (const QStringList &l : lines)
        for (qsizetype c = 0; c + 1 < l.size(); ++c)
            widths[c] = std::max(widths.at(c), int(l.at(c).size()));
    QString out;
    for (const QStringList &l : lines) {
        QString line;
        for (qsizetype c = 0; c < l.size(); ++c)
            line += c + 1 < l.size() ? l.at(c).leftJustified(widths.at(c) + 2) : l.at(c);
        out += Trim(line) + u'\n';
    }
    return out;
}

} // namespace

int runMap(const CommandArgs &args, Streams io)
{
    const QString confPath = QDir::toNativeSeparators(args.target);
    JsonReport json(QStringLiteral("map"));
    json.data[QStringLiteral("configuration")] = confPath;
    // In JSON mode the error is added to errors and the whole report goes to io.out with the given
    // status. Otherwise one line goes to io.err. The lambda returns the status so that each check
    // can simply be returned.
    auto fail = [&](int status, const QString &message, const QString &file) {
        if (args.json) {
            json.errors << Finding{message, file};
            json.print(io.out, status);
        } else {
            io.err << "rv318 map: " << message << '\n';
        }
        return status;
    };

    const QFileInfo info(confPath);
    // The checks run in order: the path exists, it is a folder, and it holds a project file. Each
    // failure exits with Failed.
    if (!info.exists())
        return fail(Failed, QStringLiteral("%1: no such configuration folder").arg(confPath), confPath);
    if (!info.isDir())
        return fail(Failed, QStringLiteral("%1: not a folder").arg(confPath), confPath);
    const ProjectFiles files = ProjectFiles::forConfiguration(confPath);
    if (!files.anyInUse())
        return fail(Failed, notAConfiguration(confPath), confPath);

    const ParGenRead parGen = readParGen(files.ParGen_Path);
    // A missing ParGen.xml is not an error. The run goes on with the defaults from ParGenValues. A
    // file that is not well-formed exits with 2; any other load failure exits with 1.
    if (!parGen.load.ok() && parGen.load.status != XmlLoad::Missing)
        return fail(parGen.load.status == XmlLoad::Malformed ? Malformed : Failed,
                    parGen.load.describe(files.ParGen_Path), QDir::toNativeSeparators(files.ParGen_Path));
    const QString &path = files.BACnet_Master_Access_Path;
    auto tables = std::make_unique<AccessTables>();
    const AccessTablesLoad load = loadAccessTables(path, *tables);
    // A missing access file is tolerated in the same way. The tables are then left as
    // loadAccessTables leaves them.
    if (!load.load.ok() && load.load.status != XmlLoad::Missing)
        return fail(load.load.status == XmlLoad::Malformed ? Malformed : Failed, load.load.describe(path),
                    QDir::toNativeSeparators(path));
    // The master type from ParGen, which is 0 when the key is absent, is set on the tables before
    // compiledChannelUsage reads them.
    tables->setMasterType(parGen.values.BACnet_Master_Type);

    const LangTable lang;
    const ChannelUsage usage = compiledChannelUsage(*tables, parGen.values);
    // This uses the same language entries as channelWarnings. The text output, the JSON rows and
    // the warnings therefore name the section the same way.
    const QString tableName = lang.text(usage.section == AccessSection::Read ? 606 : 607);
    const QList<Finding> warnings = channelWarnings(usage, lang, QDir::toNativeSeparators(path));
    // The findings of each row, in the order they were found.
    QList<QStringList> findingsOf(usage.rows.size());
    for (const ChannelFinding &f : usage.findings)
        findingsOf[f.rowIndex] << usage.detail(f, lang);
    // The note is added when ParGen lacks BACnet_Master_Type, and also when the file is missing.
    // It is printed in both output modes.
    if (!parGen.has(QStringLiteral("BACnet_Master_Type")))
        json.notes << Finding{QFileInfo(files.ParGen_Path).fileName() + QStringLiteral(": ") + lang.text(657) +
                              QStringLiteral(" (rows are read as for BACnet/IP)")};

    if (args.json) {
        QJsonArray rows;
        // A row without a readable position reports its raw Position text, with null first and
        // last channels. findingsOf has one entry per row, so a row without findings gets an empty
        // array.
        for (int i = 0; i < usage.rows.size(); ++i) {
            const ChannelRow &r = usage.rows.at(i);
            const QJsonValue none(QJsonValue::Null);
            rows.append(QJsonObject{
                {QStringLiteral("section"), tableName},
                {QStringLiteral("row"), r.row},
                {QStringLiteral("mnemonic"), r.mnemonic},
                {QStringLiteral("objectType"), r.objectType},
                {QStringLiteral("instance"), r.instance},
                {QStringLiteral("position"), r.hasPosition() ? QJsonValue(r.position) : QJsonValue(r.positionText)},
                {QStringLiteral("firstChannel"), r.hasPosition() ? QJsonValue(r.firstChannel()) : none},
                {QStringLiteral("bytes"), r.bytes},
                {QStringLiteral("lastChannel"), r.hasPosition() ? QJsonValue(r.lastChannel()) : none},
                {QStringLiteral("findings"), QJsonArray::fromStringList(findingsOf.at(i))},
            });
        }
        json.data[QStringLiteral("section")] = tableName;
        json.data[QStringLiteral("channelCount")] = usage.channelCount;
        json.data[QStringLiteral("rows")] = rows;
        json.warnings = warnings;
        // Once both files have loaded, JSON mode always ends with Done. Findings only add warnings
        // and never change the status.
        json.print(io.out, Done);
        return Done;
    }

    for (const Finding &n : json.notes)
        io.out << "note: " << n.message << '\n';
    io.out << tableName << ", " << usage.channelCount << " channels\n";
    // The list starts with one empty line that is filled with the headings. The headings are then
    // measured along with the rows when table() pads the columns.
    QList<QStringList> lines{{}};
    for (const char *h : Headers)
        lines.first() << QLatin1String(h);
    for (int i = 0; i < usage.rows.size(); ++i) {
        const ChannelRow &r = usage.rows.at(i);
        const QString object = Trim(QStringLiteral("%1 %2").arg(Trim(r.objectType), Trim(r.instance)));
        lines << QStringList{tableName,
                             QString::number(r.row),
                             r.mnemonic,
                             object,
                             r.hasPosition() ? QString::number(r.position) : QStringLiteral("\"%1\"").arg(r.positionText),
                             r.hasPosition() ? QString::number(r.firstChannel()) : QStringLiteral("-"),
                             QString::number(r.bytes),
                             r.hasPosition() ? QString::number(r.lastChannel()) : QStringLiteral("-"),
                             findingsOf.at(i).join(QStringLiteral("; "))};
    }
    io.out << table(lines);
    // The counts are pluralised by hand: 1 gives "1 row, 1 warning" and 3 gives "3 rows, 3
    // warnings".
    io.out << usage.rows.size() << (usage.rows.size() == 1 ? " row, " : " rows, ") << warnings.size()
           << (warnings.size() == 1 ? " warning\n" : " warnings\n");
    return Done;
}

} // namespace rv318::cli
