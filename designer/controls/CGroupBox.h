#pragma once
// Handler of the group box: a frame with a caption in its top edge. Compiled
// record: 83 bytes, FRM type byte 13.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/GroupBoxProps.h"

namespace pw {

class CGroupBox : public PropsHandler<TGroupBoxProps, &DesignerState::GroupBoxProps, CTL_GROUPBOX> {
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

public:
    // Option word: 1 visible, else 0.
    static int16_t GetGroupBoxOptions(const TGroupBoxProps& ctl);
};

} // namespace pw
