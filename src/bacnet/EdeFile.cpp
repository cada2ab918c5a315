#include "EdeFile.h"

#include "bacnet/Vocabulary.h"
#include "common/TextDecoding.h"
#include "common/TextRules.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv318 {

namespace {

// The file is split into lines and columns as bytes: every byte the split looks at (";", CR,
// LF, "#", blanks up to 0x20) is ASCII, and in UTF-8 and Windows-1252 an ASCII byte is always
// that character. UTF-16 files are turned into UTF-8 first. The lines of the objects kept are
// moved to the front of the file's buffer, which the objects share; a column is split off and
// decoded only when its text is asked for.

struct Span {
    const char *b;
    const char *e;
    qsizetype size() const { return e - b; }
    bool empty() const { return b == e; }
};

inline bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

Span trimmed(const char *b, const char *e)
{
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    return {b, e};
}

// "#" and, after blanks, "mandatory" (case-sensitive): the line before the column titles.
bool isMandatoryLine(Span line)
{
    if (line.empty() || *line.b != '#')
        return false;
    const Span rest = trimmed(line.b + 1, line.e);
    return rest.size() >= 9 && std::memcmp(rest.b, "mandatory", 9) == 0;
}

bool isAscii(const char *b, const char *e)
{
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; e - b >= 16; b += 16)
        acc = _mm_or_si128(acc, _mm_loadu_si128(reinterpret_cast<const __m128i *>(b)));
    if (_mm_movemask_epi8(acc) != 0)
        return false;
#endif
    unsigned char rest = 0;
    for (; b < e; ++b)
        rest |= static_cast<unsigned char>(*b);
    return rest < 0x80;
}

// The positions of the first `max` ";" in [b, e), in order; returns how many were found.
int findSemicolons(const char *b, const char *e, const char **found, int max)
{
    int n = 0;
    const char *p = b;
#if defined(__SSE2__)
    const __m128i semicolon = _mm_set1_epi8(';');
    for (; e - p >= 16 && n < max; p += 16) {
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), semicolon)));
        for (; mask != 0 && n < max; mask &= mask - 1)
            found[n++] = p + std::countr_zero(mask);
    }
#endif
    for (; p < e && n < max; ++p)
        if (*p == ';')
            found[n++] = p;
    return n;
}

// Column k (1..16) of a trimmed line. Columns 1..15 lie between the (k-1)-th and the k-th ";"
// (column 1 before the first), trimmed; a column with no ";" after it is empty. Column 16 is the
// text after the 15th ";", trimmed, without one trailing ";"; with fewer than 15 ";", the text
// after the last one.
Span columnOf(Span line, int k)
{
    const char *semi[15];
    const int n = findSemicolons(line.b, line.e, semi, k < 16 ? k : 15);
    if (k < 16) {
        if (n < k)
            return {line.e, line.e};
        return trimmed(k == 1 ? line.b : semi[k - 2] + 1, semi[k - 1]);
    }
    if (n < 15)
        return n > 0 ? trimmed(semi[n - 1] + 1, line.e) : line;
    Span last = trimmed(semi[14] + 1, line.e);
    if (!last.empty() && last.e[-1] == ';')
        --last.e;
    return last;
}

int numberOr(Span s, int fallback)
{
    const auto v = parseInt32(s.b, size_t(s.size()));
    return v ? *v : fallback;
}

bool isLetterY(Span s) { return s.size() == 1 && (*s.b == 'Y' || *s.b == 'y'); }

class EdeParser {
public:
    // `text` is the file's buffer, UTF-8 or Windows-1252, owned and not shared.
    EdeParser(EdeLoad &load, QByteArray &text, bool cp1252) : m_load(load), m_text(text), m_cp1252(cp1252) {}

    void parse()
    {
        m_front = m_text.data();   // detached first: the kept lines move to the front
        const char *const begin = m_front;
        const char *const end = begin + m_text.size();
        const char *p = begin;
        const char *lf = nullptr;  // the next LF at or after p; `end` when there is none
        int k = 0;
        while (p < end) {
            if (lf == nullptr || lf < p) {
                lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
                if (!lf)
                    lf = end;
            }
            // CR LF, LF and CR each end a line.
            const char *lineEnd = lf;
            const char *next = lf < end ? lf + 1 : end;
            if (const void *cr = std::memchr(p, '\r', size_t(lf - p))) {
                lineEnd = static_cast<const char *>(cr);
                next = lineEnd + 1 < end && lineEnd[1] == '\n' ? lineEnd + 2 : lineEnd + 1;
            }
            line(k, trimmed(p, lineEnd));
            ++k;
            p = next;
        }
        m_load.lineCount = k;
        if (k < 7) {
            m_load.List_EDE_Var.clear();
            m_load.dataStart = -1;
            m_load.droppedLines = 0;
        }
        finish();
    }

private:
    void line(int k, Span text)
    {
        if (!m_line7 && isMandatoryLine(text)) {
            // Line 7 settles it; otherwise the last such line does.
            m_line7 = k == 6;
            m_load.dataStart = m_line7 ? 8 : k + 2;
            m_load.List_EDE_Var.clear();
            m_load.droppedLines = 0;
            m_used = 0;
            return;
        }
        if (m_load.dataStart < 0 || k < m_load.dataStart || text.empty())
            return;
        object(text);
    }

