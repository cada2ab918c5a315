#pragma once
// The version query to the maker's web server: the address asked, the request headers, the
// bounds of the exchange and how the answer is read. The request itself runs in UpdateCheck.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace rv318 {

// The running version, written as the server writes versions.
inline const QString Running_Version = QStringLiteral("1.000");

// A check gives up after this long, answered or not; an answer longer than this many bytes is
// not a version and is dropped unread.
inline constexpr int Version_Check_Timeout_Ms = 10000;
inline constexpr qint64 Version_Answer_Max_Bytes = 4096;

// Request headers of the configurator's HTTP client.
inline constexpr char Http_Accept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr char Http_User_Agent[] = "Mozilla/3.0 (compatible; Indy Library)";

// The integer form of a version text: the text after its first blank (the whole text when it
// has none), trimmed; its characters 1, 3, 4 and 5 read as a decimal number ("VER. 1.002"
// gives 1002). -1 when that text is shorter than five characters or is not a number.
int Conv_Version(const QString &Ver_str);

// Check_Version's reading of the server's answer: true exactly when the answer names a version
// newer than `running`. An empty answer and "VER. 0.000" (any case, any surrounding blanks)
// mean the server knows no version; an unreadable version is never newer.
bool isNewerVersionAnswer(const QString &answer, const QString &running = Running_Version);

// The version query on `server` (its scheme, host and port): the query path with the product
// code as `nomesw`.
QUrl versionQueryUrl(const QUrl &server);

} // namespace rv318
