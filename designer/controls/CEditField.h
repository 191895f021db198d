#pragma once
// Handler of the edit field control: a text entry field with a display
// string, a format string, entry flags and an OnKeyEntry callback.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/EditFieldProps.h"

namespace pw {

class CEditField : public PropsHandler<TEditFieldProps, &DesignerState::EditFieldProps, CTL_EDITFIELD> {
protected:
    void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) override;
    int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             const QString& strApplFolderName) override;
    void DoDisplayProps(int16_t Index) override;
    void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) override;
    void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool bAutoGenIDs) override;
    void DoUpdateControl(int iControlIndex, int iPropertyIndex) override;
    bool DobVisible(int iControlIndex, int iPropertyIndex) override;

public:
private:
    static int16_t GetEditFieldOptions(const TEditFieldProps& ctl);
};

} // namespace pw
