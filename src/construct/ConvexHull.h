// Convex Hull: the quad tour, widened by the facilities outside each of its four sides
// and then cleared of every facility where a side's chain turns inward, which leaves the
// facilities on the convex hull.
#pragma once

#include <cstdint>

class CRovanDoc;
struct SPoint;

// The turn at c between the links (p, c) and (c, n), in view units: negative when the
// chain turns inward there. Computed wide, so any view extent gives the exact sign.
int64_t HullTurn(const SPoint& p, const SPoint& c, const SPoint& n);

// Builds the hull tour as a new tour of the project (through BuildQuadTour), adds its
// links and length to the current run, its length change to the run's delta objective,
// and sets the run's count to quad facilities + insertions + removals. The caller
// deletes the tours first and, when tracing, has the Add Node, Insert Node and Remove
// Node reports open.
void BuildConvexHullTour(CRovanDoc& project);
