/*
 * Two parsers of dotted IPv4 text and a range check. Valid_IP splits the text leniently into four
 * trimmed strings to prefill fields. parseDottedIPv4 accepts only strict digit groups and packs
 * them into one 32-bit value, and isDeviceAddress judges that value by its first octet.
 */
#include "IpText.h"

#include "common/TextRules.h"

#include <QStringList>

namespace rv318 {

bool Valid_IP(const QString &IP, QString &ip1, QString &ip2, QString &ip3, QString &ip4)
{
    QString text = Trim(IP);
    if (!text.contains(QLatin1Char('.')))
        return false;
    // The first three parts are cut at each dot; the rest, including any further dots, becomes
    // ip4.
    QString *parts[3] = {&ip1, &ip2, &ip3};
    for (QString *part : parts) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return false;
        *part = Trim(text.left(dot));
        text = Trim(text.mid(dot + 1));
    }
    ip4 = text;
    for (const QString *part : {&ip1, &ip2, &ip3, &ip4}) {
        // The fallback 1000 lies outside 0..255, so a part that yields it is rejected.
        const int value = toIntOr(*part, 1000);
        if (value < 0 || value > 255)
            return false;
    }
    return true;
}

std::optional<uint32_t> parseDottedIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    uint32_t address = 0;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        int value = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (c.unicode() - '0');
        }
        if (value > 255)
            return std::nullopt;
        address = (address << 8) | static_cast<uint32_t>(value);
    }
    return address;
}

bool isDeviceAddress(uint32_t address)
{
    const uint32_t first = address >> 24;
    // First octet 0 is rejected, and so is 224 and above, which covers multicast and
    // 255.255.255.255.
    return first != 0 && first < 224;
}

} // namespace rv318
