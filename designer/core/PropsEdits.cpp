#include "designer/core/PropsEdits.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modValidation.h"

namespace pw {
namespace {

const QString kCaption = QStringLiteral("txtCaption");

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

template <class R>
R& EditRecord(const ControlEdit& e, PropArray<R> DesignerState::*array) {
    return (g().*array)[e.propIndex];
}

int16_t Flag(bool b) { return b ? kTrue : kFalse; }

} // namespace

// ---- Label ------------------------------------------------------------------------

QStringList TextJustificationChoices() {
    return {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")};
}

std::unique_ptr<ControlEdit> MakeLabelEdit(int16_t iControlIndex) {
    return MakeEdit<LabelEdit>(iControlIndex, &DesignerState::LabelProps, [](LabelEdit& e, const TLabelProps& r) {
        e.caption = r.strCaption;
        e.justification = TextJustificationChoices().value(LabelAlignment(r.lJustification));
        e.autoSize = r.bAutoSize != 0;
        e.transparent = r.bTransparent != 0;
        e.borderVisible = r.bBorderVisible != 0;
    });
}

DialogOutcome LabelEdit::Validate() const {
    DialogOutcome o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (o.Refuse(ValidateUTF8Length(caption, 64, kCaption))) return o;
    ValidateCommonNumbers(*this, o, true, false, false);
    return o;
}

std::vector<int16_t> LabelEdit::WriteRecord() const {
    TLabelProps& r = EditRecord(*this, &DesignerState::LabelProps);
    WriteCommonToRecord(*this, r);
    r.strCaption = caption;
    r.lJustification = GetTextJustificationEnum(justification);
    r.bAutoSize = Flag(autoSize);
    r.bBorderVisible = Flag(borderVisible);
    r.bTransparent = Flag(transparent);
    return {};
}

} // namespace pw
