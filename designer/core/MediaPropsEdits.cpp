#include "designer/core/MediaPropsEdits.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"

namespace pw {

// ---- Line and box -------------------------------------------------------------------------

namespace {

// The shapes' checks: the common field checks (for a line without the fit
// and overlap tests), then the uniqueness of ControlID and name.
DialogOutcome ValidateShape(const CommonEdit& e) {
    DialogOutcome o;
    if (ValidateFieldValues(e, o)) return o;
    o.Refuse(ValidateUniqueControlInfo(e));
    return o;
}

template <class E, class R>
std::unique_ptr<ControlEdit> MakeShapeEdit(int16_t iControlIndex, PropArray<R> DesignerState::*array) {
    return MakeEdit<E>(iControlIndex, array, [](E& e, const R& r) { e.backColor = r.lColor; });
}

template <class R>
void WriteShape(const CommonEdit& e, R& r) {
    r.bVisible = StoredFlag(e.visible);
    r.lColor = e.backColor;
}

} // namespace

std::unique_ptr<ControlEdit> MakeLineEdit(int16_t iControlIndex) {
    return MakeShapeEdit<LineShapeEdit>(iControlIndex, &DesignerState::LineProps);
}

DialogOutcome LineShapeEdit::Validate() const { return ValidateShape(*this); }

std::vector<int16_t> LineShapeEdit::WriteRecord() const {
    WriteShape(*this, EditRecord(*this, &DesignerState::LineProps));
    return {};
}

std::unique_ptr<ControlEdit> MakeBoxEdit(int16_t iControlIndex) {
    return MakeShapeEdit<BoxEdit>(iControlIndex, &DesignerState::BoxProps);
}

DialogOutcome BoxEdit::Validate() const { return ValidateShape(*this); }

std::vector<int16_t> BoxEdit::WriteRecord() const {
    WriteShape(*this, EditRecord(*this, &DesignerState::BoxProps));
    return {};
}

} // namespace pw
