// Text data export (parameter, facility and distance files) and the project report.
#pragma once

#include <iosfwd>
#include <string>

class CRovanDoc;

// The writers of a text data set.
void WriteParameters(const CRovanDoc& project, std::ostream& file);
void WriteFacilities(const CRovanDoc& project, std::ostream& file);
void WriteDistanceMatrix(const CRovanDoc& project, std::ostream& file);
// Export: parameter, facility and distance files beside the parameter file, all or none
// (false after a message).
bool ExportDataSet(CRovanDoc& project, const std::string& parameterFileName);
// Appends the project report to the file (raises CFileException on failure).
void WriteProjectReport(const CRovanDoc& project, const std::string& fileName);
