#pragma once
// Handler of the edit field control: a text entry field with a display
// string, a format string, entry flags and an OnKeyEntry callback.
#include "designer/core/IBrevoControl.h"
#include "designer/core/props/EditFieldProps.h"

namespace pw {

class CEditField : public IBrevoControl {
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

private:
    static int16_t GetEditFieldOptions(const TEditFieldProps& ctl);
};

} // namespace pw
