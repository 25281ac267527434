// Opening a TSPLIB problem file (.tsp, .atsp) as a project.
//
// Coordinates (EUC_2D, CEIL_2D, ATT, MAN_2D, MAX_2D) become planar facilities; GEO becomes
// geographic facilities under the great-circle norm; EXPLICIT matrices (FULL_MATRIX,
// UPPER_ROW, LOWER_ROW, UPPER_DIAG_ROW, LOWER_DIAG_ROW) are read as distances under the
// network norm, the diagonal taken as 0. The distance matrix always holds the distances
// the file's own edge weight type defines (rounded as TSPLIB rounds them), so tour lengths
// agree with published TSPLIB results.
//
// Fractional planar coordinates are scaled by the smallest power of ten (at most 10^9)
// that makes every coordinate of the file a whole number while the largest stays within
// 10^9 in magnitude; the distance factor is set to the inverse scale so that recomputing
// distances with the norm gives lengths in the file's units again. When the cap is
// reached the scaled coordinates are rounded to the nearest whole number.
#pragma once

#include <string>

class CRovanDoc;

bool IsTsplibExtension(const std::string& lowerExtension);
// Reads the file into the empty project (the application's current document). False
// after a message naming the file and line when the file cannot be used; the project is
// then empty.
bool ImportTsplibProject(CRovanDoc& project, const std::string& path);
// The same from the file's text.
bool ImportTsplibText(CRovanDoc& project, const std::string& fileName, const std::string& text);
