// The odd-component heuristic finds the blossoms that fractional points of the subtour
// relaxation break, and none that a tour or a point without an odd component breaks.
#include "bounds/BlossomSeparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

struct SEdge {
    int i, j;
    double x;
};

struct SPointCase {
    const char* name;
    int n;
    std::vector<SEdge> edges;
    // The handles of the blossoms expected, each sorted; empty when none is broken.
    std::vector<std::vector<int>> handles;
};

std::vector<double> FullMatrix(int n, const std::vector<SEdge>& edges) {
    std::vector<double> weight(static_cast<size_t>(n * n), 0.0);
    for (const SEdge& e : edges) {
        weight[static_cast<size_t>(e.i * n + e.j)] = e.x;
        weight[static_cast<size_t>(e.j * n + e.i)] = e.x;
    }
    return weight;
}

// Every tour satisfies every blossom, so a blossom found must at least be well formed:
// an odd number (three or more) of teeth, disjoint, each leaving the handle.
void ExpectWellFormed(const SBlossom& blossom, int n) {
    ASSERT_GE(blossom.teeth.size(), 3u);
    EXPECT_EQ(blossom.teeth.size() % 2, 1u);
    std::vector<int> uses(static_cast<size_t>(n), 0);
    for (const int v : blossom.handle)
        uses[static_cast<size_t>(v)] = 1;
    for (const auto& [inside, outside] : blossom.teeth) {
        EXPECT_EQ(uses[static_cast<size_t>(inside)], 1) << inside << " is not in the handle";
        EXPECT_EQ(uses[static_cast<size_t>(outside)], 0) << outside << " is in the handle";
        uses[static_cast<size_t>(inside)] = 2;
        uses[static_cast<size_t>(outside)] = -1;
    }
}

class BlossomSeparation : public ::testing::TestWithParam<SPointCase> {};

TEST_P(BlossomSeparation, FindsTheBrokenBlossomsOfAFractionalPoint) {
    const SPointCase& c = GetParam();
    CBlossomSeparator separator(c.n);
    std::vector<SBlossom> found;
    separator.Find(FullMatrix(c.n, c.edges), 1e-6, found);
    std::vector<std::vector<int>> handles;
    for (SBlossom& blossom : found) {
        ExpectWellFormed(blossom, c.n);
        std::sort(blossom.handle.begin(), blossom.handle.end());
        handles.push_back(blossom.handle);
    }
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(handles, c.handles);
}

INSTANTIATE_TEST_SUITE_P(
    Points, BlossomSeparation,
    ::testing::Values(
        // Two half triangles tied by three full edges: every subtour constraint holds, and
        // each triangle is the handle of a blossom broken by one half.
        SPointCase{"TwoTriangles",
                   6,
                   {{0, 1, 0.5},
                    {1, 2, 0.5},
                    {0, 2, 0.5},
                    {3, 4, 0.5},
                    {4, 5, 0.5},
                    {3, 5, 0.5},
                    {0, 3, 1},
                    {1, 4, 1},
                    {2, 5, 1}},
                   {{0, 1, 2}, {3, 4, 5}}},
        // A tour: no fractional edge, no handle.
        SPointCase{"Tour", 5, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 0, 1}}, {}},
        // A half square with four full edges out: an even number of teeth is no blossom.
        SPointCase{"EvenTeeth",
                   8,
                   {{0, 1, 0.5},
                    {1, 2, 0.5},
                    {2, 3, 0.5},
                    {3, 0, 0.5},
                    {0, 2, 0.5},
                    {1, 3, 0.5},
                    {0, 4, 1},
                    {1, 5, 1},
                    {2, 6, 1},
                    {3, 7, 1},
                    {4, 5, 0.5},
                    {5, 6, 0.5},
                    {6, 7, 0.5},
                    {7, 4, 0.5},
                    {4, 6, 0.5},
                    {5, 7, 0.5}},
                   {}},
        // Facility 6 reaches the triangle by two full edges: those teeth share an end, so
        // it joins the handle, and the remaining tooth 2-5 (one, not three) breaks nothing.
        SPointCase{"SharedToothEnd",
                   7,
                   {{0, 1, 0.5}, {1, 2, 0.5}, {0, 2, 0.5}, {0, 6, 1}, {1, 6, 1}, {2, 5, 1}},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
