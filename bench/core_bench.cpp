// A month transfer and a year report over twelve full months, files included; and both
// as the window makes them, with the recovery copy written before and after the files.
// The undo and the redo of a transfer, and closing a year of twelve full months, as the
// window makes them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/bench_program.h"
#include "bench/full_sheet.h"
#include "core/command_history.h"
#include "core/form_data.h"
#include "core/year_report.h"

namespace quilvern {
namespace {

using bench::FillSheet;

void MonthTransfer(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-core");
    FormData data;
    FillSheet(data, folder.WithSeparator());
    int month = 0;
    for (auto _ : state) {
        data.ledger.Transfer(month % kMonthCount + 1);
        ++month;
    }
}
BENCHMARK(MonthTransfer)->Unit(benchmark::kMicrosecond);

void YearReport(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-core");
    FormData data;
    FillSheet(data, folder.WithSeparator());
    for (int m = 1; m <= kMonthCount; ++m)
        data.ledger.Transfer(m);
    for (auto _ : state)
        CompileYearReport(data);
}
BENCHMARK(YearReport)->Unit(benchmark::kMicrosecond);

void MonthTransferWithRecovery(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-core");
    bench::RecoveredProgram program(folder, folder.File("Quilvern.ini"));
    FillSheet(program.data, folder.WithSeparator());
    int month = 0;
    for (auto _ : state) {
        const SnapshotAfterCommand snapshot(program.recovery);
        program.data.ledger.Transfer(month % kMonthCount + 1);
        ++month;
    }
}
BENCHMARK(MonthTransferWithRecovery)->Unit(benchmark::kMicrosecond);

void YearReportWithRecovery(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-core");
    bench::RecoveredProgram program(folder, folder.File("Quilvern.ini"));
    FillSheet(program.data, folder.WithSeparator());
    for (int m = 1; m <= kMonthCount; ++m)
        program.data.ledger.Transfer(m);
    for (auto _ : state) {
        const SnapshotAfterCommand snapshot(program.recovery);
        CompileYearReport(program.data);
    }
}
BENCHMARK(YearReportWithRecovery)->Unit(benchmark::kMicrosecond);

// Each round one step: the undo of March's transfer over an earlier one, then its redo.
void UndoOrRedoOfATransferWithRecovery(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-core");
    bench::RecoveredProgram program(folder, folder.File("Quilvern.ini"));
    FillSheet(program.data, folder.WithSeparator());
    program.data.ledger.Transfer(3);
    program.data.sheet.lines[0].quantity.SetValue(1);
    CommandHistory history(program.data);
    history.Transfer(3);
    for (auto _ : state) {
        const SnapshotAfterCommand snapshot(program.recovery);
        if (history.UndoOffered())
            history.Undo();
        else
            history.Redo();
    }
}
BENCHMARK(UndoOrRedoOfATransferWithRecovery)->Unit(benchmark::kMicrosecond);

// Twelve full months transferred again before each round, untimed; each round files the
// year under a name of its own.
void CloseYearWithRecovery(benchmark::State& state) {
    bench::Folder folder("quilvern-bench-core");
    bench::RecoveredProgram program(folder, folder.File("Quilvern.ini"));
    FillSheet(program.data, folder.WithSeparator());
    CommandHistory history(program.data);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int m = 1; m <= kMonthCount; ++m)
            program.data.ledger.Transfer(m);
        const std::string name = std::to_string(2000 + round++);
        state.ResumeTiming();
        const SnapshotAfterCommand snapshot(program.recovery);
        history.CloseYear(name);
    }
}
BENCHMARK(CloseYearWithRecovery)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilvern

BENCHMARK_MAIN();
