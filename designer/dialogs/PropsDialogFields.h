#pragma once
// Field groups that two dialogs share: the button face of the button and
// function-key button dialogs, the events and flags of the list box and text
// box dialogs, and the picture choice of the Browse buttons.
#include "designer/core/PropsEdits.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

namespace pw {

// The Open dialog for a picture ("Image Files (*.jpg;*.png)"): the chosen
// file's full path, "" when cancelled.
QString ChoosePicture(const QString& title);
// The same, and a chosen file becomes the field's text.
void BrowsePicture(QLineEdit* field, const QString& title);

template <class U, class E>
void FillButtonFace(U& ui, const E& e) {
    ui.txtCaption->setText(e.caption);
    ui.txtImageFilename->setText(e.imageFile);
    ui.txtImageFilenamePressed->setText(e.imageFilePressed);
    ui.optAlignLeft->setChecked(e.hAlign == 0x4);
    ui.optAlignCenter->setChecked(e.hAlign == 0x8);
    ui.optAlignRight->setChecked(e.hAlign == 0x10);
    ui.optAlignTop->setChecked(e.vAlign == 0x20);
    ui.optAlignMiddle->setChecked(e.vAlign == 0x40);
    ui.optAlignBottom->setChecked(e.vAlign == 0x80);
    ui.chkBeepOnPress->setChecked(e.beepOnPress);
    ui.chkStayPressed->setChecked(e.stayPressed);
    ui.chkBorderVisible->setChecked(e.borderVisible);
    ui.chkVisualEffect->setChecked(e.visualEffect);
}

template <class U, class E>
void CollectButtonFace(const U& ui, E& e) {
    e.caption = ui.txtCaption->text();
    e.imageFile = ui.txtImageFilename->text();
    e.imageFilePressed = ui.txtImageFilenamePressed->text();
    e.hAlign = ui.optAlignLeft->isChecked() ? 0x4 : ui.optAlignCenter->isChecked() ? 0x8
             : ui.optAlignRight->isChecked() ? 0x10 : 0;
    e.vAlign = ui.optAlignTop->isChecked() ? 0x20 : ui.optAlignMiddle->isChecked() ? 0x40
             : ui.optAlignBottom->isChecked() ? 0x80 : 0;
    e.beepOnPress = ui.chkBeepOnPress->isChecked();
    e.stayPressed = ui.chkStayPressed->isChecked();
    e.borderVisible = ui.chkBorderVisible->isChecked();
    e.visualEffect = ui.chkVisualEffect->isChecked();
}

// One event's three fields.
inline void FillEvent(QLineEdit* function, QLineEdit* index, QLineEdit* hotSpot, const CallbackEdit& cb) {
    function->setText(cb.function);
    index->setText(cb.index);
    hotSpot->setText(cb.hotSpot);
}
inline void CollectEvent(const QLineEdit* function, const QLineEdit* index, const QLineEdit* hotSpot,
                         CallbackEdit& cb) {
    cb.function = function->text();
    cb.index = index->text();
    cb.hotSpot = hotSpot->text();
}

template <class U>
void FillScrollList(U& ui, const ScrollListEdit& e) {
    FillEvent(ui.txtCB_OnUp, ui.txtCBIndex_OnUp, ui.txtHotSpotID_OnUp, e.onUp);
    FillEvent(ui.txtCB_OnDown, ui.txtCBIndex_OnDown, ui.txtHotSpotID_OnDown, e.onDown);
    ui.chkBorderVisible->setChecked(e.borderVisible);
    ui.chkBeepOnPress->setChecked(e.beepOnPress);
    ui.chkHideScrollBar->setChecked(e.hideScrollBar);
    ui.chkTransparent->setChecked(e.transparent);
    ui.mtxtScrollValue->setText(e.scrollJumpValue);
}

template <class U>
void CollectScrollList(const U& ui, ScrollListEdit& e) {
    CollectEvent(ui.txtCB_OnUp, ui.txtCBIndex_OnUp, ui.txtHotSpotID_OnUp, e.onUp);
    CollectEvent(ui.txtCB_OnDown, ui.txtCBIndex_OnDown, ui.txtHotSpotID_OnDown, e.onDown);
    e.borderVisible = ui.chkBorderVisible->isChecked();
    e.beepOnPress = ui.chkBeepOnPress->isChecked();
    e.hideScrollBar = ui.chkHideScrollBar->isChecked();
    e.transparent = ui.chkTransparent->isChecked();
    e.scrollJumpValue = ui.mtxtScrollValue->text();
}

} // namespace pw
