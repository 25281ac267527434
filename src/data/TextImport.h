// Text data import: the parameter file, the facility file with the tour rebuilt from the
// successor labels, and the distance file of the network norm.
#pragma once

#include "data/BaseDecoder.h"

#include <iosfwd>
#include <string>

class CRovanDoc;

// Item 0 (number of points) of the parameter file; else the base decoder.
int DecodeAttribute(CRovanDoc& project, unsigned long id, const std::string& text, long* value,
                    const char* line);
// Item 1 (points file name) of the parameter file; else the base decoder.
int DecodeAttribute(CRovanDoc& project, unsigned long id, const std::string& text,
                    std::string* value, const char* line);
// The readers of a text data set; each raises CUserException after its message.
void ReadParameterFile(CRovanDoc& project, std::istream& file, long& numberOfPoints);
void ReadFacilityFile(CRovanDoc& project, std::istream& file, long count);
void ReadDistanceFile(CRovanDoc& project, std::istream& file);
// Imports the data set whose parameter file is path into the empty project; false after a
// message (the project emptied) when it fails.
bool ImportDataSet(CRovanDoc& project, const std::string& path);
