#include "designer/core/PropsEdits.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modValidation.h"

namespace pw {
namespace {

const QString kCaption = QStringLiteral("txtCaption");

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
    r.bAutoSize = StoredFlag(autoSize);
    r.bBorderVisible = StoredFlag(borderVisible);
    r.bTransparent = StoredFlag(transparent);
    return {};
}

} // namespace pw
