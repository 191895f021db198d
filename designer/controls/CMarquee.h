#pragma once
// Handler of the marquee control: a line of text that the terminal scrolls at
// a timer interval. Compiled record: 286 bytes, FRM type byte 9.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/MarqueeProps.h"

namespace pw {

class CMarquee : public PropsHandler<TMarqueeProps, &DesignerState::MarqueeProps, CTL_MARQUEE> {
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
    // Option word: 1 visible, 2 border, 0x8000 transparent.
    static int16_t GetMarqueeOptions(const TMarqueeProps& ctl);
};

} // namespace pw
