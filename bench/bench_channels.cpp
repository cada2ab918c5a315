// The DMX channel usage the channel map recomputes on every edit of the access tables, and the
// map's own work per edit and per paint, on full tables (512 read and 512 write rows, all
// enabled). Two layouts: "clean", one-channel rows side by side (no finding), and "crowded",
// every row one channel after the last with object types of 1 to 8 bytes, so nearly every row
// shares channels with its neighbours and half of them run past the channel count (a finding
// for almost every row: the most work for the sweep and the findings list).
//
// Goals: the usage of both tables well under 1 ms per edit; the map's recompute and repaint
// well inside one frame (16.7 ms).

#include "bacnet/AccessTables.h"
#include "bacnet/ChannelUsage.h"
#include "bacnet/UChannelMap.h"
#include "common/Globals.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace rv318;

const char *const CrowdedTypes[] = {"Analog Value", "Binary Input", "Large Analog Value", "Life Safety Point",
                                    "BitString Value", "300"};

// Both tables full; `crowded` as above.
std::unique_ptr<AccessTables> fullTables(bool crowded)
{
    auto t = std::make_unique<AccessTables>();
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        TextGrid &g = t->grid(s);
        const bool read = s == AccessSection::Read;
        for (int r = 1; r <= Access_Data_Rows; ++r) {
            g.setCell(r, ReadCol::IP_Address, QStringLiteral("192.168.1.%1").arg(1 + r % 250));
            g.setCell(r, ReadCol::Object_Type,
                      QString::fromLatin1(crowded ? CrowdedTypes[r % std::size(CrowdedTypes)] : "Binary Value"));
            g.setCell(r, read ? int(ReadCol::Instance) : int(WriteCol::Instance), QString::number(r));
            g.setCell(r, read ? int(ReadCol::Position) : int(WriteCol::Position), QString::number(r - 1));
            g.setCell(r, read ? int(ReadCol::Mnemonic) : int(WriteCol::Mnemonic), QStringLiteral("Point %1").arg(r));
        }
    }
    return t;
}

// One edit (a Position typed into a row of the read table), then the usage of both tables.
void BM_UsageOnEdit(benchmark::State &state)
{
    const bool crowded = state.range(0) != 0;
    auto t = fullTables(crowded);
    int row = 1;
    qsizetype findings = 0;
    for (auto _ : state) {
        t->ACG1.setCell(row, ReadCol::Position, QString::number(row % 512));
        row = row % Access_Data_Rows + 1;
        const ChannelUsage read = channelUsage(t->ACG1, AccessSection::Read, 0, 512);
        const ChannelUsage write = channelUsage(t->ACG2, AccessSection::Write, 0, 512);
        findings = read.findings.size() + write.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = double(findings);
    state.SetItemsProcessed(state.iterations() * 2 * Access_Data_Rows);
}
BENCHMARK(BM_UsageOnEdit)->Arg(0)->Arg(1)->ArgName("crowded")->Unit(benchmark::kMicrosecond);

// What the open map does per edit: the usage of the table on view, its cells and the findings list.
void BM_MapRecompute(benchmark::State &state)
{
    const bool crowded = state.range(0) != 0;
    auto t = fullTables(crowded);
    Globals g;
    TFChannelMap map(g);
    map.setSource(t.get(), AccessSection::Read, 0, 512);
    map.show();
    int row = 1;
    for (auto _ : state) {
        t->ACG1.setCell(row, ReadCol::Position, QString::number(row % 512));
        row = row % Access_Data_Rows + 1;
        map.refresh();
    }
    state.counters["findings"] = double(map.usage().findings.size());
}
BENCHMARK(BM_MapRecompute)->Arg(0)->Arg(1)->ArgName("crowded")->Unit(benchmark::kMicrosecond)->UseRealTime();

// One paint of the 512 cells, as the widget paints them, into an image of the grid's size.
void BM_MapRepaint(benchmark::State &state)
{
    const bool crowded = state.range(0) != 0;
    auto t = fullTables(crowded);
    Globals g;
    TFChannelMap map(g);
    map.setSource(t.get(), AccessSection::Read, 0, 512);
    auto *cells = map.findChild<ChannelGrid *>(QStringLiteral("ChannelGrid"));
    QImage image(cells->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cells->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MapRepaint)->Arg(0)->Arg(1)->ArgName("crowded")->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
