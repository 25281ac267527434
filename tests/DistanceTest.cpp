// Distance norms, the factor, and the full matrix computation.
#include "DataTestSupport.h"
#include "TestHost.h"
#include "model/RoutePlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the distance matrix a project computes from its facility coordinates: each norm's value,
// the factor, the exits for a norm that cannot be computed, and the log output. A test builds an
// STestProject, adds facilities, sets the norm or factor and then computes, because the setters
// alone leave the matrix as it was. Failures show up twice, as a CUserException and as a message
// collected in t.host.errors. The last test compares the full computation with ComputeDistance,
// pair by pair.
struct SNormCase {
    const char* name;
    int norm;
    double factor;
    double expected;
};

class PlanarNorms : public ::testing::TestWithParam<SNormCase> {};

TEST_P(PlanarNorms, PairAtZeroAndThreeFour) {
    const SNormCase& c = GetParam();
    STestProject t;
    t.Add(0, 0);
    t.Add(3, 4);
    t.project.SetDistanceNorm(c.norm);
    t.project.SetDistanceFactor(c.factor);
    t.ComputeDistances();
    EXPECT_DOUBLE_EQ(t.project.distances[0][1], c.expected);
    EXPECT_DOUBLE_EQ(t.project.distances[1][0], c.expected);
    EXPECT_EQ(t.project.distances[0][0], 0.0);
    EXPECT_EQ(t.project.distances[1][1], 0.0);
}

// For the offset (3, 4) the norms give 3 + 4 = 7, sqrt(9 + 16) = 5 and max(3, 4) = 4, so no two
// norms can be mixed up. The factor multiplies the finished norm.
const SNormCase kNormCases[] = {
    {"Rectilinear", kNormRectilinear, 1.0, 7},  {"Euclidean", kNormEuclidean, 1.0, 5},
    {"Chebyshev", kNormChebyshev, 1.0, 4},      {"RectilinearTwice", kNormRectilinear, 2.0, 14},
    {"EuclideanTwice", kNormEuclidean, 2.0, 10}, {"ChebyshevTwice", kNormChebyshev, 2.0, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlanarNorms, ::testing::ValuesIn(kNormCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Distances, FullComputationIsSymmetricWithZeroDiagonal) {
    STestProject t;
    t.project.AddRandomFacilities(40, 99);
    const CDoubleMatrix& d = t.project.distances;
    ASSERT_EQ(d.GetRows(), 40);
    EXPECT_TRUE(d.IsSymmetric());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(d[i][i], 0.0);
}

// The factor is built into the stored entries, not applied on reading: 10 stays until
// ComputeAllDistances turns it into 3 * 10 = 30.
TEST(Distances, FactorTakesEffectOnlyAtTheNextComputation) {
    STestProject t;
    t.Add(0, 0);
    t.Add(0, 10);
    t.ComputeDistances();
    t.project.SetDistanceFactor(3.0);
    EXPECT_EQ(t.project.distances[0][1], 10.0);
    t.project.ComputeAllDistances();
    EXPECT_EQ(t.project.distances[0][1], 30.0);
}

// The difference in x is 4,000,000,000, above the 32-bit maximum of 2,147,483,647. Subtracting in
// 32 bits would wrap to -294,967,296.
TEST(Distances, CoordinatesFarApartDoNotWrap) {
    STestProject t(CLonLatRect(-2000000000, -10, 2000000000, 10));
    t.Add(-2000000000, 0);
    t.Add(2000000000, 0);
    t.project.SetDistanceNorm(kNormRectilinear);
    t.ComputeDistances();
    EXPECT_EQ(t.project.distances[0][1], 4e9);
}

TEST(Distances, GreatCircleUsesPackedDegreesAndTheWorldRadius) {
    // Packed degrees, minutes and seconds: the equator from 0 to 90 degrees east.
    STestProject t(CLonLatRect(-1800000, -900000, 1800000, 900000), 1);
    t.Add(0, 0);
    t.Add(900000, 0);
    t.Add(0, 900000);
    t.project.SetDistanceNorm(kNormGreatCircle);
    t.ComputeDistances();
    // The three points lie pairwise 90 degrees apart, so each distance is a quarter of a great
    // circle, about 10007.5.
    const double quarter = 6371.0 * M_PI / 2;
    EXPECT_NEAR(t.project.distances[0][1], quarter, 1e-9);
    EXPECT_NEAR(t.project.distances[1][2], quarter, 1e-9);
    EXPECT_NEAR(t.project.distances[0][2], quarter, 1e-9);
}

TEST(Distances, NetworkNormWithoutServiceFailsWithAMessage) {
    STestProject t(CLonLatRect(-1800000, -900000, 1800000, 900000), 1);
    t.Add(0, 0);
    t.Add(10000, 0);
    t.project.SetDistanceNorm(kNormNetwork);
    EXPECT_THROW(t.ComputeDistances(), CUserException);
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], kRoutePlannerUnavailableMessage);
}

