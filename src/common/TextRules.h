#pragma once
// The text and number rules every reader, check and image writer shares.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace rv318 {

namespace detail {
// The end of a zero-terminated run of code units, for readers that have no length at hand.
struct ZeroEnd {
    template <typename Unit> friend bool operator==(const Unit *p, ZeroEnd) { return *p == Unit(0); }
};

// The 32-bit rule over any run of code units [p, end): a 64-bit accumulator needs no division
// per digit. `end` is a pointer or ZeroEnd.
template <typename Unit, typename End> std::optional<int32_t> parseInt32Units(const Unit *p, End end)
{
    bool negative = false;
    if (p != end && (*p == Unit('+') || *p == Unit('-'))) {
        negative = *p == Unit('-');
        ++p;
    }
    if (p == end)
        return std::nullopt;
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + 1;
    uint64_t value = 0;
    for (; p != end; ++p) {
        if (*p < Unit('0') || *p > Unit('9'))
            return std::nullopt;
        value = value * 10 + uint64_t(*p - Unit('0'));
        if (value > limit)
            return std::nullopt;
    }
    if (!negative && value == limit)
        return std::nullopt;
    return negative ? int32_t(-int64_t(value)) : int32_t(value);
}
} // namespace detail

// Removes every character up to U+0020 at both ends (not QString::trimmed(), which also
// strips other Unicode spaces).
QString Trim(const QString &text);
// The same without a copy: a view into `text`.
QStringView TrimView(QStringView text);
// The same on UTF-8 bytes: the characters up to U+0020 are single bytes there.
inline std::string_view TrimBytes(std::string_view utf8)
{
    while (!utf8.empty() && uint8_t(utf8.front()) <= 0x20)
        utf8.remove_prefix(1);
    while (!utf8.empty() && uint8_t(utf8.back()) <= 0x20)
        utf8.remove_suffix(1);
    return utf8;
}

// An optional sign and one or more ASCII digits, nothing else, within signed 32 bits.
std::optional<int32_t> parseInt32(QStringView text);
// The same rule within signed 64 bits.
std::optional<int64_t> parseInt64(QStringView text);

// The same rule on UTF-8 bytes: digits are ASCII, so any other byte makes it "not an integer".
std::optional<int32_t> parseInt32(const char *utf8);
// The same on `length` UTF-8 bytes that need not end with a zero (inline: readers of large
// files call it for every number).
std::optional<int32_t> parseInt32(const char *utf8, size_t length);
// True when the UTF-8 text, trimmed, is the one ASCII letter `upper` in either case.
bool isLetterIgnoringCase(const char *utf8, char upper);

// The decimal value, or `fallback` when the text is not an integer.
int toIntOr(QStringView text, int fallback);
// Window checks: anything that is not an integer reads as -1 so that it fails every range.
inline int toIntOrMinusOne(QStringView text) { return toIntOr(text, -1); }

// The low 8 bits of a UTF-16 code unit: how texts go into image bytes.
inline uint8_t lowByte(QChar c) { return static_cast<uint8_t>(c.unicode() & 0xFF); }

// True when `name` names one file or folder directly inside a folder: not empty, no path
// separator ("/", and "\" or ":" on Windows), not "." or "..", and no control character (a
// carriage return or a tab does not survive the settings and job files that store names).
// Names typed and names read from files obey it alike.
bool isSingleFolderName(const QString &name);

// Joins a folder and a name with the platform's native separator.
QString joinPath(const QString &dir, const QString &name);

inline std::optional<int32_t> parseInt32(const char *utf8, size_t length)
{
    return detail::parseInt32Units(utf8, utf8 + length);
}

} // namespace rv318
