/*
 * Translates between shape numbers and names through one table, whose order must match the SHAPE
 * values.
 */
#include "model/baselib/Shape.h"

#include "model/baselib/TextUtil.h"

namespace {
const char* const kShapeNames[kShapeCount] = {"Ellipse", "Rectangle", "Triangle", "Diamond",
                                              "Hexagon"};
}

const char* GetShapeName(int shape) {
    if (shape < 0 || shape >= kShapeCount)
        return "";
    return kShapeNames[shape];
}

long DecodeShape(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    long number = 0;
    // Numbers return without a range check: "9" gives 9, for which GetShapeName returns "".
    if (ParseLong(trimmed, number))
        return number;
    for (int i = 0; i < kShapeCount; ++i)
        if (EqualsIgnoreCase(trimmed, kShapeNames[i]))
            return i;
    return -1;
}
