// The three project files through the compile. The first byte picks the file the rest of the
// input becomes (ParGen.xml, BACnet_Master_Access.xml, DMX_Default_Values.xml); the other two
// are the example configuration's. A compile that succeeds must give images the bank reader
// accepts: right sizes, matching checksum, bank 1's record count equal to bank 2's records.

#include "FuzzSupport.h"

#include "compiler/BankInspect.h"
#include "compiler/Compiler.h"

#include <QFile>
#include <memory>

namespace {

using namespace rv318;

const char *const kNames[3] = {"ParGen.xml", "BACnet_Master_Access.xml", "DMX_Default_Values.xml"};
QByteArray examples[3];
std::unique_ptr<Compiler> compiler;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    for (int i = 0; i < 3; ++i) {
        QFile f(QStringLiteral(RV318_EXAMPLE_DIR "/") + QLatin1String(kNames[i]));
        if (f.open(QIODevice::ReadOnly))
            examples[i] = f.readAll();
    }
    compiler = std::make_unique<Compiler>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int fuzzed = data[0] % 3;
    CompilePaths paths;
    QString *path[3] = {&paths.ParGen_Path, &paths.BACnet_Master_Access_Path, &paths.DMX_Default_Values_Path};
    for (int i = 0; i < 3; ++i)
        *path[i] = i == fuzzed ? fuzz::writeScratch(kNames[i], data + 1, size - 1)
                               : fuzz::writeScratch(kNames[i], examples[i]);

    const CompileResult r = compiler->Compile_All(paths);
    if (!r.ok) {
        RV318_FUZZ_CHECK(!r.errorText().isEmpty() && !compiler->hasImages(), "a failed compile kept images");
        return 0;
    }
    const Bank1Decoded bank1 = decodeBank1(compiler->bank1Bytes());
    const Bank2Decoded bank2 = decodeBank2(compiler->bank2Bytes());
    RV318_FUZZ_CHECK(bank1.ok(), "bank 1 refused: %s", qPrintable(bank1.problems.join(u"; ")));
    RV318_FUZZ_CHECK(bank2.ok(), "bank 2 refused: %s", qPrintable(bank2.problems.join(u"; ")));
    const QString mismatch = bankCountMismatch(bank1, bank2);
    RV318_FUZZ_CHECK(mismatch.isEmpty(), "%s", qPrintable(mismatch));
    RV318_FUZZ_CHECK(r.recordCount == bank2.records.size(), "%d records counted, %d in bank 2",
                     r.recordCount, int(bank2.records.size()));
    return 0;
}
