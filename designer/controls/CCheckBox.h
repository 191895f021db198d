#pragma once
// Handler of the check box: caption, selected state, images for both states,
// OnSelect callback and hotspot. Compiled record: 160 bytes, FRM type byte 6.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/CheckBoxProps.h"

namespace pw {

class CCheckBox : public PropsHandler<TCheckBoxProps, &DesignerState::CheckBoxProps, CTL_CHECKBOX> {
protected:
    void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) override;
    int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             const QString& strApplFolderName) override;
    void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) override;
    void DoDisplayProps(int16_t Index) override;
    void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) override;
    void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool bAutoGenIDs) override;
    void DoUpdateControl(int iControlIndex, int iPropertyIndex) override;

public:
    // Option word: 1 visible, 2 border.
    static int16_t GetCheckBoxOptions(const TCheckBoxProps& ctl);
};

} // namespace pw
