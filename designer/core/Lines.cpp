/*
 * Classifies a point against a segment from one cross product and then plain coordinate
 * comparisons.
 */
#include "designer/core/Lines.h"

#include <cmath>

namespace pw {

double Max(double a, double b) { return a > b ? a : b; }

int16_t bPointOnLine(double ax, double ay, double bx, double by, double px, double py) {
    const double c = std::fabs((px - ax) * (by - ay) - (py - ay) * (bx - ax));
    // With A equal to B both sides are 0, so a zero-length segment gives 0.
    if (c >= Max(std::fabs(bx - ax), std::fabs(by - ay))) return 0;
    if ((bx < ax && ax < px) || (by < ay && ay < py)) return 1;
    if ((px < ax && ax < bx) || (py < ay && ay < by)) return 1;
    if ((ax < bx && bx < px) || (ay < by && by < py)) return 3;
    if ((px < bx && bx < ax) || (py < by && by < ay)) return 3;
    return 2;
}

} // namespace pw
