#pragma once
// Handler of the hardware keypad control: the terminal's physical keys, which
// of them are active, the enabled and beep flags and the OnKeyPress callback.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/HardKeyPadProps.h"

namespace pw {

class CHardKeyPad : public PropsHandler<THardKeyPadProps, &DesignerState::HardKeyPadProps, CTL_HARDKEYPAD> {
protected:
    void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) override;
    int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             const QString& strApplFolderName) override;
    void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) override;
    void DoDisplayProps(int16_t Index) override;
    void DoDeleteArraySlot(int16_t iPropertyIndex) override;
    void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) override;
    void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool bAutoGenIDs) override;
    void DoUpdateControl(int iControlIndex, int iPropertyIndex) override;
    bool DobVisible(int iControlIndex, int iPropertyIndex) override;

private:
    static int16_t GetHardKeyPadOptions(const THardKeyPadProps& ctl);
};

} // namespace pw
