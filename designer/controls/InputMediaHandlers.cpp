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
    return std::make_shared<H>();
}
} // namespace

// Rows of the factory table for image, list box, text box, keypad, edit
// field, hardware keypad, line, box, animation and video.
std::vector<ControlHandlerEntry> InputMediaHandlerEntries() {
    return {
        {"image", CTL_IMAGE, &MakeHandler<CImage>},
        {"line", CTL_LINE, &MakeHandler<CLine>},
        {"box", CTL_BOX, &MakeHandler<CBox>},
        {"listbox", CTL_LISTBOX, &MakeHandler<CListBox>},
        {"keypad", CTL_KEYPAD, &MakeHandler<CKeyPad>},
        {"animation", CTL_ANIMATION, &MakeHandler<CAnimation>},
        {"textbox", CTL_TEXTBOX, &MakeHandler<CTextBox>},
        {"video", CTL_VIDEO, &MakeHandler<CVideo>},
        {"editfield", CTL_EDITFIELD, &MakeHandler<CEditField>},
        {"hardkeypad", CTL_HARDKEYPAD, &MakeHandler<CHardKeyPad>},
    };
}

} // namespace pw