    void object(Span line)
    {
        // Columns 1..11 are read here; the texts when asked for.
        const char *semi[11];
        const int n = findSemicolons(line.b, line.e, semi, 11);
        const auto col = [&](int k) {
            return k <= n ? trimmed(k == 1 ? line.b : semi[k - 2] + 1, semi[k - 1]) : Span{line.e, line.e};
        };
        const int type = n >= 4 ? numberOr(col(4), -1) : -1;
        if (!Is_EDE_Object_Type(type)) {
            ++m_load.droppedLines;
            return;
        }
        TBACnet_Var &v = m_load.List_EDE_Var.emplaceBack();
        v.object_type = type;
        v.device_obj_instance = numberOr(col(2), -1);
        v.object_instance = numberOr(col(5), -1);
        const Span settable = col(10);
        v.commandable = settable.empty() ? Is_Commandable_Type(type) : isLetterY(settable);
        v.support_COV = isLetterY(col(11));
        v.write = v.commandable;
        v.cp1252 = m_cp1252;

        // The line moves to the front; it never overtakes what is still to be read.
        std::memmove(m_front + m_used, line.b, size_t(line.size()));
        v.begin = uint32_t(m_used);
        m_used += line.size();
        v.end = uint32_t(m_used);
    }

    // Every object shares the buffer, cut to the lines kept.
    void finish()
    {
        if (m_load.List_EDE_Var.isEmpty())
            m_used = 0;
        m_text.resize(m_used);
        m_text.squeeze();
        for (TBACnet_Var &v : m_load.List_EDE_Var)
            v.bytes = m_text;
    }

    EdeLoad &m_load;
    QByteArray &m_text;
    bool m_cp1252;
    char *m_front = nullptr;
    qsizetype m_used = 0;
    bool m_line7 = false;
};

} // namespace

QString TBACnet_Var::column(int k) const
{
    if (k < 1 || k > EDE_Column_Count || end > uint32_t(bytes.size()) || begin > end)
        return {};
    const char *const line = bytes.constData();
    const Span c = columnOf({line + begin, line + end}, k);
    const QByteArrayView text(c.b, c.size());
    if (cp1252)
        return decodeCp1252(text);
    QString out(text.size(), Qt::Uninitialized);
    char16_t *const first = reinterpret_cast<char16_t *>(out.data());
    out.truncate(decodeUtf8(text, first) - first);
    return out;
}

bool Is_Commandable_Type(int object_type)
{
    switch (object_type) {
    case 1: case 2: case 4: case 5: case 14: case 19: case 30: case 45: case 46: case 48: case 54:
        return true;
    default:
        return false;
    }
}

const char *edeEncodingName(EdeEncoding encoding)
{
    switch (encoding) {
    case EdeEncoding::Utf8: return "UTF-8";
    case EdeEncoding::Utf8Bom: return "UTF-8 with byte-order mark";
    case EdeEncoding::Utf16LE: return "UTF-16 LE";
    case EdeEncoding::Utf16BE: return "UTF-16 BE";
    case EdeEncoding::Cp1252: return "Windows-1252";
    }
    return "";
}

EdeLoad parseEde(QByteArray bytes)
{
    EdeLoad load;
    load.file.status = ReadStatus::Ok;
    qsizetype bom = 0;
    const ByteOrderMark mark = byteOrderMark(bytes, &bom);
    bool cp1252 = false;
    switch (mark) {
    case ByteOrderMark::Utf16LE:
    case ByteOrderMark::Utf16BE:
        load.encoding = mark == ByteOrderMark::Utf16LE ? EdeEncoding::Utf16LE : EdeEncoding::Utf16BE;
        bytes = decodeUtf16(QByteArrayView(bytes).sliced(bom), mark).toUtf8();
        break;
    case ByteOrderMark::Utf8:
        load.encoding = EdeEncoding::Utf8Bom;
        bytes.remove(0, bom);
        break;
    case ByteOrderMark::None:
        cp1252 = !isAscii(bytes.cbegin(), bytes.cend()) && !QByteArrayView(bytes).isValidUtf8();
        load.encoding = cp1252 ? EdeEncoding::Cp1252 : EdeEncoding::Utf8;
        break;
    }
    if (bytes.size() > qsizetype(UINT32_MAX))
        bytes.truncate(qsizetype(UINT32_MAX));
    EdeParser(load, bytes, cp1252).parse();
    return load;
}

EdeLoad Load_EDE_File(const QString &path)
{
    QByteArray bytes;
    const FileRead read = readRegularFile(path, Max_EDE_File_Size, bytes);
    if (!read.ok()) {
        EdeLoad load;
        load.file = read;
        return load;
    }
    return parseEde(std::move(bytes));
}

} // namespace rv318
