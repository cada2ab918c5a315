// Language files (the string table's loader), in any of the encodings it takes.

#include "FuzzSupport.h"

#include "common/LangTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace rv318;
    static LangTable table;
    table.Lang_Defaults();
    table.Lang_Load_File(fuzz::writeScratch("Fuzz.lng", data, size));
    for (int i = -1; i <= LangTable::Size; ++i) {
        const QString text = table.text(i);
        RV318_FUZZ_CHECK(i >= 0 && i < LangTable::Size ? true : text.isEmpty(), "entry %d outside the table", i);
    }
    return 0;
}
