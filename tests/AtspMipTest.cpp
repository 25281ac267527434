// The exact tour by the MIP solver: optimal tours on symmetric and asymmetric random
// projects, agreement with outside solvers on the same LP file, the time limit, abort,
// the temporary LP file and the confirmation.
#include "bounds/AtspMip.h"
#include "BoundsFixture.h"
#include "bounds/MipSolver.h"
#include "external/FormulationWriter.h"
#include "model/baselib/Clock.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The exported LP file's costs have 3 decimals, so an outside solver's optimum may differ
// from the exact length of the same tour by half a unit of the third decimal per arc.
double RoundingAllowance(int n) {
    return 0.0005 * n + 1e-6;
}

struct SMipCase {
    int n;
    long seed;
    bool asymmetric;
};

std::string CaseName(const ::testing::TestParamInfo<SMipCase>& info) {
    return Format("n%d_seed%ld_%s", info.param.n, info.param.seed,
                  info.param.asymmetric ? "asymmetric" : "symmetric");
}

class AtspMipCases : public ::testing::TestWithParam<SMipCase> {
protected:
    void SetUp() override {
        if (!IsMipSolverAvailable())
            GTEST_SKIP() << "built without GLPK";
    }
    // Runs the command; returns the recorded row.
    static const CAlgoStat& Solve(SRandomProject& t) {
        t.project.OnAtspMip();
        EXPECT_EQ(t.project.algoStats.size(), 1u);
        return t.LastRow();
    }
    // The optimum an outside program reports for the project's LP file.
    static double OutsideOptimum(SRandomProject& t, const std::string& program,
                                 const std::string& arguments,
                                 std::initializer_list<const char*> markers) {
        CTempFolder folder;
        const std::string lp = folder.File("model.lp");
        WriteLpFormulation(t.project, lp);
        const std::string output =
            RunProgram("cd " + folder.path.string() + " && " + program + " " + arguments + " 2>&1");
        const std::string report =
            program == "glpsol" ? ReadFileText(folder.File("model.out")) : output;
        // The objective is the number after the markers, found one after the other.
        size_t at = 0;
        for (const char* marker : markers) {
            at = report.find(marker, at);
            if (at == std::string::npos) {
                ADD_FAILURE() << "no \"" << marker << "\" in:\n" << output << report;
                return -1;
            }
            at += std::strlen(marker);
        }
        return std::strtod(report.c_str() + at, nullptr);
    }
};

TEST_P(AtspMipCases, RecordsAnOptimalTour) {
    SRandomProject t(GetParam().n, GetParam().seed, GetParam().asymmetric);
    const double optimum = BruteForceOptimum(t.project);
    const CAlgoStat& row = Solve(t);
    EXPECT_EQ(row.name, "Optimal ATSP MIP");
    EXPECT_NEAR(row.distance, optimum, 1e-9);
    // The solver's own model carries the exact costs.
    EXPECT_NEAR(row.lowerBound, optimum, 1e-9 * optimum);
    EXPECT_LE(row.lowerBound, row.distance);
    EXPECT_EQ(row.tourFacilityCount, GetParam().n);
    EXPECT_EQ(row.iterations, 1);
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_EQ(t.TourOrder().front(), 0);
    EXPECT_NO_THROW(t.project.CheckTour());
}

TEST_P(AtspMipCases, GlpsolFindsTheSameOptimumInTheLpFile) {
    if (!HasProgram("glpsol"))
        GTEST_SKIP() << "glpsol is not installed";
    SRandomProject t(GetParam().n, GetParam().seed, GetParam().asymmetric);
    const double outside = OutsideOptimum(t, "glpsol", "--lp model.lp -o model.out",
                                          {"Objective:", "="});
    EXPECT_NEAR(outside, Solve(t).distance, RoundingAllowance(GetParam().n));
}

TEST_P(AtspMipCases, CbcFindsTheSameOptimumInTheLpFile) {
    if (!HasProgram("cbc"))
        GTEST_SKIP() << "cbc is not installed";
    SRandomProject t(GetParam().n, GetParam().seed, GetParam().asymmetric);
    const double outside = OutsideOptimum(t, "cbc", "model.lp solve quit",
                                          {"Objective value:"});
    EXPECT_NEAR(outside, Solve(t).distance, RoundingAllowance(GetParam().n));
}

INSTANTIATE_TEST_SUITE_P(SmallProjects, AtspMipCases,
                         ::testing::Values(SMipCase{5, 11, false}, SMipCase{6, 12, false},
                                           SMipCase{7, 13, false}, SMipCase{8, 14, false},
                                           SMipCase{9, 15, false}, SMipCase{5, 21, true},
                                           SMipCase{6, 22, true}, SMipCase{7, 23, true},
                                           SMipCase{8, 24, true}, SMipCase{9, 25, true}),
                         CaseName);

class AtspMip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!IsMipSolverAvailable())
            GTEST_SKIP() << "built without GLPK";
    }
};

TEST_F(AtspMip, TwoFacilitiesGiveTheTourThereAndBack) {
    STestProject t;
    t.Add(0, 0);
    t.Add(30, 40);
    t.ComputeDistances();
    t.project.SetDistance(1, 0, 70);
    t.project.OnAtspMip();
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(t.project.GetCurrentTour()->closed);
    EXPECT_DOUBLE_EQ(t.project.algoStats.back()->distance, 120);
}

