#pragma once
// The maker's web addresses: the host lives here and nowhere else.

#include "common/Globals.h"

#include <QUrl>

namespace rv318 {

inline const QString Maker_Web_Host = QStringLiteral("www.tarvik.com");

// The maker's web server: it answers the version query and serves the download page.
inline QUrl makerServer()
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(Maker_Web_Host);
    return u;
}

// Home page with the product code as the referring page.
inline QUrl makerHomeUrl()
{
    QUrl u = makerServer();
    u.setPath(QStringLiteral("/HOME/default.asp"));
    u.setQuery(QStringLiteral("frompg=") + Product_Code);
    return u;
}

// Download page on `server` (scheme, host and port), at the device's anchor.
inline QUrl makerDownloadUrl(const QUrl &server = makerServer())
{
    QUrl u;
    u.setScheme(server.scheme().isEmpty() ? QStringLiteral("http") : server.scheme());
    u.setHost(server.host());
    u.setPort(server.port());
    u.setPath(QStringLiteral("/Home/download/download.asp"));
    u.setFragment(QStringLiteral("NX318-K205"));
    return u;
}

} // namespace rv318
