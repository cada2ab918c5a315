/*
 * Turns version texts into comparable integers, decides from the server's answer whether a newer
 * version exists, and builds the query address from a server's scheme, host and port.
 */
#include "VersionCheck.h"

#include "common/Globals.h"
#include "common/TextRules.h"

namespace rv318 {

int Conv_Version(const QString &Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString version = Trim(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (version.size() < 5)
        return -1;
    // One digit, the point (skipped, whatever it is) and three digits.
    const QString digits = version.left(1) + version.mid(2, 3);
    return toIntOrMinusOne(digits);
}

bool isNewerVersionAnswer(const QString &answer, const QString &running)
{
    const QString r = Trim(answer);
    if (r.isEmpty() || r.toUpper() == QStringLiteral("VER. 0.000"))
        return false;
    const int local = Conv_Version(running);
    const int remote = Conv_Version(r);
    // Both versions must read. For example, "VER. 1.001" against the running "1.000" gives 1001 >
    // 1000, so the answer is true.
    return local != -1 && remote != -1 && remote > local;
}

QUrl versionQueryUrl(const QUrl &server)
{
    QUrl u;
    // An empty scheme becomes http. A server without a port gives -1 here, which leaves the URL
    // without a port.
    u.setScheme(server.scheme().isEmpty() ? QStringLiteral("http") : server.scheme());
    u.setHost(server.host());
    u.setPort(server.port());
    u.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    u.setQuery(QStringLiteral("nomesw=") + Product_Code);
    return u;
}

} // namespace rv318
