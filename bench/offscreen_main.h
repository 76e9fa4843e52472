#pragma once
// The main() of a benchmark that needs Qt: the offscreen platform, an application
// object of type App (a QApplication for widgets, with the window's skin), then the
// benchmarks the command line selects.
#include <benchmark/benchmark.h>

#include <QByteArray>

namespace quilvern::bench {

template <typename App, typename Setup>
int RunOffscreen(int argc, char** argv, Setup&& setUp) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App application(argc, argv);
    setUp(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace quilvern::bench
