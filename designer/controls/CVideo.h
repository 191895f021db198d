#pragma once
// Handler of the video control: a media file (AVI, MPG, MPEG) played in a rectangle,
// with a run mode, a repeat flag and an optional OnTouch callback.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/VideoProps.h"

namespace pw {

class CVideo : public PropsHandler<TVideoProps, &DesignerState::VideoProps, CTL_VIDEO> {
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
private:
    static int16_t GetVideoOptions(const TVideoProps& ctl);
};

} // namespace pw
