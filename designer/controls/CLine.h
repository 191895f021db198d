#pragma once
// Handler of the line control: a straight segment between two end points.
#include "designer/controls/LineBoxHandler.h"

namespace pw {

class CLine : public LineBoxHandler<LineTraits> {};

} // namespace pw
