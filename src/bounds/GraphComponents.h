// Connected components of a dense graph on the facilities 0..n-1.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Labels every facility with its component (0, 1, ...) in component; returns how many
// there are. linked(i, j) says whether an edge joins i and j; stack is room for n
// facilities, so that the caller's search allocates nothing.
template <typename TLinked>
int LabelComponents(int n, TLinked linked, std::vector<int>& component, std::vector<int>& stack) {
    std::fill(component.begin(), component.end(), -1);
    int count = 0;
    for (int start = 0; start < n; ++start) {
        if (component[static_cast<size_t>(start)] >= 0)
            continue;
        size_t top = 0;
        stack[top++] = start;
        component[static_cast<size_t>(start)] = count;
        while (top > 0) {
            const int i = stack[--top];
            for (int j = 0; j < n; ++j)
                if (component[static_cast<size_t>(j)] < 0 && linked(i, j)) {
                    component[static_cast<size_t>(j)] = count;
                    stack[top++] = j;
                }
        }
        ++count;
    }
    return count;
}
