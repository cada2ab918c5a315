#include "XmlFile.h"

#include "Version.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

namespace rv318 {

QString XmlLoad::describe(const QString &path) const
{
    const QString name = QDir::toNativeSeparators(path);
    switch (status) {
    case Ok:
        return name;
    case Missing:
        return QStringLiteral("%1: file not found").arg(name);
    case Unreadable:
        return QStringLiteral("%1: %2").arg(name, reason);
    case Malformed:
        return QStringLiteral("%1: not well-formed XML at line %2, column %3: %4")
            .arg(name)
            .arg(line)
            .arg(column)
            .arg(reason);
    }
    return name;
}

QString damagedFileMessage(const QString &path, const XmlLoad &load, const QString &headline)
{
    return headline + u'\n' + load.describe(path);
}

void locateOffset(const char *bytes, size_t size, size_t offset, XmlLoad &result)
{
    offset = std::min(offset, size);
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    result.line = line;
    result.column = int(offset - lineStart) + 1;
}


namespace {

// Finds an attribute name given twice in one element, in time linear in the number of
// attributes. Up to 32 attributes, a name is hashed by its length and its first and last bytes,
// which tells apart the names of a project file's rows at the cost of one strlen, and compared in
// full only when those agree; the slots carry the number of the element that filled them, so the
// small table is never cleared between elements. More attributes than that, which only a
// hand-made file has, hash whole names into a table twice their count, so that names alike in
// those three respects cannot make the check quadratic.
class RepeatedAttributeCheck {
public:
    bool repeats(const pugi::xml_node &element)
    {
        const pugi::xml_attribute first = element.first_attribute();
        if (!first)
            return false;
        const std::optional<bool> found = repeatsAmongFew(first);
        return found ? *found : repeatsAmongMany(first);
    }

private:
    static constexpr size_t Few_Bits = 6;  // 64 slots for up to 32 attributes

    struct Slot {
        const char *name;
        uint32_t length;
        uint32_t element;
    };

    static size_t slotOf(uint32_t key, size_t bits) { return (key * 2654435769u) >> (32 - bits); }

    // Nullopt when the element has more than 32 attributes.
    std::optional<bool> repeatsAmongFew(const pugi::xml_attribute &first)
    {
        constexpr size_t size = size_t(1) << Few_Bits;
        constexpr size_t mask = size - 1;
        if (++element_ == 0) {
            few_.fill(Slot{nullptr, 0, 0});
            element_ = 1;
        }
        size_t count = 0;
        for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
            if (++count > size / 2)
                return std::nullopt;
            const char *name = a.name();
            const uint32_t length = uint32_t(std::strlen(name));
            const uint32_t key = length == 0 ? 0
                                             : length << 16 ^ uint32_t(uint8_t(name[0])) << 8 ^
                                                   uint8_t(name[length - 1]);
            for (size_t i = slotOf(key, Few_Bits);; i = (i + 1) & mask) {
                Slot &slot = few_[i];
                if (slot.element != element_) {
                    slot = Slot{name, length, element_};
                    break;
                }
                if (slot.length == length && std::memcmp(slot.name, name, length) == 0)
                    return true;
            }
        }
        return false;
    }

    bool repeatsAmongMany(const pugi::xml_attribute &first)
    {
        size_t count = 0;
        for (pugi::xml_attribute a = first; a; a = a.next_attribute())
            ++count;
        size_t bits = Few_Bits;
        while ((size_t(1) << bits) < count * 2)
            ++bits;
        const size_t mask = (size_t(1) << bits) - 1;
        many_.assign(size_t(1) << bits, nullptr);
        for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
            const char *name = a.name();
            uint32_t h = 2166136261u;
            for (const char *c = name; *c; ++c)
                h = (h ^ uint8_t(*c)) * 16777619u;
            for (size_t i = slotOf(h, bits);; i = (i + 1) & mask) {
                if (!many_[i]) {
                    many_[i] = name;
                    break;
                }
                if (std::strcmp(many_[i], name) == 0)
                    return true;
            }
        }
        return false;
    }

    std::array<Slot, size_t(1) << Few_Bits> few_{};
    uint32_t element_ = 0;
    std::vector<const char *> many_;
};

// pugixml's default parse, and a note of any attribute name given twice in an element, made
// while the names are read (see followsElementRules).
constexpr unsigned int Parse_Options = pugi::parse_default | pugi::parse_note_repeated_attributes;

