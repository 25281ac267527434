// TSPLIB tour files (TYPE : TOUR): the tour as the numbers 1 to n of the facilities in
// project order, the numbering the TSPLIB problem writer and reader use, in a TOUR_SECTION
// ended by -1. Other solvers read and write them, and TSPLIB ships its optimal tours so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CRovanDoc;

// The largest tour file read: a tour of the most facilities a project holds takes well
// under a megabyte, so anything far larger is no tour of a project.
constexpr std::uintmax_t kMaxTourFileBytes = 64u << 20;

// The tour of a file's lines as facility indices (0-based, project order), or the message
// that names the line and says why the lines hold no tour of the project: another TYPE,
// a DIMENSION other than the project's facility count, a number outside 1 to n, a facility
// met twice, a section that ends before every facility. Nothing of the project changes.
std::string ParseTsplibTour(const CRovanDoc& project, const std::vector<std::string>& lines,
                            std::vector<int>& order);

// The current tour as a TSPLIB tour file ("\n" line ends); the tour must hold every
// facility once.
std::string FormatTsplibTour(const CRovanDoc& project);
