// The BACnet access window with its largest content, 512 read and 512 write rows, all enabled
// and routed: one showing from the file to the first paint of the grid (offscreen), and the
// check that OK runs over those rows.

#include "BenchProject.h"
#include "common/Globals.h"
#include "bacnet/AccessChecks.h"
#include "bacnet/AccessTables.h"
#include "bacnet/UBACnetAccess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace rv318;

QTemporaryDir *projectRoot = nullptr;

QString project(int dmxDirection)
{
    return projectRoot->filePath(dmxDirection ? QStringLiteral("out") : QStringLiteral("in"));
}

bool generate(int dmxDirection)
{
    const QString dir = project(dmxDirection);
    const ProjectFiles f = ProjectFiles::forConfiguration(dir);
    return QDir().mkpath(dir) && bench::writeParGen(f.ParGen_Path, dmxDirection)
        && bench::writeAccess(f.BACnet_Master_Access_Path);
}

// Counts the paint events of a grid's viewport.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

Globals globalsFor(int dmxDirection)
{
    Globals g;
    g.setExeDir(projectRoot->path());
    g.Conf_Path = project(dmxDirection);
    g.Set_Files();
    return g;
}

// One showing as the main window's step 3 gives it: FormShow (ParGen.xml, then the access file
// into both tables) and show, until the visible grid has painted; then the window is hidden
// again. The window is created once, as at start-up.
void BM_ShowAccessWindow(benchmark::State &state)
{
    const int direction = int(state.range(0));
    Globals g = globalsFor(direction);
    TFBACnetAccess w(g);
    auto *grid = w.findChild<QTableView *>(direction ? QStringLiteral("ACG1") : QStringLiteral("ACG2"));
    PaintWatch watch;
    grid->viewport()->installEventFilter(&watch);
    for (auto _ : state) {
        watch.painted = false;
        if (!w.FormShow()) {
            state.SkipWithError("the generated access file did not load");
            return;
        }
        w.show();
        QElapsedTimer limit;
        limit.start();
        while (!watch.painted && limit.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!watch.painted) {
            state.SkipWithError("the grid never painted");
            return;
        }
        state.PauseTiming();
        w.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (w.tables().grid(direction ? AccessSection::Read : AccessSection::Write).cell(512, 1) != QStringLiteral("Y"))
        state.SkipWithError("row 512 was not loaded");
}
BENCHMARK(BM_ShowAccessWindow)->Arg(1)->ArgName("dmx_out")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowAccessWindow)->Arg(0)->ArgName("dmx_in")->Unit(benchmark::kMillisecond)->UseRealTime();

// The window is created once per run; for the record, what that costs.
void BM_CreateAccessWindow(benchmark::State &state)
{
    Globals g = globalsFor(1);
    for (auto _ : state) {
        TFBACnetAccess w(g);
        benchmark::DoNotOptimize(&w);
    }
}
BENCHMARK(BM_CreateAccessWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Controllo_dati over both full tables: every row enabled, routed, passing, so every check of
// every row runs.
void BM_Controllo_dati(benchmark::State &state)
{
    AccessTables tables;
    const AccessTablesLoad loaded = loadAccessTables(globalsFor(1).files.BACnet_Master_Access_Path, tables);
    if (!loaded.load.ok() || findAccessGap(tables.ACG1, 0).firstEmptyRow != 0
        || !Controllo_dati(tables, 0).ok()) {
        state.SkipWithError("the generated tables are not 2 x 512 passing rows");
        return;
    }
    for (auto _ : state) {
        AccessCheck c = Controllo_dati(tables, 0);
        benchmark::DoNotOptimize(c);
    }
    state.SetItemsProcessed(state.iterations() * 2 * Access_Data_Rows);
}
BENCHMARK(BM_Controllo_dati)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
