// A month transfer and a year report of fifty listed lines as the real window makes
// them, offscreen, with the report viewer built and shown once before: the files, the
// recovery copy the window keeps, and every redraw of the viewer's text. The counter
// "viewer redraws" is the number of times the viewer's text changed per command; the
// year report is timed after a month report was shown, so that it is a new text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "bench/bench_folder.h"
#include "bench/offscreen_main.h"
#include "ui/main_window.h"
#include "ui/skin.h"

namespace quilvern {
namespace {

struct ShownWindow {
    explicit ShownWindow(const bench::Folder& folder) : form(folder.WithSeparator()) {
        form.show();
        for (int n = 0; n < 50; ++n) {
            ProductLine& line = form.Data().sheet.lines[n];
            line.name.SetText("Product number " + std::to_string(n + 1));
            line.price.SetValue(1.25L * (n + 1));
            line.quantity.SetValue(n + 3);
        }
        form.TransferMonthClick(1);
        form.ReportMonthClick(1);  // builds the viewer and shows it
        viewer = form.findChild<QPlainTextEdit*>(QStringLiteral("ReportText"));
        QObject::connect(viewer, &QPlainTextEdit::textChanged, [this] { ++redraws; });
    }
    ~ShownWindow() { form.close(); }

    TForm1 form;
    QPlainTextEdit* viewer = nullptr;
    long redraws = 0;
};

void TransferThroughTheWindow(benchmark::State& state) {
    const bench::Folder folder("quilvern-bench-window-transfer");
    qputenv("XDG_CONFIG_HOME", folder.WithSeparator().c_str());
    ShownWindow window(folder);
    int month = 0;
    for (auto _ : state)
        window.form.TransferMonthClick(month++ % 12 + 1);
    state.counters["viewer redraws"] =
        static_cast<double>(window.redraws) / static_cast<double>(state.iterations());
}
BENCHMARK(TransferThroughTheWindow)->Unit(benchmark::kMillisecond);

void YearReportThroughTheWindow(benchmark::State& state) {
    const bench::Folder folder("quilvern-bench-window-year");
    qputenv("XDG_CONFIG_HOME", folder.WithSeparator().c_str());
    ShownWindow window(folder);
    for (int m = 2; m <= 12; ++m)
        window.form.TransferMonthClick(m);
    long redraws = 0;
    for (auto _ : state) {
        // A month report shown in between, as after a day's transfer: each year report
        // is a new text for the viewer.
        state.PauseTiming();
        window.form.TransferMonthClick(1);
        redraws -= window.redraws;
        state.ResumeTiming();
        window.form.YearReportClick();
        redraws += window.redraws;
    }
    window.redraws = redraws;
    state.counters["viewer redraws"] =
        static_cast<double>(window.redraws) / static_cast<double>(state.iterations());
}
BENCHMARK(YearReportThroughTheWindow)->Unit(benchmark::kMillisecond);

// Each round one step: the undo of a transfer over an earlier one, then its redo.
void UndoOrRedoOfATransferThroughTheWindow(benchmark::State& state) {
    const bench::Folder folder("quilvern-bench-window-undo");
    qputenv("XDG_CONFIG_HOME", folder.WithSeparator().c_str());
    ShownWindow window(folder);
    window.form.Data().sheet.lines[0].quantity.SetValue(1);
    window.form.TransferMonthClick(1);
    bool undo = true;
    for (auto _ : state) {
        undo ? window.form.PopUndoClick() : window.form.PopRedoClick();
        undo = !undo;
    }
}
BENCHMARK(UndoOrRedoOfATransferThroughTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilvern

int main(int argc, char** argv) {
    return quilvern::bench::RunOffscreen<QApplication>(argc, argv, quilvern::skin::Apply);
}
