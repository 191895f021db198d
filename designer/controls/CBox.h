#pragma once
// Handler of the box control: a rectangle filled with one colour.
#include "designer/controls/LineBoxHandler.h"

namespace pw {

class CBox : public LineBoxHandler<BoxTraits> {};

} // namespace pw
