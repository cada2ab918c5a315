// Load_EDE_File on the EDE file of a very large controller: 100,000 object lines (about 12 MB,
// CR LF, UTF-8 without a byte-order mark), objects of all 16 kept types and one device object in
// 50 that is dropped. The file is generated into a temporary folder.
//
//   bench_ede --write-ede=FILE   writes the same file and exits (to time other readers on it)

#include "bacnet/EdeFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

using namespace rv318;

constexpr int ObjectLines = 100000;
constexpr int Kept[16] = {0, 1, 2, 3, 4, 5, 13, 14, 19, 21, 22, 23, 39, 45, 46, 48};

QByteArray generate()
{
    QByteArray file;
    file.reserve(ObjectLines * 128);
    file += "# Proposal_Engineering-Data-Exchange - B.I.G.-EU;;;;;;;;;;;;;;;\r\n"
            "PROJECT_NAME;Benchmark;;;;;;;;;;;;;;\r\n"
            "VERSION_OF_REFERENCEFILE;1;;;;;;;;;;;;;;\r\n"
            "TIMESTAMP_OF_LAST_CHANGE;1. Jan 24;;;;;;;;;;;;;;\r\n"
            "AUTHOR_OF_LAST_CHANGE;bench;;;;;;;;;;;;;;\r\n"
            "VERSION_OF_LAYOUT;2.2;;;;;;;;;;;;;;\r\n"
            "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;optional;"
            "optional;optional;optional;optional;optional;optional\r\n"
            "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
            "present-value-default;min-present-value;max-present-value;settable;supports COV;hi-limit;low-limit;"
            "state-text-reference;unit-code;vendor-specific-address\r\n";
    char line[256];
    for (int i = 0; i < ObjectLines; ++i) {
        const int building = i / 1000, room = (i / 10) % 100;
        const int type = i % 50 == 49 ? 8 : Kept[i % 16];
        const int n = std::snprintf(line, sizeof line,
                                    "Building%02dRoom%02dPoint%05d;%d;RoomPoint%05d;%d;%d;Room %02d point %d of "
                                    "building %02d;20;0;100;%s;Y;26;17;;62;T1.%d.%d\r\n",
                                    building, room, i, 1000 + building, i, type, i, room, i % 10, building,
                                    i % 3 ? "N" : "", building, i);
        file.append(line, n);
    }
    return file;
}

QString edePath;

void BM_Load_EDE_File(benchmark::State &state)
{
    size_t objects = 0;
    for (auto _ : state) {
        EdeLoad load = Load_EDE_File(edePath);
        objects = size_t(load.List_EDE_Var.size());
        benchmark::DoNotOptimize(load.List_EDE_Var.data());
    }
    state.counters["objects"] = double(objects);
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(edePath).size());
}
BENCHMARK(BM_Load_EDE_File)->Unit(benchmark::kMillisecond);

// The parse alone, on bytes already in memory (copied first, as the parse works in the buffer it
// is given); and what the kept objects hold.
void BM_parseEde(benchmark::State &state)
{
    QFile f(edePath);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the generated file");
        return;
    }
    const QByteArray bytes = f.readAll();
    double keptBytes = 0;
    for (auto _ : state) {
        EdeLoad load = parseEde(bytes);
        state.PauseTiming();
        // The objects and the one buffer of texts they share.
        keptBytes = double(load.List_EDE_Var.size()) * sizeof(TBACnet_Var);
        if (!load.List_EDE_Var.isEmpty())
            keptBytes += double(load.List_EDE_Var.first().bytes.capacity());
        state.ResumeTiming();
        benchmark::DoNotOptimize(load.List_EDE_Var.data());
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    state.counters["kept_MB"] = keptBytes / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_parseEde)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const QByteArray file = generate();
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-ede=", 12) == 0) {
            QFile out(QString::fromLocal8Bit(argv[i] + 12));
            return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() ? 0 : 1;
        }
    }
    QTemporaryDir dir;
    edePath = dir.filePath(QStringLiteral("large.csv"));
    QFile out(edePath);
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
        std::fprintf(stderr, "cannot write the benchmark EDE file into a temporary folder\n");
        return 1;
    }
    out.close();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
