// The chart of the months and "Export CSV...": drawing the chart as the window shows it
// (this year beside a filed year, at scale 1 and 2), and exporting a full sheet and year
// to a CSV file through the safe writer, flushes included.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "bench/bench_folder.h"
#include "bench/full_sheet.h"
#include "bench/offscreen_main.h"
#include "core/csv_export.h"
#include "core/form_data.h"
#include "ui/chart_painter.h"

namespace quilvern {
namespace {

MonthChart FullChart() {
    MonthChart chart{{std::string(kThisYear), {}}, ChartSeries{"2025", {}}, "$,0.00;-$,0.00", {}};
    for (int m = 0; m < kMonthCount; ++m) {
        chart.current.months[m] = 1234.56L * (m + 1) - 3000;
        chart.filed->months[m] = 987.65L * (m + 2);
    }
    return chart;
}

void DrawChart(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    const MonthChart chart = FullChart();
    QImage image(QSize(500, 290) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintChart(painter, chart, QRect(0, 0, 500, 290), scale, scale);
    }
}
BENCHMARK(DrawChart)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void ExportCsv(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-csv");
    FormData data;
    bench::FillSheet(data, folder.WithSeparator());
    for (int m = 1; m <= kMonthCount; ++m)
        data.ledger.Transfer(m);
    const std::string path = folder.File("Quilvern-2026.csv");
    for (auto _ : state)
        WriteUserFile(path, SheetAndYearCsv(data.sheet, data.ledger, CsvDialect::CommaPoint),
                      nullptr);
}
BENCHMARK(ExportCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilvern

int main(int argc, char** argv) {
    return quilvern::bench::RunOffscreen<QGuiApplication>(argc, argv, [](QGuiApplication&) {});
}
