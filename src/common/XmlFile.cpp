#include "XmlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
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

QString damagedFileMessage(const QString &path, const XmlLoad &load)
{
    return QStringLiteral("Error! The file cannot be used and was left unchanged.\n%1").arg(load.describe(path));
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

// An attribute name given twice in one element. Each name is slotted by its first four bytes
// and compared in full only with the earlier names of its slot.
bool hasRepeatedAttribute(const pugi::xml_node &element)
{
    constexpr int Kept = 32;  // names remembered; past them every name is compared one by one
    const char *names[Kept];
    uint8_t slotOf[Kept];
    uint64_t seen = 0;
    int count = 0;
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const char *name = a.name();
        unsigned h = uint8_t(name[0]);
        for (int i = 1; i < 4 && name[i - 1]; ++i)
            h = h * 31u + uint8_t(name[i]);
        const uint8_t slot = uint8_t(h & 63u);
        const uint64_t bit = uint64_t(1) << slot;
        if (count == Kept) {
            for (pugi::xml_attribute b = element.first_attribute(); b != a; b = b.next_attribute())
                if (std::strcmp(b.name(), name) == 0)
                    return true;
            continue;
        }
        if (seen & bit)
            for (int k = 0; k < count; ++k)
                if (slotOf[k] == slot && std::strcmp(names[k], name) == 0)
                    return true;
        seen |= bit;
        names[count] = name;
        slotOf[count] = slot;
        ++count;
    }
    return false;
}

// The first element of `top`'s subtree, in document order, that gives an attribute twice.
pugi::xml_node elementWithRepeatedAttribute(const pugi::xml_node &top)
{
    pugi::xml_node n = top;
    while (n) {
        if (n.type() == pugi::node_element && hasRepeatedAttribute(n))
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
bool followsElementRules(const pugi::xml_document &doc, const char *bytes, size_t size, XmlLoad &result)
{
    const pugi::xml_node root = documentRoot(doc);
    pugi::xml_node bad = root.next_sibling();
    QString reason = QStringLiteral("more than one top-level element");
    if (!bad) {
        bad = elementWithRepeatedAttribute(root);
        reason = QStringLiteral("attribute given twice in <%1>").arg(QString::fromUtf8(bad.name()));
    }
    if (!bad)
        return true;
    result.status = XmlLoad::Malformed;
    result.reason = reason;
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
        if (startsWith(p, end, "<?"))
            close = all.find("?>", at + 2) + 2;
        else if (startsWith(p, end, "<!--"))
            close = all.find("-->", at + 4) + 3;
        else if (startsWith(p, end, "<!DOCTYPE")) {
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
        if (close == std::string_view::npos || close < at || close > size)
            return false;
        p = data + close;
    }
    // After the root: walk back over blanks, comments and processing instructions to its '>'.
    const char *e = end;
    for (;;) {
        while (e != p && isXmlBlank(e[-1]))
            --e;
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

XmlLoad loadXmlFile(const QString &path, pugi::xml_document &doc, std::vector<char> *buffer)
{
    XmlLoad result;
    doc.reset();
    QFileInfo info(path);
    if (!info.exists()) {
        result.status = XmlLoad::Missing;
        return result;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = XmlLoad::Unreadable;
        result.reason = info.isDir() ? QStringLiteral("is a folder, not a file") : file.errorString();
        return result;
    }
    QByteArray owned;
    const char *bytes = nullptr;
    size_t size = 0;
    bool outside = false;  // text outside the root, found before parsing rewrote the bytes
    size_t outsideOffset = 0;
    XmlLoad outsideAt;
    pugi::xml_parse_result parsed;
    if (buffer) {
        buffer->resize(size_t(std::max<qint64>(file.size(), 0)));
        const qint64 got = buffer->empty() ? 0 : file.read(buffer->data(), qint64(buffer->size()));
        if (got < 0) {
            result.status = XmlLoad::Unreadable;
            result.reason = file.errorString();
            return result;
        }
        buffer->resize(size_t(got));
        bytes = buffer->data();
        size = buffer->size();
        outside = hasTextOutsideRoot(bytes, size, outsideOffset);
        if (outside)
            locateOffset(bytes, size, outsideOffset, outsideAt);
        // Parsing in place rewrites the buffer; keep the error position readable by locating
        // it in a copy only when parsing fails (rare).
        parsed = doc.load_buffer_inplace(buffer->data(), size);
        if (!parsed) {
            file.seek(0);
            owned = file.readAll();
            bytes = owned.constData();
            size = size_t(owned.size());
        }
    } else {
        owned = file.readAll();
        bytes = owned.constData();
        size = size_t(owned.size());
        outside = hasTextOutsideRoot(bytes, size, outsideOffset);
        if (outside)
            locateOffset(bytes, size, outsideOffset, outsideAt);
        parsed = doc.load_buffer(bytes, size);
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
        if (!followsElementRules(doc, bytes, size, result))
            doc.reset();
        return result;
    }
    result.status = XmlLoad::Malformed;
    result.reason = QString::fromUtf8(parsed.description());
    locateOffset(bytes, size, size_t(parsed.offset), result);
    doc.reset();
    return result;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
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
        doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.000");
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return writeFileAtomically(path, QByteArray(s.data(), qsizetype(s.size())), error);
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
