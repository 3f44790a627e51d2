#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// A benchmark program with a widget application on the offscreen platform.
#define VEK_BENCHMARK_MAIN()                                                                       \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication application(argc, argv);                                                      \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
