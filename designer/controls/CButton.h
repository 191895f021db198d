#pragma once
// Handler of the push button: caption at one of nine positions, normal and
// pressed images, OnClick callback and hotspot. Compiled record: 166 bytes,
// FRM type byte 2.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/ButtonProps.h"

namespace pw {

class CButton : public PropsHandler<TButtonProps, &DesignerState::ButtonProps, CTL_BUTTON> {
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
};

// Button option word of a button record (visible, border, caption position,
// auto-fit, 0x8000 when visual effect is off).
int16_t GetButtonOptions(const TButtonProps& ctl);

} // namespace pw
