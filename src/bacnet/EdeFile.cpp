#include "EdeFile.h"

#include "bacnet/Vocabulary.h"
#include "common/TextDecoding.h"
#include "common/TextRules.h"

#include <cstring>

namespace rv318 {

namespace {

// The file is split into lines and columns as bytes: every byte the split looks at (";", CR,
// LF, "#", blanks up to 0x20) is ASCII, and in UTF-8 and Windows-1252 an ASCII byte is always
// that character. UTF-16 files are turned into UTF-8 first. Only the columns of the objects
// kept are decoded.

struct Span {
    const char *b = nullptr;
    const char *e = nullptr;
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
    uint64_t acc = 0;
    for (; e - b >= 8; b += 8) {
        uint64_t w;
        std::memcpy(&w, b, 8);
        acc |= w;
    }
    for (; b < e; ++b)
        acc |= static_cast<unsigned char>(*b);
    return (acc & 0x8080808080808080ull) == 0;
}

int numberOr(Span s, int fallback)
{
    const auto v = parseInt32(s.b, size_t(s.size()));
    return v ? *v : fallback;
}

bool isLetterY(Span s) { return s.size() == 1 && (*s.b == 'Y' || *s.b == 'y'); }

class ColumnDecoder {
public:
    explicit ColumnDecoder(bool cp1252) : m_cp1252(cp1252) {}

    // Decodes `s` to `dst` (room for s.size() code units: no byte gives more than one) and
    // returns the end of what it wrote.
    char16_t *put(Span s, char16_t *dst)
    {
        if (isAscii(s.b, s.e)) {
            for (const char *p = s.b; p < s.e; ++p)
                *dst++ = char16_t(static_cast<unsigned char>(*p));
            return dst;
        }
        if (m_cp1252) {
            decodeCp1252(QByteArrayView(s.b, s.size()), dst);
            return dst + s.size();
        }
        // Column by column: a broken sequence at the end of one never reaches into the next.
        return decodeUtf8(QByteArrayView(s.b, s.size()), dst);
    }

private:
    bool m_cp1252;
};

class EdeParser {
public:
    EdeParser(EdeLoad &load, bool cp1252) : m_load(load), m_decoder(cp1252) {}

    void parse(const char *begin, const char *end)
    {
        const char *p = begin;
        const char *lf = nullptr;   // the next LF at or after p; `end` when there is none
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
            return;
        }
        if (m_load.dataStart < 0 || k < m_load.dataStart || text.empty())
            return;
        object(text);
    }

    void object(Span line)
    {
        // The first 15 ";" split columns 1..15; column 16 is the rest of the line.
        const char *semi[15];
        int n = 0;
        for (const char *p = line.b; p < line.e && n < 15; ++p)
            if (*p == ';')
                semi[n++] = p;

        Span cols[EDE_Column_Count];
        for (int k = 1; k <= 15; ++k)
            cols[k - 1] = k <= n ? trimmed(k == 1 ? line.b : semi[k - 2] + 1, semi[k - 1]) : Span{line.e, line.e};
        if (n == 15) {
            Span last = trimmed(semi[14] + 1, line.e);
            if (!last.empty() && last.e[-1] == ';')
                --last.e;
            cols[15] = last;
        } else {
            // Fewer than 15 ";": the text after the last one.
            cols[15] = n > 0 ? trimmed(semi[n - 1] + 1, line.e) : line;
        }

        const int type = numberOr(cols[3], -1);
        if (!Is_EDE_Object_Type(type)) {
            ++m_load.droppedLines;
            return;
        }

        TBACnet_Var v;
        v.object_type = type;
        v.device_obj_instance = numberOr(cols[1], -1);
        v.object_instance = numberOr(cols[4], -1);
        v.commandable = cols[9].empty() ? Is_Commandable_Type(type) : isLetterY(cols[9]);
        v.support_COV = isLetterY(cols[10]);
        v.write = v.commandable;

        qsizetype total = 0;
        for (const Span &c : cols)
            total += c.size();
        v.texts = QString(total, Qt::Uninitialized);
        char16_t *const first = reinterpret_cast<char16_t *>(v.texts.data());
        char16_t *dst = first;
        for (int k = 0; k < EDE_Column_Count; ++k) {
            dst = m_decoder.put(cols[k], dst);
            v.ends[size_t(k)] = uint32_t(dst - first);
        }
        if (dst - first < total)
            v.texts.truncate(dst - first);
        m_load.List_EDE_Var.append(std::move(v));
    }

    EdeLoad &m_load;
    ColumnDecoder m_decoder;
    bool m_line7 = false;
};

} // namespace

QStringView TBACnet_Var::column(int k) const
{
    if (k < 1 || k > EDE_Column_Count)
        return {};
    const uint32_t from = k == 1 ? 0 : ends[size_t(k - 2)];
    return QStringView(texts).sliced(from, ends[size_t(k - 1)] - from);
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

EdeLoad parseEde(QByteArrayView bytes)
{
    EdeLoad load;
    load.file.status = ReadStatus::Ok;
    qsizetype bom = 0;
    const ByteOrderMark mark = byteOrderMark(bytes, &bom);
    bytes = bytes.sliced(bom);
    QByteArray utf8;
    bool cp1252 = false;
    switch (mark) {
    case ByteOrderMark::Utf16LE:
    case ByteOrderMark::Utf16BE:
        load.encoding = mark == ByteOrderMark::Utf16LE ? EdeEncoding::Utf16LE : EdeEncoding::Utf16BE;
        utf8 = decodeUtf16(bytes, mark).toUtf8();
        bytes = utf8;
        break;
    case ByteOrderMark::Utf8:
        load.encoding = EdeEncoding::Utf8Bom;
        break;
    case ByteOrderMark::None:
        cp1252 = !isAscii(bytes.begin(), bytes.end()) && !bytes.isValidUtf8();
        load.encoding = cp1252 ? EdeEncoding::Cp1252 : EdeEncoding::Utf8;
        break;
    }
    EdeParser(load, cp1252).parse(bytes.begin(), bytes.end());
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
    return parseEde(bytes);
}

} // namespace rv318
