/*
 * Builds the shared JSON shape of every command's report and the text line of a single finding.
 * Finding::json leaves out each member that holds its "none" value, and toJson lays the shared
 * keys over the command's own data.
 */
#include "JsonReport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace rv318::cli {

// Empty strings, row 0 and langIndex -1 are left out, so a consumer sees only the members that
// apply.
QJsonObject Finding::json() const
{
    QJsonObject o{{QStringLiteral("message"), message}};
    if (!file.isEmpty())
        o[QStringLiteral("file")] = file;
    if (!table.isEmpty())
        o[QStringLiteral("table")] = table;
    if (row > 0)
        o[QStringLiteral("row")] = row;
    if (!column.isEmpty())
        o[QStringLiteral("column")] = column;
    if (langIndex >= 0)
        o[QStringLiteral("langIndex")] = langIndex;
    return o;
}

namespace {

QJsonArray toArray(const QList<Finding> &findings)
{
    QJsonArray a;
    for (const Finding &f : findings)
        a.append(f.json());
    return a;
}

} // namespace

// The shared keys are written after data is copied, so they replace any same-named key the command
// set; ok is true only for status 0.
QJsonObject JsonReport::toJson(int status) const
{
    QJsonObject o = data;
    o[QStringLiteral("command")] = m_command;
    o[QStringLiteral("ok")] = status == 0;
    o[QStringLiteral("status")] = status;
    o[QStringLiteral("errors")] = toArray(errors);
    o[QStringLiteral("warnings")] = toArray(warnings);
    o[QStringLiteral("notes")] = toArray(notes);
    return o;
}

void JsonReport::print(QTextStream &out, int status) const
{
    out << QString::fromUtf8(QJsonDocument(toJson(status)).toJson(QJsonDocument::Compact)) << '\n';
}

QString Finding::line() const
{
    // Only the file's name, without its folder, leads the line, and row and column appear only
    // when set. For example, file C:\c\x.xml with table "BACnet Read" and row 3 gives "x.xml:
    // BACnet Read, row 3: message".
    QString where = QFileInfo(file).fileName() + QStringLiteral(": ") + table;
    if (row > 0)
        where += QStringLiteral(", row %1").arg(row);
    if (!column.isEmpty())
        where += QStringLiteral(", ") + column;
    return where + QStringLiteral(": ") + message;
}

} // namespace rv318::cli
