// The cost of the change journal in a project of 5,000 facilities on a tour: the time of an
// edit with and without a journal, and the memory each recorded step keeps (bytes_per_step;
// the matrix alone takes 200 MB).
#include "model/ChangeJournal.h"
#include "TestHost.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
constexpr int kFacilities = 5000;

struct SBenchProject {
    SBenchProject() {
        t.project.AddRandomFacilities(kFacilities, 12345);
        t.MakeTour([] {
            std::vector<int> order(kFacilities);
            for (int i = 0; i < kFacilities; ++i)
                order[static_cast<size_t>(i)] = i;
            return order;
        }());
    }
    STestProject t;
};

SBenchProject& Project() {
    static SBenchProject project;
    return project;
}

// Moving one facility (the drag's end), with the journal (1) or without (0).
void BM_MoveFacility(benchmark::State& state) {
    CRovanDoc& p = Project().t.project;
    std::unique_ptr<CChangeJournal> journal;
    std::vector<std::unique_ptr<CChangeStep>> steps;
    if (state.range(0) == 1) {
        journal = std::make_unique<CChangeJournal>(p);
        journal->onStepRecorded = [&steps](std::unique_ptr<CChangeStep> step) {
            steps.push_back(std::move(step));
        };
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 1000);
    std::uniform_int_distribution<int> facility(0, kFacilities - 1);
    for (auto _ : state) {
        p.facilities[static_cast<size_t>(facility(random))]->SetLocation(p, coordinate(random),
                                                                         coordinate(random));
        if (journal)
            journal->CloseOpenStep();
    }
    size_t bytes = 0;
    for (const auto& step : steps)
        bytes += step->GetMemorySize();
    if (!steps.empty())
        state.counters["bytes_per_step"] =
            static_cast<double>(bytes) / static_cast<double>(steps.size());
}
BENCHMARK(BM_MoveFacility)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Adding a facility with its distances, then taking it away again: with the journal by undo
// (1), without one by deleting it (0).
void BM_AddFacilityAndTakeItBack(benchmark::State& state) {
    CRovanDoc& p = Project().t.project;
    std::unique_ptr<CChangeJournal> journal;
    std::unique_ptr<CChangeStep> last;
    double bytes = 0;
    if (state.range(0) == 1) {
        journal = std::make_unique<CChangeJournal>(p);
        journal->onStepRecorded = [&last](std::unique_ptr<CChangeStep> step) {
            last = std::move(step);
        };
    }
    for (auto _ : state) {
        auto* node = new CNode(p, CLonLatPoint(500, 500), p.GetDefaultVertexSize(), 0,
                               CPRGB::FromPaletteIndex(4), "", "");
        p.AddFacility(node, true);
        if (journal) {
            bytes = static_cast<double>(last->GetMemorySize());
            journal->Undo(*last);
            last.reset();
        } else {
            p.DeleteFacility(node);
        }
    }
    if (journal)
        state.counters["bytes_per_step"] = bytes;
}
BENCHMARK(BM_AddFacilityAndTakeItBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Deleting a facility of the tour and bringing it back by undo.
void BM_DeleteFacilityThenUndo(benchmark::State& state) {
    CRovanDoc& p = Project().t.project;
    CChangeJournal journal(p);
    std::unique_ptr<CChangeStep> last;
    journal.onStepRecorded = [&last](std::unique_ptr<CChangeStep> step) { last = std::move(step); };
    double bytes = 0;
    for (auto _ : state) {
        p.DeleteFacility(p.facilities[kFacilities / 2]);
        bytes = static_cast<double>(last->GetMemorySize());
        journal.Undo(*last);
        last.reset();
    }
    state.counters["bytes_per_step"] = bytes;
}
BENCHMARK(BM_DeleteFacilityThenUndo)->Unit(benchmark::kMillisecond);
} // namespace
