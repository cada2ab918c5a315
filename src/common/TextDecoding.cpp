/*
 * Byte-level decoders that turn file bytes into UTF-16 code units. A byte-order-mark probe tells
 * the caller which decoder to use and how many leading bytes to skip. Each decoder writes into
 * storage sized from the byte count, so output is never reallocated. The UTF-8 and Windows-1252
 * decoders can fill a caller's buffer, while the UTF-16 decoder builds its own string.
 */
#include "TextDecoding.h"


namespace rv318 {

namespace {

// Indexed by byte minus 0x80, so only bytes 0x80 to 0x9F go through it.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

ByteOrderMark byteOrderMark(QByteArrayView bytes, qsizetype *length)
{
    ByteOrderMark mark = ByteOrderMark::None;
    qsizetype n = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        mark = ByteOrderMark::Utf8;
        n = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        mark = ByteOrderMark::Utf16LE;
        n = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        mark = ByteOrderMark::Utf16BE;
        n = 2;
    }
    if (length)
        *length = n;
    return mark;
}

void decodeCp1252(QByteArrayView bytes, char16_t *dst)
{
    // One code unit per byte, so the output length always equals bytes.size().
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
}

QString decodeCp1252(QByteArrayView bytes)
{
    // Qt::Uninitialized skips filling the string, since the loop writes every unit.
    QString out(bytes.size(), Qt::Uninitialized);
    decodeCp1252(bytes, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

char16_t *decodeUtf8(QByteArrayView bytes, char16_t *dst)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p < end) {
        const unsigned b = *p++;
        if (b < 0x80) {
            *dst++ = char16_t(b);
            continue;
        }
        int needed = 0;
        char32_t cp = 0;
        unsigned lower = 0x80, upper = 0xBF;
        // The lead bytes C0, C1 and F5..FF and stray continuation bytes 80..BF match no branch,
        // and each gives one U+FFFD.
        if (b >= 0xC2 && b <= 0xDF) {
            needed = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            needed = 2;
            cp = b & 0x0F;
            lower = b == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
            upper = b == 0xED ? 0x9F : 0xBF;   // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            needed = 3;
            cp = b & 0x07;
            lower = b == 0xF0 ? 0x90 : 0x80;
            upper = b == 0xF4 ? 0x8F : 0xBF;   // nothing above U+10FFFF
        } else {
            *dst++ = u'\uFFFD';
            continue;
        }
        // The continuation bytes; the first one out of range ends the broken part unread.
        for (; needed > 0 && p < end && *p >= lower && *p <= upper; --needed) {
            // Example: E2 82 AC builds 0x2, then 0x82, then 0x20AC. E2 82 41 stops at 41 and gives
            // one U+FFFD, and 41 is then decoded as 'A'.
            cp = (cp << 6) | (*p++ & 0x3F);
            // Only the first continuation byte has the narrowed range; the rest take the full
            // 80..BF.
            lower = 0x80;
            upper = 0xBF;
        }
        // Above U+FFFF the result is a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00. Four bytes thus yield two units, within the one-unit-per-byte
        // bound.
        if (needed > 0) {
            *dst++ = u'\uFFFD';
        } else if (cp > 0xFFFF) {
            *dst++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *dst++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *dst++ = char16_t(cp);
        }
    }
    return dst;
}

QString decodeUtf16(QByteArrayView bytes, ByteOrderMark order)
{
    const bool big = order == ByteOrderMark::Utf16BE;
    const qsizetype units = bytes.size() / 2;
    // The length is exact: a pair writes two units for two, every other unit writes one, and an
    // odd last byte adds one U+FFFD.
    QString out(units + bytes.size() % 2, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    auto unit = [&](qsizetype i) {
        return char16_t(big ? (p[2 * i] << 8) | p[2 * i + 1] : (p[2 * i + 1] << 8) | p[2 * i]);
    };
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        // A high surrogate is kept only with a low surrogate in the next whole unit; either half
        // on its own becomes U+FFFD.
        if (QChar::isHighSurrogate(u) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
            *dst++ = u;
            *dst++ = unit(++i);
        } else {
            *dst++ = QChar::isSurrogate(u) ? u'\uFFFD' : u;
        }
    }
    if (bytes.size() % 2)
        *dst++ = u'\uFFFD';
    return out;
}

} // namespace rv318
