// Blossom inequalities for symmetric tours, found by the odd-component heuristic. A
// blossom is a handle H (a set of facilities) and an odd number k >= 3 of disjoint teeth
// (edges with one end in H); every tour satisfies
//     x(E(H)) + x(teeth) <= |H| + (k - 1) / 2.
// Subtour constraints alone leave a wide gap on some instances (their LP optimum is a
// fractional 2-matching with odd cycles); blossoms cut those off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SBlossom {
    std::vector<int> handle;
    // (end in the handle, end outside)
    std::vector<std::pair<int, int>> teeth;
};

class CBlossomSeparator {
public:
    explicit CBlossomSeparator(int n);

    // weight holds the solution's edge values as a full symmetric n x n matrix (row-major).
    // Appends the blossoms the solution breaks by more than violation.
    void Find(const std::vector<double>& weight, double violation, std::vector<SBlossom>& found);

private:
    double Weight(int i, int j) const { return (*weight)[Index(i, j)]; }
    size_t Index(int i, int j) const {
        return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
    }
    int MarkFractionalComponents();
    void GatherHandle(int component);
    void CollectTeeth();
    double Violation() const;

    const int n;
    const std::vector<double>* weight = nullptr;
    std::vector<int> component, stack, outsideTeeth;
    std::vector<uint8_t> inHandle;
    std::vector<int> handle;
    std::vector<std::pair<int, int>> teeth;
};
