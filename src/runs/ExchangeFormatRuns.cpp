// The exchange commands: the readers and writers of src/external (tour files) and
// src/data (facility tables) with the messages and the run of a read tour.
#include "runs/ExchangeFormatRuns.h"

#include "data/CsvTable.h"
#include "data/FacilityTable.h"
#include "data/GeoJson.h"
#include "external/ExternalFile.h"
#include "external/TsplibTour.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/SafeFile.h"

#include <filesystem>

namespace {
// Shows the message, then throws, so control never comes back to the caller. Code after a call to
// it may therefore rely on the tested condition having passed.
[[noreturn]] void Refuse(COrvWinApp& host, const std::string& message) {
    host.DisplayErrorMessage(message);
    throw CUserException();
}

// Writes a text file safely; a file error is shown and ends the command.
void WriteOrRefuse(CRovanDoc& project, const std::string& fileName, const std::string& text) {
    const CWaitCursor waitCursor(project.Host());
    try {
        WriteFileSafely(fileName, text);
    } catch (const CFileException& error) {
        Refuse(project.Host(), COrvWinApp::ConstructFileErrorMessage(error));
    }
}

// The count is compared with the whole project. The last condition matters for an empty project,
// where an empty tour would otherwise pass as 0 == 0.
bool TourHoldsEveryFacility(const CRovanDoc& project) {
    const CTour* tour = project.GetCurrentTour();
    return tour != nullptr && tour->facilityCount == project.GetFacilityCount() &&
           project.GetFacilityCount() > 0;
}

using TableParser = std::string (*)(std::string_view, SFacilityTable&);

// Shared by the CSV and GeoJSON imports, which differ only in parse. The parser fills a local
// table and returns an empty string, or the problem as text. The project is handed over for change
// only in the last call, after every check has passed.
void ImportFacilityFile(CRovanDoc& project, const std::string& fileName, TableParser parse) {
    COrvWinApp& host = project.Host();
    // A second way to fail beside CFileException: text left here by the reader refuses the file
    // before the parser sees any of it.
    std::string tooLarge;
    std::string text;
    try {
        text = ReadFacilityFile(fileName, tooLarge);
    } catch (const CFileException& error) {
        Refuse(host, COrvWinApp::ConstructFileErrorMessage(error));
    }
    if (!tooLarge.empty())
        Refuse(host, tooLarge);
    SFacilityTable table;
    if (const std::string problem = parse(text, table); !problem.empty())
        Refuse(host, Format("%s: %s", fileName.c_str(), problem.c_str()));
    AddFacilityTable(project, table, fileName);
}
} // namespace

void ReadTsplibTourCommand(CRovanDoc& project, const std::string& fileName) {
    project.RunAlgorithm(
        RunName::kTsplibTour, {},
        [&](CRunContext& context) {
            // With the error_code overload a size that cannot be found does not throw. The limit
            // is then skipped, and ReadTextLines is left to deal with the file.
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(fileName, error);
            if (!error && size > kMaxTourFileBytes)
                Refuse(context.host, Format("The TSPLIB tour file %s holds %ju bytes, more than "
                                            "any tour of a project takes",
                                            fileName.c_str(), size));
            std::vector<int> order;
            const std::string problem = ParseTsplibTour(project, ReadTextLines(fileName), order);
            if (!problem.empty())
                Refuse(context.host, Format("%s: %s", fileName.c_str(), problem.c_str()));
            // The old tours go only once the file has parsed without a problem; deleting them
            // earlier would lose them to a refused file.
            project.DeleteAllTours();
            CTour* tour = project.AddNewTour();
            CAlgoStat& run = project.currentRun;
            // The order holds indexes into facilities: {2, 0, 1} appends facilities[2],
            // facilities[0] and facilities[1], and raises the run's count by 3.
            for (int index : order) {
                tour->Append(project.facilities[static_cast<size_t>(index)], true);
                ++run.tourFacilityCount;
            }
            // Closed before it is measured, so that the length is taken from the finished round
            // trip and not from an open path.
            tour->Close();
            run.distance = tour->Length(project.distances);
            // A tour from a file bounds nothing: it need not be optimal.
            return SRunResult{.deltaObjective = 0, .lowerBound = 0, .iterations = 1,
                              .count = 0, .parameter = 0};
        },
        {.logHeader = false});
}

void WriteTsplibTourCommand(CRovanDoc& project, const std::string& fileName) {
    // Tested before any formatting or writing, so a refusal leaves an existing file of that name
    // untouched.
    if (!TourHoldsEveryFacility(project))
        Refuse(project.Host(), "A TSPLIB tour file holds a tour through every facility; the "
                               "current tour does not visit them all");
    // The text is formatted in full before WriteOrRefuse is entered. An exception from the
    // formatter therefore comes before the file is touched, and outside the handler for file
    // errors.
    WriteOrRefuse(project, fileName, FormatTsplibTour(project));
}

void ImportCsvFacilitiesCommand(CRovanDoc& project, const std::string& fileName) {
    ImportFacilityFile(project, fileName, ParseCsvFacilities);
}

void ExportCsvFacilitiesCommand(CRovanDoc& project, const std::string& fileName) {
    WriteOrRefuse(project, fileName, FormatCsvFacilities(project));
}

void ExportStatisticsCsvCommand(CRovanDoc& project, const std::string& fileName) {
    WriteOrRefuse(project, fileName, FormatStatisticsCsv(project));
}

void ImportGeoJsonFacilitiesCommand(CRovanDoc& project, const std::string& fileName) {
    ImportFacilityFile(project, fileName, ParseGeoJsonFacilities);
}

void ExportGeoJsonCommand(CRovanDoc& project, const std::string& fileName) {
    WriteOrRefuse(project, fileName, FormatGeoJson(project));
}
