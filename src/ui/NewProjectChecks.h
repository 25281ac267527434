// The checks and the store of the New Project wizard's "Limits" page, apart from its
// widgets: the field texts go in, the project's new values or the refused field come out.
// The values pass the project's attribute decoder, which reports a refusal itself; the
// page's own range checks report theirs through the host the same way.
#pragma once

#include "model/baselib/LonLat.h"

#include <string>

class CRovanDoc;

// The page's fields, in the order the focus moves to them after a refusal.
enum class ENewProjectField {
    kNone,
    kName,
    kProjection,
    kMinX,
    kMaxX,
    kMinY,
    kMaxY,
    kRadius,
    kFactor,
    kMapFile
};

// The distance norm radios, top to bottom.
enum ENormPosition {
    kNormGreatCirclePosition = 0,
    kNormNetworkPosition = 1,
    kNormRectilinearPosition = 2,
    kNormEuclideanPosition = 3,
    kNormChebyshevPosition = 4
};

constexpr int kMaxProjectNameLength = 63;

struct SNewProjectInput {
    std::string name;
    int projection = 0;
    std::string minX, maxX, minY, maxY; // or west, east, south, north in degrees
    std::string radius;
    int normPosition = kNormEuclideanPosition;
    std::string factor;
    std::string mapFile;
};

struct SNewProjectValues {
    std::string name;
    int projection = 0;
    CLonLatRect limits;
    double radius = 0;
    int norm = 0;
    double factor = 1;
    std::string mapFile;
};

struct SNewProjectCheck {
    ENewProjectField field = ENewProjectField::kNone; // kNone: accepted
    std::string message; // the page's own message; empty when the decoder reported
};

// True when every character may be typed in the project name field.
bool IsProjectNameText(const std::string& text);
// Reads and checks the fields in the page's order; the first refusal wins and has been
// reported when this returns.
SNewProjectCheck CheckNewProject(const SNewProjectInput& input, CRovanDoc& project,
                                 SNewProjectValues& values);
// Stores accepted values: title, projection and world limits, radius, norm, factor, map.
void StoreNewProject(const SNewProjectValues& values, CRovanDoc& project);
