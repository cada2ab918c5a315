/*
 * Small text helpers: trimming of characters up to U+0020, strict decimal integer parsing, a
 * one-letter test on raw bytes, and checks and joins for folder names. The parsers take the whole
 * text or give no result, never a partial value, and do no trimming of their own.
 */
#include "TextRules.h"

#include <QDir>
#include <cstring>
#include <limits>

namespace rv318 {

QStringView TrimView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code unit up to 0x20 counts as blank, control characters included; other Unicode
    // spaces stay.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

QString Trim(const QString &text)
{
    const QStringView v = TrimView(text);
    // Nothing to cut: share the text instead of copying it.
    return v.size() == text.size() ? text : v.toString();
}

namespace {

template <typename T> std::optional<T> parseSigned(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // A lone sign or an empty text is not a number.
    if (i == n)
        return std::nullopt;
    // Accumulate towards the negative side so that the minimum value fits.
    T value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const T digit = static_cast<T>(c - u'0');
        // Rejects before multiplying, because value*10 - digit must stay at or above the minimum.
        // Division truncating towards zero rounds that bound up, which is the exact limit for an
        // integer value.
        if (value < (std::numeric_limits<T>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // For int64, "9223372036854775808" reaches the minimum and cannot be negated, so only
        // "-9223372036854775808" keeps that value.
        if (value == std::numeric_limits<T>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace


std::optional<int32_t> parseInt32(QStringView text)
{
    const char16_t *p = text.utf16();
    return detail::parseInt32Units(p, p + text.size());
}

std::optional<int64_t> parseInt64(QStringView text) { return parseSigned<int64_t>(text); }

std::optional<int32_t> parseInt32(const char *s) { return detail::parseInt32Units(s, detail::ZeroEnd{}); }

bool isLetterIgnoringCase(const char *s, char upper)
{
    // Characters up to U+0020 are single bytes in UTF-8, so trimming bytes trims characters.
    while (*s && uint8_t(*s) <= 0x20)
        ++s;
    // upper - 'A' + 'a' gives the lower-case letter, so upper must be an ASCII capital. With 'Y',
    // "  y " is true and "yes" is false.
    if (!*s || (*s != upper && *s != upper - 'A' + 'a'))
        return false;
    ++s;
    while (*s && uint8_t(*s) <= 0x20)
        ++s;
    return !*s;
}

int toIntOr(QStringView text, int fallback)
{
    const auto v = parseInt32(text);
    return v ? *v : fallback;
}

bool isSingleFolderName(const QString &name)
{
    // "." and ".." would name the current or parent folder, not a folder of their own.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/')
            return false;
#ifdef Q_OS_WIN
        if (c == u'\\' || c == u':')
            return false;
#endif
    }
    return true;
}

QString joinPath(const QString &dir, const QString &name)
{
    // An empty dir gives the name alone, with no leading separator.
    if (dir.isEmpty())
        return QDir::toNativeSeparators(name);
    return QDir::toNativeSeparators(dir + u'/' + name);
}

} // namespace rv318
