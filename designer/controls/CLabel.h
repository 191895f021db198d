#pragma once
// Handler of the label control: static text in one font with an optional
// border, a justification, an optional transparent background and two
// colours. Compiled record: 94 bytes, FRM type byte 1.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/LabelProps.h"

namespace pw {

class CLabel : public PropsHandler<TLabelProps, &DesignerState::LabelProps, CTL_LABEL> {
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
    // Option word: 1 visible, 2 border, 0x400 auto size, 0x8000 transparent.
    static int16_t GetLabelOptions(const TLabelProps& ctl);
};

} // namespace pw
