#include "bounds/BlossomSeparation.h"

#include "bounds/GraphComponents.h"

#include <algorithm>

namespace {
// Edges within this of 0 or 1 count as integral.
constexpr double kIntegral = 1e-5;
} // namespace

CBlossomSeparator::CBlossomSeparator(int n)
    : n(n), component(static_cast<size_t>(n)), stack(static_cast<size_t>(n)),
      outsideTeeth(static_cast<size_t>(n)), inHandle(static_cast<size_t>(n)) {
    handle.reserve(static_cast<size_t>(n));
    teeth.reserve(static_cast<size_t>(n));
}

// Each component of the fractional edges is a handle; the edges at one that leave it are
// its teeth. An odd number of them breaks the blossom by nearly one when the rest of the
// handle's boundary is empty.
void CBlossomSeparator::Find(const std::vector<double>& weights, double violation,
                             std::vector<SBlossom>& found) {
    weight = &weights;
    const int components = MarkFractionalComponents();
    for (int c = 0; c < components; ++c) {
        GatherHandle(c);
        if (handle.size() < 2)
            continue;
        CollectTeeth();
        if (teeth.size() < 3 || teeth.size() % 2 == 0 || Violation() <= violation)
            continue;
        found.push_back({handle, teeth});
    }
    weight = nullptr;
}

int CBlossomSeparator::MarkFractionalComponents() {
    return LabelComponents(
        n,
        [this](int i, int j) {
            const double x = Weight(i, j);
            return x > kIntegral && x < 1 - kIntegral;
        },
        component, stack);
}

void CBlossomSeparator::GatherHandle(int c) {
    handle.clear();
    for (int i = 0; i < n; ++i) {
        inHandle[static_cast<size_t>(i)] = component[static_cast<size_t>(i)] == c;
        if (inHandle[static_cast<size_t>(i)])
            handle.push_back(i);
    }
}

// Teeth must be disjoint: a facility outside with two teeth into the handle joins it,
// which takes away both and keeps their number's parity.
void CBlossomSeparator::CollectTeeth() {
    for (;;) {
        teeth.clear();
        std::fill(outsideTeeth.begin(), outsideTeeth.end(), 0);
        for (const int u : handle)
            for (int v = 0; v < n; ++v)
                if (!inHandle[static_cast<size_t>(v)] && Weight(u, v) >= 1 - kIntegral) {
                    teeth.push_back({u, v});
                    ++outsideTeeth[static_cast<size_t>(v)];
                }
        bool grew = false;
        for (const auto& [inside, outside] : teeth)
            if (outsideTeeth[static_cast<size_t>(outside)] > 1 &&
                !inHandle[static_cast<size_t>(outside)]) {
                inHandle[static_cast<size_t>(outside)] = 1;
                handle.push_back(outside);
                grew = true;
            }
        if (!grew)
            break;
    }
    // Two teeth at one facility of the handle would not be disjoint either.
    std::fill(outsideTeeth.begin(), outsideTeeth.end(), 0);
    for (const auto& tooth : teeth)
        if (++outsideTeeth[static_cast<size_t>(tooth.first)] > 1) {
            teeth.clear();
            return;
        }
}

// How far the solution exceeds the blossom's right-hand side.
double CBlossomSeparator::Violation() const {
    double left = 0;
    for (size_t a = 0; a < handle.size(); ++a)
        for (size_t b = a + 1; b < handle.size(); ++b)
            left += Weight(handle[a], handle[b]);
    for (const auto& [inside, outside] : teeth)
        left += Weight(inside, outside);
    const double right =
        static_cast<double>(handle.size()) + static_cast<double>(teeth.size() - 1) / 2;
    return left - right;
}
