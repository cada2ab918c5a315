#pragma once
// The one JSON shape of every command's --json output:
//
//   {"command": "check", "ok": false, "status": 4,
//    "errors": [{"message": "...", "file": "...", ...}, ...],
//    "warnings": [{"message": "...", "file": "...", ...}, ...],
//    "notes":  [{"message": "...", ...}, ...],
//    ...what the command found}
//
// `ok` is `status == 0`. Each error and note holds the line the text output prints as `message`,
// the file it is about as `file` where known, and for a failed check its table, row and column.
// Warnings have the members of errors and leave the status alone (check --strict counts them as
// errors).
// Numbers stay JSON numbers.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTextStream>

namespace rv318::cli {

struct Finding {
    QString message{};
    QString file{};      // native path; empty when the finding is about no one file
    QString table{};     // a failed check: "Communication", "BACnet Read", ...
    int row = 0;         // 1-based; 0 for none
    QString column{};    // the column header or the setting's element name
    int langIndex = -1;  // the string-table entry of the message; -1 for the tool's own wording

    QJsonObject json() const;
    // The text output's line: "file: table, row N, column: message".
    QString line() const;
};

class JsonReport {
public:
    explicit JsonReport(const QString &command) : m_command(command) {}

    QList<Finding> errors;
    QList<Finding> warnings;
    QList<Finding> notes;
    QJsonObject data;    // the command's own members, beside the shared ones

    QJsonObject toJson(int status) const;
    // One compact line.
    void print(QTextStream &out, int status) const;

private:
    QString m_command;
};

} // namespace rv318::cli
