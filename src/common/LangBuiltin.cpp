/*
 * Supplies the built-in English text for each string-table index. A short table lists only the
 * indices that carry text, and any index it does not list gives a single blank, including a
 * negative index or one past the end.
 */
#include "LangTable.h"

#include <array>

namespace rv318 {

namespace {

// Pairs an index with its UTF-16 text. The indices need not be consecutive: 21 jumps to 40.
struct Entry {
    int index;
    const char16_t *text;
};

// Entries that the windows read; every other index holds a single blank.
constexpr Entry kTexts[] = {
    {0, u"Begin"},
    {1, u"Step 1"},
    {2, u"Step 2"},
    {3, u"Step 3"},
    {4, u"Step 4"},
    {5, u"Step 5"},
    {6, u"Step 6"},
    {7, u"Step 7"},
    {8, u"Step 8"},
    {9, u"None Configuration Opened "},
    {10, u"Use Step1 to open or create new configuration"},
    {11, u"Opened Configuration of the Converter : "},
    {12, u"Information"},
    {13, u"Options"},
    {14, u"Close Configurator"},
    {15, u"New Configuration"},
    {16, u"Open Configuration"},
    {17, u"Update Device"},
    {18, u"Error! Project not Valid"},
    {19, u"New Version Available. Click Here for more Details"},
    {20, u"Set Communication"},
    {21, u"Set BACnet Access"},
    {40, u"Error with banks created!"},
    {44, u"Error with banks created!"},
    {45, u"DMX Default Value"},
};

} // namespace

QString builtinLangText(int index)
{
    // A linear scan in which the first matching entry wins. Lang_Defaults calls this once per
    // index, all 2900 of them, and then keeps the built list.
    for (const Entry &e : kTexts)
        if (e.index == index)
            return QString::fromUtf16(e.text);
    // A blank rather than an empty text, so index 22 and index -1 each give one space.
    return QStringLiteral(" ");
}

} // namespace rv318
