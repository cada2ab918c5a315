#pragma once
// The maker's web addresses: the host lives here and nowhere else.

#include "common/Globals.h"

#include <QUrl>

namespace rv318 {

inline const QString Maker_Web_Host = QStringLiteral("www.tarvik.com");

// Home page with the product code as the referring page.
inline QUrl makerHomeUrl()
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(Maker_Web_Host);
    u.setPath(QStringLiteral("/HOME/default.asp"));
    u.setQuery(QStringLiteral("frompg=") + Product_Code);
    return u;
}

// Download page, at the device's anchor.
inline QUrl makerDownloadUrl()
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(Maker_Web_Host);
    u.setPath(QStringLiteral("/Home/download/download.asp"));
    u.setFragment(QStringLiteral("NX318-K205"));
    return u;
}

} // namespace rv318
