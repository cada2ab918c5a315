// The flasher's job check (Ethernet_Update.xml). "@DIR@" in the input stands for this process's
// scratch folder, which holds good images (MASTER/sim318-K205.sim, conf/bin/bank1.bin and
// bank2.bin), so that seeds reach the file checks of each operation.

#include "FuzzSupport.h"

#include "FlasherJob.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    using namespace rv318::fuzz;
    QDir().mkpath(scratchPath("MASTER"));
    QDir().mkpath(scratchPath("conf/bin"));
    writeScratch("MASTER/sim318-K205.sim", QByteArray(4096, '\x5a'));
    writeScratch("conf/bin/bank1.bin", QByteArray(2560, '\0'));
    writeScratch("conf/bin/bank2.bin", QByteArray(2 * 48, '\0'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace rv318;
    QByteArray job(reinterpret_cast<const char *>(data), qsizetype(size));
    job.replace("@DIR@", QByteArray::fromStdString(fuzz::scratchDir()));
    const flasher::JobReport report = flasher::checkJob(fuzz::writeScratch("Ethernet_Update.xml", job));
    RV318_FUZZ_CHECK(report.sound != !report.reason.isEmpty(), "a job both sound and refused, or neither");
    RV318_FUZZ_CHECK(report.sound || report.operations.isEmpty(), "a refused job lists operations");
    return 0;
}
