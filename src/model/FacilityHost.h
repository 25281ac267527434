// IFacilityHost: what a facility needs from the project that holds it when it moves or
// checks a value, handed to it by the caller. The project implements it; the facility
// itself knows no project, which keeps the include graph of the model free of circles.
#pragma once

#include "model/baselib/LonLat.h"

#include <string>

class CNode;

class IFacilityHost {
public:
    // The rectangle a facility's location must lie in.
    virtual const CLonLatRect& FacilityLimits() const = 0;
    // Where a location shows in the views.
    virtual SPoint FacilityViewPoint(const CLonLatPoint& point) const = 0;
    // The facility that holds a label, or null.
    virtual const CNode* FacilityLabelled(const std::string& label) const = 0;
    // Told before the facility takes a new location inside the limits.
    virtual void FacilityMoving(const CNode& facility, const CLonLatPoint& point) = 0;
    // Shows a refused value or location to the user (or drops it where nobody looks).
    virtual void ShowFacilityError(const std::string& message) const = 0;

protected:
    ~IFacilityHost() = default;
};
