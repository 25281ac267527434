// Import of a text data set, and save and open of its project file, at n = 10,000.
#include "DataTestSupport.h"
#include "TestHost.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr int kFacilities = 10000;

// A planar data set of n facilities in the full form with a tour through all of them.
const CTempFolder& DataSet() {
    // Both statics are initialized on the first call only, in this order, so the folder exists
    // before the second one writes into it. Later calls return the same folder without writing the
    // files again.
    static const CTempFolder folder;
    static const bool written = [] {
        std::string points;
        // The multipliers scatter the points without a random generator: i = 1 gives the line "F2
        // 7919 4729 F3". The second remainder in the successor closes the tour, so the last
        // facility names F1. The products are int; 9999 * 104729 is about 1.05 billion and fits,
        // but beyond i = 20505 it would overflow.
        for (int i = 0; i < kFacilities; ++i)
            points += "F" + std::to_string(i + 1) + " " + std::to_string((i * 7919) % 100000) +
                      " " + std::to_string((i * 104729) % 100000) + " F" +
                      std::to_string((i + 1) % kFacilities + 1) + " Ellipse 5 Red Facility\n";
        folder.Write("large.pts", points);
        folder.Write("large.dat",
                     "[project_name]\tLarge\n[maximum_x]\t100000\n[maximum_y]\t100000\n"
                     "[number_of_points]\t" +
                         std::to_string(kFacilities) + "\n[points_file_name]\tlarge.pts\n");
        return true;
    }();
    (void)written;
    return folder;
}

void BM_ImportDataSet(benchmark::State& state) {
    const std::string path = DataSet().File("large.dat");
    for (auto _ : state) {
        // The project is created inside the loop, so each import begins with an empty one, and
        // building and destroying it count towards the time.
        STestProject t;
        if (!t.project.OnOpenDocument(path))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(t.project.distances.At(1, 2));
    }
}
BENCHMARK(BM_ImportDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import is done once before the loop and is not timed. All iterations save to the same path,
// so from the second one on the file already exists.
void BM_SaveProjectFile(benchmark::State& state) {
    STestProject t;
    if (!t.project.OnOpenDocument(DataSet().File("large.dat")))
        state.SkipWithError("import failed");
    const std::string path = DataSet().File("large.rovan");
    for (auto _ : state)
        if (!t.project.OnSaveDocument(path))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenProjectFile(benchmark::State& state) {
    // Writes the project file itself instead of relying on BM_SaveProjectFile, so this benchmark
    // also works when a filter selects it alone. The inner block destroys the preparing project,
    // and with it its distances, before the timing starts.
    const std::string path = DataSet().File("large.rovan");
    {
        STestProject t;
        if (!t.project.OnOpenDocument(DataSet().File("large.dat")) ||
            !t.project.OnSaveDocument(path))
            state.SkipWithError("preparing the project file failed");
    }
    for (auto _ : state) {
        STestProject t;
        if (!t.project.OnOpenDocument(path))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(t.project.distances.At(1, 2));
    }
}
BENCHMARK(BM_OpenProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