TEST(Distances, UnknownNormEndsTheComputation) {
    STestProject t;
    t.Add(0, 0);
    t.Add(1, 1);
    // The setter accepts the unknown number; only the computation refuses it.
    t.project.SetDistanceNorm(7);
    EXPECT_THROW(t.ComputeDistances(), CUserException);
    EXPECT_EQ(t.host.errors.size(), 1u);
}

TEST(Distances, DebugLevelWritesTheMatrixToTheLog) {
    STestProject t;
    const CTempFolder folder;
    const std::string log = folder.File("distances.log");
    t.host.OpenOutputLog(log);
    t.project.SetReportLevel(5);
    t.Add(0, 0);
    t.Add(3, 4);
    t.ComputeDistances();
    const std::string text = LogTextAfterHeading(ReadFileText(log));
    // rfind with position 0 tests for a prefix: the heading must open the text.
    EXPECT_EQ(text.rfind("\n\nDistances\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("    5.00"), std::string::npos) << text;
}

// 40.446111 degrees is 40 degrees 26 minutes 46 seconds, packed as 402646. 123.9999 comes to 59
// minutes 59.64 seconds, which rounds to 60 seconds and must carry up to 1240000 instead of giving
// 1235960. The way back may differ by up to one second, 1/3600 degree.
TEST(GeographicPoints, PackingRoundTripsWholeSeconds) {
    struct {
        double degrees;
        int32_t packed;
    } cases[] = {{40.446111, 402646}, {-79.982222, -795856}, {0.0, 0}, {123.9999, 1240000}};
    for (const auto& c : cases) {
        EXPECT_EQ(CLonLatPoint::FracDegToDegMinSec(c.degrees), c.packed) << c.degrees;
        EXPECT_NEAR(CLonLatPoint::DegMinSecToFracDeg(c.packed), c.degrees, 1.0 / 3600) << c.packed;
    }
}

TEST(Distances, FullComputationEqualsThePairwiseNormBitForBit) {
    for (int norm : {kNormGreatCircle, kNormRectilinear, kNormEuclidean, kNormChebyshev}) {
        const bool geographic = norm == kNormGreatCircle;
        STestProject t(geographic ? CLonLatRect(-1800000, -800000, 1800000, 800000)
                                  : CLonLatRect(-5000, -5000, 5000, 5000),
                       geographic ? 1 : 0);
        t.project.AddRandomFacilities(70, 5);
        t.project.SetDistanceNorm(norm);
        t.project.SetDistanceFactor(1.5);
        t.project.ComputeAllDistances();
        for (const CNode* a : t.project.facilities) {
            for (const CNode* b : t.project.facilities) {
                if (a != b) {
                    // ASSERT_EQ on doubles allows no rounding difference, so both paths must do
                    // the same arithmetic in the same order, factor included.
                    ASSERT_EQ(t.project.distances[a->index][b->index], t.project.ComputeDistance(*a, *b))
                        << norm << " " << a->index << " " << b->index;
                }
            }
        }
    }
}

} // namespace
