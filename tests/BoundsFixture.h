// Shared pieces of the bound, exact solver and outside-solver tests: seeded random
// projects (optionally with asymmetric distances), a brute-force optimum and outside
// programs; temporary folders and files come from DataTestSupport.h.
#pragma once

#include "DataTestSupport.h"
#include "TestHost.h"
#include "framework/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// A planar project of n random facilities; asymmetric distances scale each direction of a
// pair by its own factor in [0.5, 1.5).
struct SRandomProject : STestProject {
    SRandomProject(int n, long seed, bool asymmetric = false) {
        project.AddRandomFacilities(n, seed);
        if (!asymmetric)
            return;
        std::mt19937 generator(static_cast<unsigned>(seed));
        std::uniform_real_distribution<double> factor(0.5, 1.5);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (i != j)
                    project.SetDistance(i, j, project.distances[i][j] * factor(generator));
    }
    const CAlgoStat& LastRow() const { return *project.algoStats.back(); }
};

// The shortest closed tour by trying every order that starts at facility 0.
inline double BruteForceOptimum(const CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    double best = std::numeric_limits<double>::infinity();
    do {
        double length = project.distances[order.back()][order.front()];
        for (size_t k = 1; k < order.size(); ++k)
            length += project.distances[order[k - 1]][order[k]];
        best = std::min(best, length);
    } while (std::next_permutation(order.begin() + 1, order.end()));
    return best;
}

inline bool HasProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a shell command.
inline std::string RunProgram(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t count = 0;
        while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), count);
        pclose(pipe);
    }
    return output;
}

inline std::string TestData(const std::string& name) {
    return std::string(ROVAN_TEST_DATA_DIR) + "/" + name;
}
