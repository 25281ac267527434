// CNode: one facility of the project, a labelled point with a name, a display symbol and
// the mark that says how often it stands on the current tour.
#pragma once

#include "framework/Object.h"
#include "model/FacilityHost.h"
#include "model/baselib/LonLat.h"
#include "model/baselib/PRGB.h"

#include <cstdint>
#include <string>

constexpr int kMaxLabelLength = 9;
constexpr int kMaxNameLength = 63;
constexpr long kMinSymbolSize = 1;
constexpr long kMaxSymbolSize = 1024;
constexpr int kNewFacilityColorIndex = 4;

// Kinds of the values ValidateText and ValidateNumber check.
enum EValidationKind {
    kValidateLabel = 0,
    kValidateName = 1,
    kValidateX = 2,
    kValidateY = 3,
    kValidateColor = 4,
    kValidateShape = 5,
    kValidateSize = 6,
    kValidateSuccessor = 7,
};

class CNode : public CObject {
public:
    CNode() = default;
    // Sets the location through SetLocation (which raises CUserException after its
    // message when the point lies outside the world), then the symbol; a non-empty
    // label or name is validated without a data line, and a rejected one stays empty.
    CNode(IFacilityHost& host, const CLonLatPoint& location, long symbolSize, int shape,
          CPRGB color, const std::string& label, const std::string& name);
    CNode(const CNode&) = default;
    CNode& operator=(const CNode&) = default;
    const char* GetRuntimeClassName() const override { return "CNode"; }

    // Stores the point when the host's world limits hold it and updates the view point;
    // otherwise shows the out-of-limits message and raises CUserException.
    void SetLocation(IFacilityHost& host, const CLonLatPoint& point);
    void SetLocation(IFacilityHost& host, int32_t x, int32_t y) {
        SetLocation(host, CLonLatPoint(x, y));
    }
    void SetSymbolSize(long size);

    // Checks text for the kind (label, name or successor label); on success assigns it
    // to target and returns true. On failure shows the message (with the line context
    // when a data line is given) and returns false, target unchanged.
    bool ValidateText(const IFacilityHost& host, int kind, const std::string& text,
                      std::string& target, const char* line) const;
    // Reads text as a decimal integer (or a colour or shape name) for the kind and
    // checks its range; stores it in target on success.
    bool ValidateNumber(const IFacilityHost& host, int kind, const std::string& text, long& target,
                        const char* line) const;

    // --- the facility's record in a project file (model/ArchiveForms.cpp)
    void Serialize(CArchive& archive) override;

    std::string label;
    std::string name;
    int32_t index = -1;
    int32_t tourVisits = 0;
    CLonLatPoint location;
    SPoint viewPoint;
    int32_t symbolSize = 0;
    int32_t shape = -1;
    CPRGB color;
    SRect symbolRect;

private:
    void UpdateSymbolRect();
    static void ReportInvalid(const IFacilityHost& host, const std::string& message,
                              const char* line);
};
