#pragma once
// Handler of the radio button: caption, selected state within one of the radio
// groups 0..5, colours and an OnSelect callback. Compiled record: 99 bytes,
// FRM type byte 14.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/RadioButtonProps.h"

namespace pw {

class CRadioButton : public PropsHandler<TRadioButtonProps, &DesignerState::RadioButtonProps, CTL_RADIOBUTTON> {
protected:
    void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) override;
    int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             const QString& strApplFolderName) override;
    void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) override;
    void DoDisplayProps(int16_t Index) override;
    void DoDeleteArraySlot(int16_t iPropertyIndex) override;
    void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) override;
    void DoRegenerateControlHotSpot(int16_t iControlID) override;
    void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool bAutoGenIDs) override;
    void DoUpdateControl(int iControlIndex, int iPropertyIndex) override;

public:
    // Option word: 1 visible.
    static int16_t GetRadioButtonOptions(const TRadioButtonProps& ctl);
};

} // namespace pw
