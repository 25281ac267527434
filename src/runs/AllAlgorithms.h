// The all-algorithms run: sixteen construction combinations one after the other, each
// result improved by three-exchange, keeping the shortest complete tour.
#pragma once

// The number of construction combinations the run goes through.
inline constexpr int kAllAlgorithmsCombinations = 16;
// After them, combinations that end with the neighbour-list, Lin-Kernighan and annealing
// improvements, and one completed by Optimal Insertion.
inline constexpr int kAllAlgorithmsExtraCombinations = 4;

inline constexpr const char* kAllAlgorithmsQuestion =
    "Executing all algorithms in sequence may require long computation times,\r\n"
    "especially for large projects on machines with a single or slow processor! \r\n"
    "Do you wish to continue?";

// Shown instead of the question when the project has fewer than two facilities, which
// every construction needs.
inline constexpr const char* kAllAlgorithmsNeedFacilities =
    "All Algorithms needs a project with at least two facilities.";
