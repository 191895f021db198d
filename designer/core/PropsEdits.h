#pragma once
// The typed edits of the control property dialogs: each holds the common part
// (ControlEdit.h) and the type's own fields under the dialog's control
// names, is made from the slot and its record (the control-type table's
// makeEdit column), checks itself in the dialog's order and writes its
// record. FormDocument::ApplyControlEdit writes the slot, calls WriteRecord
// and lets the handler redraw the canvas element.
#include "designer/core/ControlEdit.h"
#include "designer/core/DesignerTables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace pw {

// Implements Clone for an edit type.
template <class Self>
struct EditClone : ControlEdit {
    std::unique_ptr<ControlEdit> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// The edit of type E for slot iControlIndex, with the common part read from
// the slot and its record R; fill adds the type's own fields.
template <class E, class R, class Fill>
std::unique_ptr<ControlEdit> MakeEdit(int16_t iControlIndex, PropArray<R> DesignerState::*array, Fill&& fill) {
    auto e = std::make_unique<E>();
    ReadCommonFromSlot(*e, iControlIndex);
    const R& r = (g().*array)[e->propIndex];
    ReadCommonFromRecord(*e, r);
    fill(*e, r);
    return e;
}

// The record an edit writes.
template <class R>
R& EditRecord(const ControlEdit& e, PropArray<R> DesignerState::*array) {
    return (g().*array)[e.propIndex];
}

// A ticked box as a stored Boolean.
inline int16_t StoredFlag(bool b) { return b ? kTrue : kFalse; }

// frmLabelProps.
struct LabelEdit final : EditClone<LabelEdit> {
    QString caption;                                // txtCaption
    QString justification = QStringLiteral("Left"); // cboTextJustification: "Left", "Right", "Center"
    bool autoSize = false;                          // chkAutoSize
    bool transparent = false;                       // chkTransparent
    bool borderVisible = false;                     // chkBorderVisible

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeLabelEdit(int16_t iControlIndex);
// The entries of cboTextJustification, in list order (the index is the
// canvas label's alignment).
QStringList TextJustificationChoices();

} // namespace pw
