#pragma once
// Handler of the radio button: caption, selected state within one of the radio
// groups 0..5, colours and an OnSelect callback. Compiled record: 99 bytes,
// FRM type byte 14.
#include "designer/core/IBrevoControl.h"
#include "designer/core/props/RadioButtonProps.h"

namespace pw {

class CRadioButton : public IBrevoControl {
public:
    void BuildSCRRecord(int16_t& iPropertyIndex, QString& strFileName, QString& strSpecificRec) override;
    int16_t BuildFRMRecord(int16_t& iControlIndex, int16_t& iPropertyIndex, QByteArray& byRecord,
                           TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                           QString& strApplFolderName) override;
    void CopyRecord(int16_t& iSourcePropIndex, int16_t& iDestControlIndex) override;
    void DisplayProps(int16_t& Index) override;
    void DeleteArraySlot(int16_t& iPropertyIndex) override;
    void LoadSCRRecord(int16_t& iControlIndex, QStringList& arrRetVal) override;
    void RegenerateControlHotSpot(int16_t& iControlID) override;
    QString SetTag() override;
    QString GetTag() override;
    void InitProps(int16_t& iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                   bool& bAutoGenIDs) override;
    void UpdateControl(int& iControlIndex, int& iPropertyIndex) override;
    bool bVisible(int& iControlIndex, int& iPropertyIndex) override;

    // Option word: 1 visible.
    static int16_t GetRadioButtonOptions(const TRadioButtonProps& ctl);
};

} // namespace pw
