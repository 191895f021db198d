#pragma once
// The control factory of the canvas: a handler object for a type tag, and
// the creation of a control in a free ControlArray slot.
#include "designer/core/IBrevoControl.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pw {

using ControlHandlerFactory = std::shared_ptr<IBrevoControl> (*)();

// One row of the factory table: the tag and code of a row of the control-type
// table (designer/core/ControlTypes.h) and the type's handler factory.
struct ControlHandlerEntry {
    const char* tag;
    int32_t ctlType;
    ControlHandlerFactory make;
};

// The factory of an input or media type (InputMediaHandlers.cpp); nullptr
// for the other types.
ControlHandlerFactory InputMediaHandlerFactory(int32_t ctlType);
// One row per control type, in the control-type table's order.
const std::vector<ControlHandlerEntry>& ControlHandlerTable();

// A new handler for a tag, with its type code; nullptr for an unknown tag.
std::shared_ptr<IBrevoControl> NewControlHandler(const QString& strControlType, int32_t& ctlType);

// Creates the control of type strControlType in slot iControlIndex with the
// given rectangle: lets bOKToCreateControl refuse it, marks the slot, stores
// the type and the handler, calls InitProps and stores the rectangle. With
// bAutoGenIDs the control gets the lowest ControlID that no control holds;
// when all 100 are held, "Cannot add more controls to the form!" and nothing
// is created. Returns True when the control was created; the form document
// then emits controlCreated for the slot.
bool CreateControl(int16_t& iControlIndex, int16_t& iControlID, QString& strControlType, int16_t& iLeft,
                   int16_t& iTop, int16_t& iWidth, int16_t& iHeight, bool& bAutoGenIDs);

// The lowest ControlID 1..100 that no used slot holds, in iID; False (and
// iID 100) when every ID is held.
bool GetUnusedControlID(int16_t& iID);

} // namespace pw
