// Compile_All on the largest project the windows can write: 512 read and 512 write rows, all
// routed, 512 DMX rows, every ParGen.xml key. The project is generated into a temporary folder.
//
// Beside the compile, its floor: the same bytes, already in memory, copied into a buffer and
// parsed in place by pugixml with its default options, which is the least any reader of these
// files does. The ratios of the medians (or of the single runs) are printed after the table.
//
//   bench_compile --write-project=DIR   writes the project (DMX out) into DIR and exits

#include "BenchProject.h"
#include "RatioReporter.h"
#include "common/Globals.h"
#include "common/XmlFile.h"
#include "compiler/Compiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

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

CompilePaths pathsOf(int dmxDirection)
{
    const ProjectFiles f = ProjectFiles::forConfiguration(project(dmxDirection));
    return CompilePaths{f.ParGen_Path, f.BACnet_Master_Access_Path, f.DMX_Default_Values_Path};
}

void BM_Compile_All(benchmark::State &state)
{
    const CompilePaths paths = pathsOf(int(state.range(0)));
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

// The steps of the compile on their own, to show where its time goes. Step 0 loads the access
// file as the compile does, through the compiler's reused buffer, and no further.
void BM_Step(benchmark::State &state)
{
    const CompilePaths paths = pathsOf(1);
    auto compiler = std::make_unique<Compiler>();
    compiler->Compile_All(paths);  // as after the first compile: the buffer has its size
    pugi::xml_document doc;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(compiler->loadProjectFile(paths.BACnet_Master_Access_Path, doc));
            break;
        case 1:
            benchmark::DoNotOptimize(compiler->Load_Comm_Settings(paths.ParGen_Path));
            break;
        case 2:
            compiler->Reset_BACnet_Access();
            benchmark::DoNotOptimize(compiler->Compile_BACnet_Access(paths.BACnet_Master_Access_Path));
            break;
        case 3:
            benchmark::DoNotOptimize(compiler->Load_DMX_Defaults(paths.DMX_Default_Values_Path));
            break;
        }
    }
}
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("step")->Unit(benchmark::kMicrosecond);

// A plain in-place parse of `files`, each copied into `buffer` first.
void plainParse(const std::vector<QByteArray> &files, std::vector<char> &buffer, pugi::xml_document &doc)
{
    for (const QByteArray &bytes : files) {
        if (buffer.size() < size_t(bytes.size()))
            buffer.resize(size_t(bytes.size()));
        std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(doc.load_buffer_inplace(buffer.data(), size_t(bytes.size())));
    }
}

std::vector<QByteArray> readAll(const QStringList &paths)
{
    std::vector<QByteArray> files;
    for (const QString &path : paths) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.push_back(f.readAll());
    }
    return files;
}

// The floor: the files' bytes, read once, copied into a reused buffer and parsed in place with
// pugixml's default options, one document after the other. files:1 is the access file alone,
// files:3 all three files of the compile.
void BM_Plain_Parse(benchmark::State &state)
{
    const CompilePaths paths = pathsOf(1);
    const std::vector<QByteArray> files =
        state.range(0) == 1 ? readAll({paths.BACnet_Master_Access_Path})
                            : readAll({paths.ParGen_Path, paths.BACnet_Master_Access_Path, paths.DMX_Default_Values_Path});
    std::vector<char> buffer;
    pugi::xml_document doc;
    for (auto _ : state)
        plainParse(files, buffer, doc);
}
BENCHMARK(BM_Plain_Parse)->Arg(1)->Arg(3)->ArgName("files")->Unit(benchmark::kMicrosecond);

// Each iteration times A and then B on the thread's CPU clock; the medians of each and of the
// pairwise ratio A/B become counters. Taken in turn, the two see the same machine: this ratio
// stands when other work on the machine moves the plain figures.
template <typename A, typename B> void pairedRatio(benchmark::State &state, A a, B b)
{
    const auto now = [] {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    };
    std::vector<double> ta, tb, ratio;
    for (auto _ : state) {
        const double t0 = now();
        a();
        const double t1 = now();
        b();
        const double t2 = now();
        ta.push_back(t1 - t0);
        tb.push_back(t2 - t1);
        ratio.push_back((t1 - t0) / (t2 - t1));
    }
    const auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["A_us"] = median(ta);
    state.counters["B_us"] = median(tb);
    state.counters["A/B"] = median(ratio);
}

// A = the access file through the compile's loader, B = its plain parse.
void BM_Paired_Loader(benchmark::State &state)
{
    const CompilePaths paths = pathsOf(1);
    auto compiler = std::make_unique<Compiler>();
    compiler->Compile_All(paths);
    const std::vector<QByteArray> files = readAll({paths.BACnet_Master_Access_Path});
    std::vector<char> buffer;
    pugi::xml_document doc, plain;
    pairedRatio(
        state, [&] { benchmark::DoNotOptimize(compiler->loadProjectFile(paths.BACnet_Master_Access_Path, doc)); },
        [&] { plainParse(files, buffer, plain); });
}
BENCHMARK(BM_Paired_Loader)->Unit(benchmark::kMicrosecond);

// A = Compile_All (DMX out), B = the plain parse of its three files.
void BM_Paired_Compile_All(benchmark::State &state)
{
    const CompilePaths paths = pathsOf(1);
    auto compiler = std::make_unique<Compiler>();
    compiler->Compile_All(paths);
    const std::vector<QByteArray> files =
        readAll({paths.ParGen_Path, paths.BACnet_Master_Access_Path, paths.DMX_Default_Values_Path});
    std::vector<char> buffer;
    pugi::xml_document plain;
    pairedRatio(
        state, [&] { benchmark::DoNotOptimize(compiler->Compile_All(paths)); },
        [&] { plainParse(files, buffer, plain); });
}
BENCHMARK(BM_Paired_Compile_All)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-project=", 16) == 0) {
            const QString dir = QString::fromLocal8Bit(argv[i] + 16);
            const ProjectFiles f = ProjectFiles::forConfiguration(dir);
            const bool written = QDir().mkpath(dir) && writeParGen(f.ParGen_Path, 1) &&
                                 writeAccess(f.BACnet_Master_Access_Path) && writeDmx(f.DMX_Default_Values_Path);
            if (!written)
                std::fprintf(stderr, "cannot write the project into %s\n", argv[i] + 16);
            return written ? 0 : 1;
        }
    }
    QTemporaryDir dir;
    if (!dir.isValid() || (projectRoot = &dir, !generate(1) || !generate(0))) {
        std::fprintf(stderr, "cannot generate the benchmark project in a temporary folder\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("access file loader / plain parse", "BM_Step/step:0", "BM_Plain_Parse/files:1");
    reporter.printRatio("Compile_All (DMX out) / plain parse", "BM_Compile_All/dmx_out:1", "BM_Plain_Parse/files:3");
    reporter.printRatio("Compile_All (DMX in) / plain parse", "BM_Compile_All/dmx_in:0", "BM_Plain_Parse/files:3");
    benchmark::Shutdown();
    return 0;
}
