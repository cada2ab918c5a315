// Compile_All on the largest project the windows can write: 512 read and 512 write rows, all
// routed, 512 DMX rows, every ParGen.xml key. The project is generated into a temporary folder.

#include "BenchProject.h"
#include "common/Globals.h"
#include "common/XmlFile.h"
#include "compiler/Compiler.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using namespace rv318;
using namespace bench;

QTemporaryDir *projectRoot = nullptr;

// The project folder for a DMX direction (1 OUT: read rows compiled; 0 IN: write rows).
QString project(int dmxDirection)
{
    return projectRoot->filePath(dmxDirection ? QStringLiteral("out") : QStringLiteral("in"));
}

bool generate(int dmxDirection)
{
    const QString dir = project(dmxDirection);
    const ProjectFiles f = ProjectFiles::forConfiguration(dir);
    return QDir().mkpath(dir) && writeParGen(f.ParGen_Path, dmxDirection) &&
           writeAccess(f.BACnet_Master_Access_Path) && writeDmx(f.DMX_Default_Values_Path);
}

void BM_Compile_All(benchmark::State &state)
{
    const ProjectFiles f = ProjectFiles::forConfiguration(project(int(state.range(0))));
    const CompilePaths paths{f.ParGen_Path, f.BACnet_Master_Access_Path, f.DMX_Default_Values_Path};
    auto compiler = std::make_unique<Compiler>();
    const CompileResult first = compiler->Compile_All(paths);
    if (!first.ok || first.recordCount != 512 || first.bank2Length != 512 * 48 || first.bank1Length != 2560) {
        state.SkipWithError("the generated project did not compile to 512 records");
        return;
    }
    for (auto _ : state) {
        CompileResult r = compiler->Compile_All(paths);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(compiler->Bank2_Image.data());
    }
}
BENCHMARK(BM_Compile_All)->Arg(1)->ArgName("dmx_out")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compile_All)->Arg(0)->ArgName("dmx_in")->Unit(benchmark::kMicrosecond);

// The steps of the compile on their own, to show where its time goes.
void BM_Step(benchmark::State &state)
{
    const ProjectFiles f = ProjectFiles::forConfiguration(project(1));
    auto compiler = std::make_unique<Compiler>();
    compiler->Load_Comm_Settings(f.ParGen_Path);
    pugi::xml_document doc;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(loadXmlFile(f.BACnet_Master_Access_Path, doc));
            break;
        case 1:
            benchmark::DoNotOptimize(compiler->Load_Comm_Settings(f.ParGen_Path));
            break;
        case 2:
            compiler->Reset_BACnet_Access();
            benchmark::DoNotOptimize(compiler->Compile_BACnet_Access(f.BACnet_Master_Access_Path));
            break;
        case 3:
            benchmark::DoNotOptimize(compiler->Load_DMX_Defaults(f.DMX_Default_Values_Path));
            break;
        }
    }
}
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("step")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid() || (projectRoot = &dir, !generate(1) || !generate(0))) {
        std::fprintf(stderr, "cannot generate the benchmark project in a temporary folder\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
