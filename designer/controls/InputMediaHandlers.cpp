/*
 * Picks the function that makes the handler for an input, media or shape control type. The switch
 * creates nothing itself: it returns the address of a MakeHandler instance, and a handler comes
 * into being when the caller calls it.
 */
#include "designer/controls/CreateControl.h"

#include "designer/controls/CAnimation.h"
#include "designer/controls/CBox.h"
#include "designer/controls/CEditField.h"
#include "designer/controls/CHardKeyPad.h"
#include "designer/controls/CImage.h"
#include "designer/controls/CKeyPad.h"
#include "designer/controls/CLine.h"
#include "designer/controls/CListBox.h"
#include "designer/controls/CTextBox.h"
#include "designer/controls/CVideo.h"
#include "designer/core/DesignerTables.h"

namespace pw {
namespace {
template <class H>
std::shared_ptr<IBrevoControl> MakeHandler() {
    // Returned as the interface pointer, so all instances share one signature and fit
    // ControlHandlerFactory.
    return std::make_shared<H>();
}
} // namespace

ControlHandlerFactory InputMediaHandlerFactory(int32_t ctlType) {
    switch (ctlType) {
    case CTL_IMAGE: return &MakeHandler<CImage>;
    case CTL_LINE: return &MakeHandler<CLine>;
    case CTL_BOX: return &MakeHandler<CBox>;
    case CTL_LISTBOX: return &MakeHandler<CListBox>;
    case CTL_KEYPAD: return &MakeHandler<CKeyPad>;
    case CTL_ANIMATION: return &MakeHandler<CAnimation>;
    case CTL_TEXTBOX: return &MakeHandler<CTextBox>;
    case CTL_VIDEO: return &MakeHandler<CVideo>;
    case CTL_EDITFIELD: return &MakeHandler<CEditField>;
    case CTL_HARDKEYPAD: return &MakeHandler<CHardKeyPad>;
    // Types not listed give a null pointer, which a caller must test before calling.
    default: return nullptr;
    }
}

} // namespace pw
