#pragma once
// Loading and writing the program's XML files: one place for the load outcome, where a
// damaged file breaks, and the atomic write with its trailing version comment.

#include "SafeFile.h"

#include <QString>
#include <optional>
#include <vector>
#include <pugixml.hpp>

namespace rv318 {

struct XmlLoad {
    enum Status { Ok, Missing, Unreadable, Malformed };
    Status status = Missing;
    int line = 0;           // where a malformed file breaks, 1-based
    int column = 0;
    QString reason;         // parser or file-system text, for messages
    bool ok() const { return status == Ok; }
    // "FILE: line L, column C: reason" (or the file-system reason), for messages and the CLI.
    QString describe(const QString &path) const;
};

// The message for a project file that exists but cannot be used: which file, where it breaks,
// and that nothing was written over it, below `headline` (entry Msg_Damaged_File).
QString damagedFileMessage(const QString &path, const XmlLoad &load, const QString &headline);

// Loads `path` with pugixml's default options (no declaration, no comments: the first child
// of the document is the root element). A missing file is not an error for most readers.
// With `buffer`, the file is read into its first bytes and parsed in place: no copy, and a caller
// that loads many files reuses one buffer, which only grows. The document then must not outlive
// the buffer's content.
// Only a regular file of at most `maxBytes` is read; anything else is Unreadable with the reason.
XmlLoad loadXmlFile(const QString &path, pugi::xml_document &doc, std::vector<char> *buffer = nullptr,
                    qint64 maxBytes = Max_Project_File_Size);

// The root as every reader takes it: the document's first node, whatever its name.
inline pugi::xml_node documentRoot(const pugi::xml_document &doc) { return doc.first_child(); }

// Sets `result`'s line and column (1-based) to those of byte `offset` in `bytes`.
void locateOffset(const char *bytes, size_t size, size_t offset, XmlLoad &result);

// The document as UTF-8 bytes, with every carriage return of its texts kept as "&#13;".
QByteArray xmlDocumentBytes(const pugi::xml_document &doc, const char *indent, unsigned flags);

// Writes `doc` raw, without declaration, then the comment "SW_VERSION = 1.000" at document level,
// atomically. On failure returns false and sets `error` to the reason.
// `versionComment` false leaves the comment out (the settings file carries none).
bool saveXmlFile(pugi::xml_document &doc, const QString &path, QString *error = nullptr,
                 bool versionComment = true);


// The text of a leaf element; nullopt when the element is missing or holds child elements
// (such a text "cannot be read" and the reader falls back to its default).
std::optional<QString> leafText(const pugi::xml_node &node);
// Text content of `node` as UTF-16.
QString nodeText(const pugi::xml_node &node);
// Attribute value as UTF-16; `present` tells whether the attribute exists.
QString attrText(const pugi::xml_node &node, const char *name, bool *present = nullptr);
// UTF-8 bytes of a QString for pugixml.
inline std::string toUtf8(const QString &s) { return s.toStdString(); }

} // namespace rv318
