#pragma once
// Whether a point lies on a line segment (the canvas's hit test for lines).
#include <cstdint>

namespace pw {

// 0: P is not on the line through A and B; 1: on it beyond A; 2: on the
// segment, ends included; 3: on it beyond B. A point counts as on the line
// while its distance from it is under about one unit.
int16_t bPointOnLine(double ax, double ay, double bx, double by, double px, double py);
double Max(double a, double b);

} // namespace pw
