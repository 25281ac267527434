// Facility symbol shapes and their names.
#pragma once

#include <string>

enum SHAPE { kShapeEllipse = 0, kShapeRectangle, kShapeTriangle, kShapeDiamond, kShapeHexagon };
constexpr int kShapeCount = 5;

// "Ellipse", "Rectangle", "Triangle", "Diamond", "Hexagon"; "" outside 0..4.
const char* GetShapeName(int shape);
// A shape name (any letter case) or a decimal number, which decodes to its own value so
// that the caller's range check can name it; -1 when the text is neither.
long DecodeShape(const std::string& text);