// The first element of `top`'s subtree, in document order, that gives an attribute twice.
pugi::xml_node elementWithRepeatedAttribute(const pugi::xml_node &top)
{
    RepeatedAttributeCheck check;
    pugi::xml_node n = top;
    while (n) {
        if (n.type() == pugi::node_element && check.repeats(n))
            return n;
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        while (n && n != top && !n.next_sibling())
            n = n.parent();
        if (!n || n == top)
            break;
        n = n.next_sibling();
    }
    return {};
}

// pugixml takes two kinds of document that are not well-formed XML and that a hand edit easily
// makes: a second top-level element and an attribute given twice. False, with `result` set.
bool followsElementRules(const pugi::xml_document &doc, const pugi::xml_parse_result &parsed, const char *bytes,
                         size_t size, XmlLoad &result)
{
    const pugi::xml_node root = documentRoot(doc);
    pugi::xml_node bad = root.next_sibling();
    const bool secondRoot = bool(bad);
    // The parser notes a repeated name while it reads an element's attributes; the walk over
    // the tree names the element, and looks at elements with more attributes than the parser's
    // table holds.
    if (!secondRoot && (parsed.attribute_repeated || parsed.attributes_unchecked))
        bad = elementWithRepeatedAttribute(root);
    if (!bad)
        return true;
    result.status = XmlLoad::Malformed;
    result.reason = secondRoot ? QStringLiteral("more than one top-level element")
                               : QStringLiteral("attribute given twice in <%1>").arg(QString::fromUtf8(bad.name()));
    // The node's offset is that of its name; the place reported is its '<'.
    const ptrdiff_t offset = bad.offset_debug();
    if (offset >= 1)
        locateOffset(bytes, size, size_t(offset - 1), result);
    return false;
}

bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWith(const char *p, const char *end, std::string_view s)
{
    return size_t(end - p) >= s.size() && std::string_view(p, s.size()) == s;
}

// Text outside the root element, which pugixml drops although the document is then not
// well-formed: only declarations, comments, processing instructions, a document type and blanks
// may stand there. Checked on the raw bytes before parsing (parsing in place rewrites them);
// files in UTF-16 or UTF-32 are left to the parser. True, with `offset` set, when there is some.
bool hasTextOutsideRoot(const char *data, size_t size, size_t &offset)
{
    if (size >= 2 && (data[0] == '\0' || data[1] == '\0' || uint8_t(data[0]) >= 0xFE))
        return false;
    const char *p = data;
    const char *end = data + size;
    const std::string_view all(data, size);
    if (startsWith(p, end, "\xEF\xBB\xBF"))
        p += 3;
    // Before the root. Anything unfinished is left to the parser, which reports it.
    for (;;) {
        while (p != end && isXmlBlank(*p))
            ++p;
        if (p == end)
            return false;
        const size_t at = size_t(p - data);
        size_t close = std::string_view::npos;
        if (startsWith(p, end, "<?")) {
            const size_t found = all.find("?>", at + 2);
            if (found != std::string_view::npos)
                close = found + 2;
        } else if (startsWith(p, end, "<!--")) {
            const size_t found = all.find("-->", at + 4);
            if (found != std::string_view::npos)
                close = found + 3;
        } else if (startsWith(p, end, "<!DOCTYPE")) {
            int depth = 0;
            char quote = 0;
            for (size_t i = at + 9; i < size; ++i) {
                const char c = data[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    close = i + 1;
                    break;
                }
            }
        } else if (*p == '<') {
            break;
        } else {
            offset = at;
            return true;
        }
        // Unfinished: the parser reports it. Each step moves forward, so the walk always ends.
        if (close == std::string_view::npos || close <= at || close > size)
            return false;
        p = data + close;
    }
    // After the root: walk back over blanks, comments and processing instructions to its '>'.
    const char *e = end;
    for (;;) {
        while (e != p && isXmlBlank(e[-1]))
            --e;
        if (e == p)
            return false;
        const std::string_view head(p, size_t(e - p));
        size_t open = std::string_view::npos;
        if (head.ends_with("-->"))
            open = head.rfind("<!--", head.size() - 3);
        else if (head.ends_with("?>"))
            open = head.rfind("<?", head.size() - 2);
        else if (head.ends_with('>'))
            return false;
        else {
            // The text runs back to the '>' that closes the root or a node after it.
            const size_t gt = head.rfind('>');
            size_t start = gt == std::string_view::npos ? 0 : gt + 1;
            while (start < head.size() && isXmlBlank(head[start]))
                ++start;
            offset = size_t(p - data) + start;
            return true;
        }
        if (open == std::string_view::npos)
            return false;
        e = p + open;
    }
}

} // namespace

