#pragma once
// Handler of the image control: a picture file painted at the control's
// rectangle, stretched, fitted to its aspect ratio or at its own size, with
// an optional OnTouch callback.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/ImageProps.h"

namespace pw {

class CImage : public PropsHandler<TImageProps, &DesignerState::ImageProps, CTL_IMAGE> {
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
    // Scaling flags as the dialog stores them.
    static constexpr int32_t kScaleStretch = -32768;
    static constexpr int32_t kScaleAspect = 16384;
    static constexpr int32_t kScaleNone = 0;

    // The element size that keeps the picture's proportions inside W x H.
    static void AspectFit(int16_t W, int16_t H, int32_t w, int32_t h, int16_t& newW, int16_t& newH);

private:
    static int16_t GetImageOptions(const TImageProps& ctl);
};

} // namespace pw
