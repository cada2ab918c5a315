// Bank images as `rv318 inspect` reads them: the input decoded as bank 1 and as bank 2, and, cut
// where bank 1 ends, as a pair whose record counts are compared, from bytes and from the two
// files. Every report is rendered.

#include "FuzzSupport.h"

#include "compiler/BankFiles.h"
#include "compiler/BankInspect.h"

#include <QJsonDocument>

namespace {

using namespace rv318;

void render(const Bank1Decoded &b1, const Bank2Decoded &b2)
{
    const QStringList lines = bank1Report(b1) + bank2Report(b2);
    const QByteArray json = QJsonDocument(bank1Json(b1)).toJson() + QJsonDocument(bank2Json(b2)).toJson();
    for (const Bank2Record &r : b2.records)
        (void)bank2RecordLine(r);
    (void)bankCountMismatch(b1, b2);
    RV318_FUZZ_CHECK(!lines.isEmpty() && !json.isEmpty(), "an empty report");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    render(decodeBank1(all), decodeBank2(all));
    const qsizetype cut = qMin<qsizetype>(all.size(), layout::Bank1_Size);
    const Bank1Decoded b1 = decodeBank1(all.left(cut));
    const Bank2Decoded b2 = decodeBank2(all.mid(cut));
    render(b1, b2);

    const QString problem = bankPairProblem(fuzz::writeScratch("bank1.bin", all.left(cut)),
                                            fuzz::writeScratch("bank2.bin", all.mid(cut)));
    const QString mismatch = bankCountMismatch(b1, b2);
    RV318_FUZZ_CHECK(problem == mismatch, "the pair read from files: \"%s\", from bytes: \"%s\"",
                     qPrintable(problem), qPrintable(mismatch));
    return 0;
}