XmlLoad loadXmlFile(const QString &path, pugi::xml_document &doc, std::vector<char> *buffer, qint64 maxBytes)
{
    XmlLoad result;
    doc.reset();
    const auto failed = [&](const FileRead &read) {
        result.status = read.status == ReadStatus::Missing ? XmlLoad::Missing : XmlLoad::Unreadable;
        result.reason = read.reason;
        return result;
    };
    QByteArray owned;
    const char *bytes = nullptr;
    size_t size = 0;
    bool outside = false;  // text outside the root, found before parsing rewrote the bytes
    size_t outsideOffset = 0;
    XmlLoad outsideAt;
    pugi::xml_parse_result parsed;
    if (buffer) {
        const FileRead read = readRegularFileInto(path, maxBytes, *buffer, size);
        if (!read.ok())
            return failed(read);
        bytes = buffer->data();
        outside = hasTextOutsideRoot(bytes, size, outsideOffset);
        if (outside)
            locateOffset(bytes, size, outsideOffset, outsideAt);
        // Parsing in place rewrites the buffer; keep the error position readable by locating
        // it in a second read only when parsing fails (rare).
        parsed = doc.load_buffer_inplace(buffer->data(), size, Parse_Options);
        if (!parsed) {
            if (!readRegularFile(path, maxBytes, owned).ok())
                owned.clear();
            bytes = owned.constData();
            size = size_t(owned.size());
        }
    } else {
        const FileRead read = readRegularFile(path, maxBytes, owned);
        if (!read.ok())
            return failed(read);
        bytes = owned.constData();
        size = size_t(owned.size());
        outside = hasTextOutsideRoot(bytes, size, outsideOffset);
        if (outside)
            locateOffset(bytes, size, outsideOffset, outsideAt);
        parsed = doc.load_buffer(bytes, size, Parse_Options);
    }
    if (parsed && outside) {
        result.status = XmlLoad::Malformed;
        result.reason = QStringLiteral("text outside the root element");
        result.line = outsideAt.line;
        result.column = outsideAt.column;
        doc.reset();
        return result;
    }
    if (parsed) {
        result.status = XmlLoad::Ok;
        if (!followsElementRules(doc, parsed, bytes, size, result))
            doc.reset();
        return result;
    }
    result.status = XmlLoad::Malformed;
    result.reason = QString::fromUtf8(parsed.description());
    locateOffset(bytes, size, size_t(parsed.offset), result);
    doc.reset();
    return result;
}

QByteArray xmlDocumentBytes(const pugi::xml_document &doc, const char *indent, unsigned flags)
{
    std::ostringstream out;
    doc.save(out, indent, flags, pugi::encoding_utf8);
    QByteArray bytes = QByteArray::fromStdString(out.str());
    // The writer escapes a carriage return in attributes but not in element text, where a reader
    // would take it back as a line feed. Its own line ends are LF, so every CR here is data.
    bytes.replace('\r', "&#13;");
    return bytes;
}

bool saveXmlFile(pugi::xml_document &doc, const QString &path, QString *error, bool versionComment)
{
    // The version comment follows the root; drop an earlier one so saving twice never stacks them.
    for (pugi::xml_node n = doc.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (n.type() == pugi::node_comment)
            doc.remove_child(n);
        n = next;
    }
    if (versionComment)
        doc.append_child(pugi::node_comment).set_value(("SW_VERSION = " + Software_Version).toUtf8().constData());
    return writeFileAtomically(path, xmlDocumentBytes(doc, "", pugi::format_raw | pugi::format_no_declaration), error);
}

std::optional<QString> leafText(const pugi::xml_node &node)
{
    if (!node || node.type() != pugi::node_element)
        return std::nullopt;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return std::nullopt;
    return nodeText(node);
}

QString nodeText(const pugi::xml_node &node)
{
    // All character data of the element, as a DOM reader concatenates it.
    std::string text;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString attrText(const pugi::xml_node &node, const char *name, bool *present)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (present)
        *present = bool(a);
    return QString::fromUtf8(a.value());
}

} // namespace rv318
