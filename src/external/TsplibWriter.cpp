// The TSPLIB problem file: an asymmetric problem with a full matrix for the road network
// norm, otherwise a symmetric one with coordinates or, for great circle distances, the
// lower triangle. Distances and coordinates are scaled by 1000 to whole numbers.
#include "external/FormulationWriter.h"

#include "external/ExternalFile.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/BaseMessages.h"

#include <limits>

namespace {
// d x 1000 cut toward zero. A product beyond the range of long (a distance edited or
// imported as huge or infinite) is written as the largest weight: converting it would be
// undefined.
long ScaledDistance(double distance) {
    const double scaled = distance * 1000.0;
    constexpr double kLongRange = 9223372036854775808.0; // 2^63
    if (!(scaled < kLongRange))
        return std::numeric_limits<long>::max();
    if (!(scaled > -kLongRange))
        return std::numeric_limits<long>::min();
    return static_cast<long>(scaled);
}

// Coordinates times 1000 in 64-bit arithmetic: the product of a large world coordinate
// would not fit 32 bits.
std::string CoordinateLines(const CRovanDoc& project) {
    std::string text;
    for (const CNode* node : project.facilities)
        text += Format("%3d\t%8lld\t%8lld\n", node->index + 1,
                       static_cast<long long>(node->location.x) * 1000,
                       static_cast<long long>(node->location.y) * 1000);
    return text;
}

// Row i of the matrix from column 0 up to lastColumn.
std::string MatrixRow(const CRovanDoc& project, int i, int lastColumn) {
    std::string text;
    for (int j = 0; j <= lastColumn; ++j)
        text += Format("%ld\t", ScaledDistance(project.distances[i][j]));
    return text + "\n";
}

const char* EdgeWeightTypeLine(int norm) {
    switch (norm) {
    case kNormRectilinear:
        return "EDGE_WEIGHT_TYPE : MAN_2D\n";
    case kNormEuclidean:
        return "EDGE_WEIGHT_TYPE : EUC_2D\n";
    case kNormChebyshev:
        return "EDGE_WEIGHT_TYPE : MAX_2D\n";
    default:
        return "";
    }
}
} // namespace

std::string FormatTsplibFormulation(const CRovanDoc& project) {
    const int n = project.GetFacilityCount();
    const int norm = project.GetDistanceNorm();
    const bool asymmetric = norm == kNormNetwork;
    std::string text = Format("NAME : \t%s\nTYPE :\t%s\n", project.GetTitle().c_str(),
                              asymmetric ? "ATSP" : "TSP");
    text += Format("COMMENT : \t%d facilities with all coordinates and distances times 1000\n"
                   "DIMENSION : \t%d\n",
                   n, n);
    if (asymmetric || norm == kNormGreatCircle) {
        text += Format("EDGE_WEIGHT_TYPE : EXPLICIT\nEDGE_WEIGHT_FORMAT : %s\n"
                       "DISPLAY_DATA_TYPE : TWOD_DISPLAY\nEDGE_WEIGHT_SECTION\n",
                       asymmetric ? "FULL_MATRIX" : "LOWER_DIAG_ROW");
        for (int i = 0; i < n; ++i)
            text += MatrixRow(project, i, asymmetric ? n - 1 : i);
    } else {
        text += EdgeWeightTypeLine(norm);
        text += "NODE_COORD_SECTION\n" + CoordinateLines(project);
    }
    text += "DISPLAY_DATA_SECTION\n" + CoordinateLines(project) + "EOF\n";
    return text;
}

namespace {
// Run end of a write command, however the writing ends.
struct SWriteRunEnd {
    CRovanDoc& project;
    COrvWinApp& app;
    ~SWriteRunEnd() {
        project.DisableAbortAlgorithm();
        app.EndWaitCursor();
        project.SetIsAlgorithmRunning(false);
    }
};

// Run start and run end of a write command around the writing itself.
void RunWriteCommand(CRovanDoc& project, const std::string& fileName,
                     std::string (*format)(const CRovanDoc&)) {
    COrvWinApp& app = project.Host();
    project.SetIsAlgorithmRunning(true);
    app.BeginWaitCursor();
    const SWriteRunEnd runEnd{project, app};
    try {
        WriteCrLfTextFile(fileName, format(project));
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        throw CUserException();
    }
}
} // namespace

void WriteTspFormulationCommand(CRovanDoc& project, const std::string& fileName) {
    RunWriteCommand(project, fileName, FormatTsplibFormulation);
}

void WriteLpFormulationCommand(CRovanDoc& project, const std::string& fileName) {
    RunWriteCommand(project, fileName, FormatLpFormulation);
}
