// Loading one element that carries many attributes, all names distinct and sharing their first
// bytes, through loadXmlFile: the check for an attribute given twice must keep the time linear
// in the count (80,000 attributes about twice the time of 40,000; see the BigO line).

#include "common/XmlFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