TEST_F(AtspMip, AStaleTourLengthAtTheStandardLevelDoesNotCutOffTheOptimum) {
    // The run start clears the recorded length when reporting; the upper bound row must
    // still carry the tour's real length, or it would contradict the lower bound row.
    SRandomProject t(7, 5);
    t.project.SetReportLevel(CReportLevel::kStandard);
    t.MakeTour({0, 1, 2, 3, 4, 5, 6});
    t.project.currentRun.lowerBound = 0.9 * BruteForceOptimum(t.project);
    t.project.OnAtspMip();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_NEAR(t.project.algoStats.back()->distance, BruteForceOptimum(t.project), 1e-9);
}

// With costs of three decimals the solver's optimum of these five facilities was
// 3136.864 for a tour of 3136.86303: a bound above the tour it proved optimal.
TEST_F(AtspMip, TheRecordedBoundNeverExceedsTheOptimalTour) {
    SRandomProject t(5, 6);
    t.project.OnAtspMip();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    const CAlgoStat& row = t.LastRow();
    EXPECT_LE(row.lowerBound, row.distance);
    EXPECT_LE(row.bestBound, row.distance);
    EXPECT_NEAR(row.lowerBound, row.distance, 1e-9 * row.distance);
    EXPECT_GE(row.gap, 0.0);
}

// A lower bound above the current tour (an invalid one left by an earlier run) wrote
// rows no value of z meets, and the solver failed with the general error condition 10.
TEST_F(AtspMip, ALowerBoundAboveTheCurrentTourCannotMakeTheModelInfeasible) {
    SRandomProject t(6, 3);
    t.MakeTour({0, 1, 2, 3, 4, 5});
    t.project.currentRun.lowerBound = 3 * t.project.currentRun.distance;
    t.project.OnAtspMip();
    ASSERT_EQ(t.project.algoStats.size(), 1u) << (t.host.errors.empty() ? "" : t.host.errors[0]);
    EXPECT_NEAR(t.LastRow().distance, BruteForceOptimum(t.project), 1e-9);
}

TEST_F(AtspMip, LogsTheRunRecordWithoutAHeader) {
    SRandomProject t(5, 4);
    CTempFolder folder;
    t.host.OpenOutputLog(folder.File("run.log"));
    t.project.SetReportLevel(CReportLevel::kStandard);
    t.project.OnAtspMip();
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(LogTextAfterHeading(ReadFileText(folder.File("run.log")))
                  .rfind("Algo. No. =         1   Algorithm = ", 0),
              0u);
}

TEST_F(AtspMip, TheTimeLimitEndsTheRunWithItsMessageAndTheEarlierTour) {
    SRandomProject t(25, 2); // takes the solver well over 30 seconds
    t.project.timeLimitParam.Set(2.0);
    t.MakeTour({0, 1, 2});
    const STourSnapshot before = TakeTourSnapshot(t.project);
    const double start = GetClockSeconds();
    EXPECT_THROW(t.project.OnAtspMip(), CUserException);
    const double elapsed = GetClockSeconds() - start;
    ASSERT_FALSE(t.host.errors.empty());
    EXPECT_EQ(t.host.errors.back(),
              "The MIP solver could not find the optimal solution within the 2.000000 seconds "
              "time limit");
    EXPECT_EQ(TakeTourSnapshot(t.project), before);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
    EXPECT_FALSE(t.project.IsAlgorithmRunning());
    // The solver stops at its own limit; the run's grace period is never reached.
    EXPECT_LT(elapsed, 2.0 + kMipStopGraceSeconds);
}

TEST_F(AtspMip, AbortStopsTheSolverAndLeavesNoTour) {
    SRandomProject t(25, 2);
    t.host.abortAfterChecks = 20;
    const double start = GetClockSeconds();
    EXPECT_THROW(t.project.OnAtspMip(), CUserException);
    EXPECT_LT(GetClockSeconds() - start, 5.0); // the 30-second limit was not waited for
    EXPECT_TRUE(t.project.tours.empty());
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.project.currentRun.runStatus, -1);
}

TEST_F(AtspMip, TheModelGoesToAFreshTemporaryFileThatIsRemoved) {
    CTempFolder projectFolder, temporaryFolder;
    const std::string neighbour = projectFolder.Write("plant.tmp", "the user's own file");
    SRandomProject t(6, 3);
    t.project.SetPathName(projectFolder.File("plant.rovan"));
    const char* previous = std::getenv("TMPDIR");
    const std::string previousValue = previous ? previous : "";
    setenv("TMPDIR", temporaryFolder.path.c_str(), 1);
    t.project.OnAtspMip();
    previous ? setenv("TMPDIR", previousValue.c_str(), 1) : unsetenv("TMPDIR");
    ASSERT_EQ(t.project.algoStats.size(), 1u);
    EXPECT_EQ(ReadFileText(neighbour), "the user's own file");
    EXPECT_TRUE(std::filesystem::is_empty(temporaryFolder.path));
}

TEST_F(AtspMip, NoAnswerEndsTheCommandBeforeTheRun) {
    SRandomProject t(5, 3);
    t.MakeTour({0, 1, 2, 3, 4});
    t.host.defaultAnswer = false;
    t.project.OnAtspMip();
    ASSERT_EQ(t.host.questions.size(), 1u);
    EXPECT_EQ(t.host.questions[0].find("Solving the ATSP to optimality with a MIP solver may "
                                       "require long computation times,\r\n"),
              0u);
    EXPECT_TRUE(t.project.algoStats.empty());
    EXPECT_EQ(t.TourOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace
