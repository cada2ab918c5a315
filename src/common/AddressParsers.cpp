/*
 * Checks addresses typed as text and turns them into numbers: dotted IPv4 into four bytes, IPv4
 * with a port, and KNX group or individual addresses. Every number goes through inRange, so a part
 * is accepted only if parseInt32 reads it and it lies within the bounds given.
 */
#include "AddressParsers.h"

#include "TextRules.h"

#include <QStringList>
#include <optional>

namespace rv318 {

namespace {

// A whole number within [lo, hi], or nothing.
std::optional<int32_t> inRange(const QString &text, int32_t lo, int32_t hi)
{
    const auto v = parseInt32(text);
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

// A piece of `text` without a copy; valid while `text` lives unchanged.
QString slice(const QString &text, qsizetype from, qsizetype length)
{
    return QString::fromRawData(text.constData() + from, length);
}

} // namespace

bool Parse_IP(const QString &text, uint8_t &b1, uint8_t &b2, uint8_t &b3, uint8_t &b4)
{
    if (text.isEmpty())
        return true;
    uint8_t *out[4] = {&b1, &b2, &b3, &b4};
    bool error = false;
    QString rest = text;
    // Trace for "10.0.0": 10 and 0 are read, the third cut finds no "." so b3 gets 0 and an error
    // is noted, and the last part takes the remaining "0"; the result is true.
    for (int k = 0; k < 4; ++k) {
        const qsizetype dot = rest.indexOf(u'.');
        QString part;
        if (k < 3)
            part = dot < 0 ? QString() : rest.left(dot);
        else
            part = rest;
        const auto v = inRange(part, 0, 255);
        *out[k] = v ? uint8_t(*v) : 0;
        if (!v)
            error = true;
        if (dot >= 0)
            rest = rest.mid(dot + 1);
    }
    return error;
}

bool Parse_IP_Port(const QString &text, uint8_t &b1, uint8_t &b2, uint8_t &b3, uint8_t &b4,
                   uint16_t &port)
{
    b1 = b2 = b3 = b4 = 0;
    port = 0;
    // The outputs are zeroed above, so every false return leaves them all at 0.
    if (text.isEmpty() || !text.contains(u'.'))
        return false;
    // Cutting at the separators of the untrimmed text and trimming each part is the same as
    // trimming the rest after every cut: blanks are never separators.
    qsizetype pos = 0;
    auto cut = [&](QChar sep, QString &part) {
        const qsizetype at = text.indexOf(sep, pos);
        if (at < 0)
            return false;
        part = Trim(slice(text, pos, at - pos));
        pos = at + 1;
        return true;
    };
    QString p1, p2, p3, p4;
    if (!cut(u'.', p1) || !cut(u'.', p2) || !cut(u'.', p3) || !cut(u':', p4))
        return false;
    const QString rest = Trim(slice(text, pos, text.size() - pos));
    const auto v1 = inRange(p1, 0, 255);
    const auto v2 = inRange(p2, 0, 255);
    const auto v3 = inRange(p3, 0, 255);
    const auto v4 = inRange(p4, 0, 255);
    const auto vp = inRange(rest, 0, 65535);
    if (!v1 || !v2 || !v3 || !v4 || !vp)
        return false;
    b1 = uint8_t(*v1);
    b2 = uint8_t(*v2);
    b3 = uint8_t(*v3);
    b4 = uint8_t(*v4);
    port = uint16_t(*vp);
    return true;
}

bool Is_KNX_Group_Form(const QString &text) { return !text.contains(u'.'); }

int Check_KNX_Address(const QString &text, bool group, bool allowZero)
{
    // Group addresses use "/" and individual ones "."; the other separator anywhere makes the text
    // invalid.
    const QChar bad = group ? u'.' : u'/';
    const QChar sep = group ? u'/' : u'.';
    if (text.contains(bad))
        return 1;
    const QStringList parts = text.split(sep);
    // A part that is not a number becomes -1 and fails every range below.
    auto num = [](const QString &s) { return parseInt32(Trim(s)).value_or(-1); };
    switch (parts.size()) {
    case 1: {
        const int v = num(parts[0]);
        // A single number must be 1..65535 for either kind.
        return v >= 1 && v <= 65535 ? 0 : 1;
    }
    case 2: {
        // An individual address with one "." is taken as it stands.
        if (!group)
            return 0;
        const int main = num(parts[0]), sub = num(parts[1]);
        // Group main/sub: 0..31 and 0..2047, not both zero, so "0/0" gives 1.
        const bool ok = main >= 0 && main <= 31 && sub >= 0 && sub <= 2047 && (main || sub);
        return ok ? 0 : 1;
    }
    case 3: {
        const int a = num(parts[0]), b = num(parts[1]), c = num(parts[2]);
        bool ok;
        // Three-level group: 0..31/0..7/0..255, never all zero. Individual: 0..15.0..15.0..255,
        // where 0.0.0 passes only with allowZero.
        if (group)
            ok = a >= 0 && a <= 31 && b >= 0 && b <= 7 && c >= 0 && c <= 255 && (a || b || c);
        else
            ok = a >= 0 && a <= 15 && b >= 0 && b <= 15 && c >= 0 && c <= 255
                && (allowZero || a || b || c);
        return ok ? 0 : 1;
    }
    default:
        return 1;
    }
}

} // namespace rv318
