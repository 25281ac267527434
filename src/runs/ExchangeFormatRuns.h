// The commands that exchange a project with other programs' files after their file
// dialogs: TSPLIB tour files, CSV facility tables and the statistics as CSV, GeoJSON.
// Each reader checks the whole file before it changes anything: a file it refuses is
// reported (naming the line or feature) and leaves the project as it was, and the command
// ends with CUserException. A file that cannot be written is reported the same way.
#pragma once

#include <string>

class CRovanDoc;

// Reads a TSPLIB tour file as the current tour, recorded as a "TSPLIB Tour" run.
void ReadTsplibTourCommand(CRovanDoc& project, const std::string& fileName);
// Writes the current tour (which holds every facility) as a TSPLIB tour file.
void WriteTsplibTourCommand(CRovanDoc& project, const std::string& fileName);

// Adds the facilities of a CSV file to the open project; world limits that do not hold
// them are widened after a question (No leaves the project as it was).
void ImportCsvFacilitiesCommand(CRovanDoc& project, const std::string& fileName);
// Writes the facilities with their tour positions as CSV.
void ExportCsvFacilitiesCommand(CRovanDoc& project, const std::string& fileName);
// Writes the statistics table as CSV: a header row and one row per run.
void ExportStatisticsCsvCommand(CRovanDoc& project, const std::string& fileName);

// Adds the Point features of a GeoJSON file to the open (geographic) project, as the CSV
// import does.
void ImportGeoJsonFacilitiesCommand(CRovanDoc& project, const std::string& fileName);
// Writes the facilities as Points and the current tour as a LineString.
void ExportGeoJsonCommand(CRovanDoc& project, const std::string& fileName);
