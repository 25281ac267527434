// Orders an index array by the values it points at.
#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

// Fills index with 0..n-1 ordered by increasing values[index[i]]; equal values keep
// their index order (a stable sort), so ties are broken by the lower index.
template <typename T> void IndexSort(const std::vector<T>& values, std::vector<long>& index) {
    index.resize(values.size());
    std::iota(index.begin(), index.end(), 0L);
    std::stable_sort(index.begin(), index.end(),
                     [&values](long a, long b) { return values[static_cast<size_t>(a)] <
                                                         values[static_cast<size_t>(b)]; });
}
