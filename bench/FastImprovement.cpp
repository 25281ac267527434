// The neighbour-list, Lin-Kernighan and annealing improvements against today's 2-opt, from
// the nearest-neighbour tour of facility 0: on the TSPLIB files with known optima in
// ../shared/tsplib/tsp (ROVAN_TSPLIB names another folder) and on seeded random uniform
// projects. Each benchmark runs once and reports the length and pct_over (per cent over the
// optimum; for random projects over the length given by ROVAN_RANDOM_BEST, else 0), with
// the improvement's time. Run from the source folder, e.g.
//   build/bench/bench_FastImprovement --benchmark_filter=tsplib/.*/neighbour
// Lin-Kernighan makes 20 kicks per facility (ROVAN_LK_KICKS sets another number) within a
// budget of ROVAN_LK_SECONDS (default 10).
#include "TestHost.h"
#include "construct/NearestNeighbor.h"
#include "data/TsplibImport.h"
#include "improve/AnnealingExchange.h"
#include "improve/LinKernighan.h"
#include "improve/NeighbourExchange.h"
#include "improve/TwoExchange.h"
#include "model/baselib/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

struct SFile {
    const char* name;
    double optimum;
    int facilities;
};
// TSPLIB files with their optima (../shared/tsplib/optima.md) and sizes.
const SFile kFiles[] = {
    {"att48", 10628, 48},        {"berlin52", 7542, 52},    {"eil51", 426, 51},
    {"st70", 675, 70},           {"eil76", 538, 76},        {"pr76", 108159, 76},
    {"gr96", 55209, 96},         {"rat99", 1211, 99},       {"kroA100", 21282, 100},
    {"kroB100", 22141, 100},     {"rd100", 7910, 100},      {"eil101", 629, 101},
    {"lin105", 14379, 105},      {"gr120", 6942, 120},      {"ch130", 6110, 130},
    {"ch150", 6528, 150},        {"brg180", 1950, 180},     {"gr202", 40160, 202},
    {"ts225", 126643, 225},      {"tsp225", 3916, 225},     {"a280", 2579, 280},
    {"lin318", 42029, 318},      {"pcb442", 50778, 442},    {"d493", 35002, 493},
    {"att532", 27686, 532},      {"pa561", 2763, 561},      {"gr666", 294358, 666},
    {"dsj1000", 18660188, 1000}, {"pr1002", 259045, 1002},  {"pr2392", 378032, 2392},
    {"pcb3038", 137694, 3038},   {"fnl4461", 182566, 4461}, {"usa13509", 19982859, 13509},
};

double EnvNumber(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atof(value) : fallback;
}

std::string TsplibFolder() {
    const char* folder = std::getenv("ROVAN_TSPLIB");
    return folder != nullptr ? folder : "../shared/tsplib/tsp";
}

enum class EMethod { kTwoOpt, kNeighbour, kLinKernighan, kAnnealing };

// The project of an instance, kept while the program runs.
STestProject& Instance(const std::string& key, const std::function<void(STestProject&)>& make) {
    static std::map<std::string, std::unique_ptr<STestProject>> projects;
    auto& slot = projects[key];
    if (!slot) {
        slot = std::make_unique<STestProject>(CLonLatRect(0, 0, 1000000, 1000000));
        make(*slot);
        slot->project.SetReportLevel(1);
    }
    return *slot;
}

void Improve(CRovanDoc& project, EMethod method) {
    switch (method) {
    case EMethod::kTwoOpt:
        ImproveByTwoExchange(project);
        break;
    case EMethod::kNeighbour:
        ImproveByNeighbourExchange(project);
        break;
    case EMethod::kLinKernighan:
        // 20 kicks per facility (ROVAN_LK_KICKS), or the budget, whichever ends first.
        project.linKernighanKicks = static_cast<int32_t>(
            EnvNumber("ROVAN_LK_KICKS", 20.0 * project.GetFacilityCount()));
        project.SetStopTime(GetClockSeconds() + EnvNumber("ROVAN_LK_SECONDS", 10));
        ImproveByLinKernighan(project);
        break;
    case EMethod::kAnnealing:
        ImproveByAnnealingExchange(project);
        break;
    }
}

void RunMethod(benchmark::State& state, STestProject& t, EMethod method, double best) {
    CRovanDoc& project = t.project;
    double length = 0;
    for (auto _ : state) {
        state.PauseTiming();
        project.SetIsAlgorithmRunning(true);
        project.SetStopTime(std::numeric_limits<double>::max());
        project.DeleteAllTours();
        BuildNearestNeighborTour(project, 0);
        project.SetStopTime(std::numeric_limits<double>::max());
        state.ResumeTiming();
        Improve(project, method);
        length = project.GetCurrentTour()->Length(project.distances);
        project.SetIsAlgorithmRunning(false);
    }
    state.counters["length"] = length;
    state.counters["pct_over"] = best > 0 ? 100 * (length / best - 1) : 0;
}

const char* MethodName(EMethod method) {
    switch (method) {
    case EMethod::kTwoOpt:
        return "two-opt";
    case EMethod::kNeighbour:
        return "neighbour";
    case EMethod::kLinKernighan:
        return "lin-kernighan";
    case EMethod::kAnnealing:
        return "annealing";
    }
    return "?";
}

void RegisterFiles() {
    for (const SFile& file : kFiles) {
        const std::string path = TsplibFolder() + "/" + file.name + ".tsp";
        if (!std::filesystem::exists(path))
            continue;
        for (EMethod method :
             {EMethod::kTwoOpt, EMethod::kNeighbour, EMethod::kLinKernighan, EMethod::kAnnealing}) {
            // Today's 2-opt takes minutes beyond a few thousand facilities; annealing at its
            // defaults is meant for up to 200.
            if ((method == EMethod::kTwoOpt && file.facilities > 2392) ||
                (method == EMethod::kAnnealing && file.facilities > 200))
                continue;
            const std::string name = std::string("tsplib/") + file.name + "/" + MethodName(method);
            benchmark::RegisterBenchmark(
                name.c_str(),
                [=](benchmark::State& state) {
                    STestProject& t = Instance(file.name, [&](STestProject& made) {
                        if (!ImportTsplibProject(made.project, path))
                            state.SkipWithError("the file does not import");
                    });
                    RunMethod(state, t, method, file.optimum);
                })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
}

void RegisterRandom() {
    for (int n : {1000, 2000, 5000}) {
        for (EMethod method : {EMethod::kTwoOpt, EMethod::kNeighbour, EMethod::kLinKernighan}) {
            const std::string name = "random/" + std::to_string(n) + "/" + MethodName(method);
            benchmark::RegisterBenchmark(
                name.c_str(),
                [=](benchmark::State& state) {
                    STestProject& t =
                        Instance("random" + std::to_string(n), [&](STestProject& made) {
                            std::mt19937 engine(20240 + n);
                            for (int i = 0; i < n; ++i)
                                made.Add(static_cast<int32_t>(engine() % 1000000),
                                         static_cast<int32_t>(engine() % 1000000));
                            made.project.SetDistanceNorm(kNormEuclidean);
                            made.ComputeDistances();
                        });
                    const double best = n == 5000 ? EnvNumber("ROVAN_RANDOM_BEST", 0) : 0;
                    RunMethod(state, t, method, best);
                })
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
}

// Registered before the benchmark library's main runs.
const bool kRegistered = (RegisterFiles(), RegisterRandom(), true);

} // namespace
