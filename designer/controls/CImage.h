#pragma once
// Handler of the image control: a picture file painted at the control's
// rectangle, stretched, fitted to its aspect ratio or at its own size, with
// an optional OnTouch callback.
#include "designer/core/IBrevoControl.h"
#include "designer/core/props/ImageProps.h"

namespace pw {

class CImage : public IBrevoControl {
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
