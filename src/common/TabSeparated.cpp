/*
 * Converts grid cells to and from tab-separated text in the form spreadsheets exchange on the
 * clipboard. gridToTsv writes chosen rows and columns, quoting cells that hold a tab, line break
 * or quote, and parseTsv reads such text back into lines of cells. planTsvPaste matches the parsed
 * lines to grid rows and target columns without changing the grid: it skips a header line, cuts
 * what does not fit and checks check-box cells. applyTsvPaste then writes the planned cells, so a
 * caller can look at cuts, rows in use or a bad value before anything changes.
 */
#include "TabSeparated.h"

#include "TextRules.h"

#include <algorithm>

namespace rv318 {

namespace {

// Each written line ends in CR LF; parseTsv accepts CR LF as well as a lone LF or CR.
const QString LineEnd = QStringLiteral("\r\n");

QString quoted(const QString &cell)
{
    static const QString special = QStringLiteral("\t\r\n\"");
    // A cell with no special character is written as it stands; otherwise inner quotes are doubled
    // and the cell is wrapped in quotes, so a"b becomes "a""b".
    if (std::none_of(cell.cbegin(), cell.cend(), [](QChar c) { return special.contains(c); }))
        return cell;
    QString out = cell;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

void appendLine(QString &out, const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += u'\t';
        out += quoted(cells.at(i));
    }
    out += LineEnd;
}

bool sameTexts(const QStringList &line, const QStringList &headers)
{
    if (line.size() != headers.size())
        return false;
    // Cells are compared after trimming, so " Name " matches a header "Name".
    for (qsizetype i = 0; i < line.size(); ++i)
        if (TrimView(line.at(i)) != TrimView(headers.at(i)))
            return false;
    return true;
}

} // namespace

// An empty header list writes no header line; each row gives one line, with its cells in the order
// of columns.
QString gridToTsv(const TextGrid &grid, const QList<int> &rows, const QList<int> &columns, const QStringList &header)
{
    QString out;
    if (!header.isEmpty())
        appendLine(out, header);
    QStringList cells;
    for (const int r : rows) {
        cells.clear();
        for (const int c : columns)
            cells << grid.cell(r, c);
        appendLine(out, cells);
    }
    return out;
}

QList<QStringList> parseTsv(const QString &text)
{
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Set once a line has any content, so text with no final line end still yields its last line.
    bool lineOpen = false;
    while (i < n) {
        lineOpen = true;
        // A cell that opens with a quote runs to the quote that closes it; without one, the
        // quote is only a character of a plain cell.
        if (text.at(i) == u'"') {
            QString value;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == u'"') {
                    // A doubled quote inside a quoted cell stands for one quote, the same way
                    // quoted writes it.
                    if (j + 1 < n && text.at(j + 1) == u'"') {
                        value += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // An unclosed quote leaves i at the quote, so the plain read below takes the rest of
            // the cell, quote included. After a closing quote, text up to the tab is appended, so
            // "ab"c gives abc.
            if (closed) {
                cell = value;
                i = j;
            }
        }
        // The rest of the cell up to its tab or line end, as it stands.
        const qsizetype from = i;
        while (i < n && text.at(i) != u'\t' && text.at(i) != u'\r' && text.at(i) != u'\n')
            ++i;
        if (i > from)
            cell += QStringView(text).sliced(from, i - from);
        line << cell;
        cell.clear();
        if (i >= n)
            break;
        if (text.at(i) == u'\t') {
            ++i;
            // A tab at the very end of the text opens one more empty cell, so a followed by a tab
            // gives [a, ""].
            if (i >= n)
                line << QString();
            continue;
        }
        // A line end: CR LF, LF or CR.
        if (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        ++i;
        lines << line;
        line.clear();
        lineOpen = false;
    }
    if (lineOpen)
        lines << line;
    // Blank lines at the end (a spreadsheet ends its text with a line end, an editor may add one
    // more) are no rows.
    while (!lines.isEmpty() && lines.last().size() == 1 && lines.last().first().isEmpty())
        lines.removeLast();
    return lines;
}

// Gives an empty text for a blank cell, Y or N for y/1/true or n/0/false in any case, and no value
// for anything else, so " Yes " gives none.
std::optional<QString> checkBoxFromText(const QString &text)
{
    const QString t = TrimView(text).toString().toLower();
    if (t.isEmpty())
        return QString();
    if (t == u"y" || t == u"1" || t == u"true")
        return QStringLiteral("Y");
    if (t == u"n" || t == u"0" || t == u"false")
        return QStringLiteral("N");
    return {};
}

TsvPaste planTsvPaste(const TextGrid &grid, int startRow, int startCol, const QString &text,
                      const QList<int> &columns, const QStringList &headers)
{
    TsvPaste plan;
    QList<QStringList> lines = parseTsv(text);
    // A start column that is not in columns falls back to the first column.
    const qsizetype first = std::max<qsizetype>(columns.indexOf(startCol), 0);
    const QList<int> targets = columns.mid(first);
    int lineNumber = 1;
    // The first line counts as a header when it matches the headers from the start column on, or
    // all of them. lineNumber then starts at 2, so a reported line matches the pasted text.
    if (!lines.isEmpty()
        && (sameTexts(lines.first(), headers.mid(first, lines.first().size())) || sameTexts(lines.first(), headers))) {
        lines.removeFirst();
        plan.headerSkipped = true;
        ++lineNumber;
    }
    // Rows run from 1 to rowCount - 1. The header is still skipped when the target is invalid, and
    // the plan then holds no cells.
    if (startRow < 1 || startRow >= grid.rowCount() || targets.isEmpty())
        return plan;

    // With rowCount 10 and startRow 7, only rows 7 to 9 fit, so a five-line paste keeps three
    // lines and linesCut becomes 2.
    const int fit = grid.rowCount() - startRow;
    if (lines.size() > fit) {
        plan.linesCut = int(lines.size() - fit);
        lines.resize(fit);
    }
    for (qsizetype k = 0; k < lines.size(); ++k, ++lineNumber) {
        const QStringList &line = lines.at(k);
        const int row = startRow + int(k);
        // Keeps the widest overflow over all lines; a line narrower than the targets gives a
        // negative number, which max ignores.
        plan.cellsCut = std::max(plan.cellsCut, int(line.size() - targets.size()));
        const qsizetype width = std::min(line.size(), targets.size());
        for (qsizetype j = 0; j < width; ++j) {
            const int col = targets.at(j);
            QString value = line.at(j);
            if (grid.editor(col) == CellEditor::CheckBox) {
                const std::optional<QString> box = checkBoxFromText(value);
                if (box)
                    value = *box;
                else {
                    // A bad check-box value empties the whole plan and keeps only where it was
                    // found, so no part of the paste is applied.
                    plan.badLine = lineNumber;
                    plan.badColumn = col;
                    plan.badText = line.at(j);
                    plan.cells.clear();
                    plan.rowsInUse.clear();
                    plan.firstRow = plan.lastRow = 0;
                    return plan;
                }
            }
            plan.cells.append({row, col, value});
        }
        if (width > 0) {
            if (plan.firstRow == 0)
                plan.firstRow = row;
            plan.lastRow = row;
            // Rows that already hold text are listed so a caller can see what the paste would
            // overwrite.
            if (grid.rowHasText(row))
                plan.rowsInUse << row;
        }
    }
    return plan;
}

void applyTsvPaste(TextGrid &grid, const TsvPaste &paste)
{
    // A plan with badLine set has no cells, so applying it writes nothing.
    for (const TsvPaste::Cell &c : paste.cells)
        grid.setCell(c.row, c.col, c.text);
}

} // namespace rv318
