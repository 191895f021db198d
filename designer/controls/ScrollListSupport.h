#pragma once
// What the list box and the text box share: both are scrolling lists with a
// border, a scroll bar, colours and a scroll step, drawn the same way.
#include "designer/controls/ControlCommon.h"
#include "designer/controls/MediaControlSupport.h"

namespace pw {

// The defaults of a new list: border, visible, beep on press, scroll bar
// shown, opaque, scroll step 1, white on black.
template <class R>
void InitScrollListDefaults(R& r, CanvasElement* el) {
    r.bBorderVisible = kTrue;
    el->look3D = true;
    r.bVisible = kTrue;
    r.bBeepOnPress = kTrue;
    r.bHideScrollBar = kFalse;
    r.bTransparent = kFalse;
    r.iScrollJumpValue = 1;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
}

// Makes the canvas element of slot iControlIndex show list record r.
template <class R>
void ShowScrollList(int iControlIndex, int iPropertyIndex, const R& r, int32_t ctlType) {
    CanvasElement* el = SlotElement(iControlIndex);
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    PlaceElementFromSlot(el, Slot(iControlIndex));
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, ctlType, int16_t(iPropertyIndex));
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    el->verticalScrollBar = r.bHideScrollBar == 0;
    el->look3D = r.bBorderVisible != 0;
}

} // namespace pw
