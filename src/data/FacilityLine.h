// One facility line of a facility file: the full form (label, x, y, successor label,
// shape, size, colour, name) and the short form (x, y, successor number).
#pragma once

#include <iosfwd>
#include <string>

class CNode;
class CRovanDoc;

// Reads one facility line (full or short form) into the facility, which the project does
// not hold yet; false after the message when the line is refused.
bool ReadFacilityLine(CRovanDoc& project, CNode& node, std::istream& file,
                      std::string& successorLabel);
// Writes the facility as one full-form line with the given successor label.
void WriteFacilityLine(const CNode& node, std::ostream& file, const std::string& successorLabel);
