// Loading one element that carries many attributes, all names distinct and sharing their first
// bytes, through loadXmlFile: the check for an attribute given twice must keep the time linear
// in the count (80,000 attributes about twice the time of 40,000; see the BigO line). Beside it
// the floor, the same bytes copied into a buffer and parsed in place by pugixml; the ratios of
// the two are printed after the table.

#include "RatioReporter.h"
#include "common/XmlFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace rv318;

QTemporaryDir *folder = nullptr;

QString fileWith(int attributes)
{
    const QString path = folder->filePath(QStringLiteral("attributes-%1.xml").arg(attributes));
    if (QFile::exists(path))
        return path;
    QByteArray xml = "<Row";
    for (int i = 0; i < attributes; ++i)
        xml += " Attribute_" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 256) + '"';
    xml += "/>";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        return {};
    return path;
}

void BM_Load_Attributes(benchmark::State &state)
{
    const QString path = fileWith(int(state.range(0)));
    pugi::xml_document doc;
    if (path.isEmpty() || !loadXmlFile(path, doc).ok()) {
        state.SkipWithError("the generated file did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(loadXmlFile(path, doc));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Load_Attributes)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_Plain_Parse_Attributes(benchmark::State &state)
{
    QFile f(fileWith(int(state.range(0))));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the generated file cannot be read");
        return;
    }
    const QByteArray bytes = f.readAll();
    std::vector<char> buffer(size_t(bytes.size()));
    pugi::xml_document doc;
    for (auto _ : state) {
        std::memcpy(buffer.data(), bytes.constData(), buffer.size());
        benchmark::DoNotOptimize(doc.load_buffer_inplace(buffer.data(), buffer.size()));
    }
}
BENCHMARK(BM_Plain_Parse_Attributes)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("40,000 attributes: loader / plain parse", "BM_Load_Attributes/40000", "BM_Plain_Parse_Attributes/40000");
    reporter.printRatio("80,000 attributes: loader / plain parse", "BM_Load_Attributes/80000", "BM_Plain_Parse_Attributes/80000");
    benchmark::Shutdown();
    return 0;
}
