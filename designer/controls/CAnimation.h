#pragma once
// Handler of the animation control: the frames of an Eet animation file,
// shown on the canvas by its first frame, with delay, loop count, run mode,
// presentation effect and an optional OnTouch callback.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/AnimationProps.h"

namespace pw {

class CAnimation : public PropsHandler<TAnimationProps, &DesignerState::AnimationProps, CTL_ANIMATION> {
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
    // The name of a presentation effect code ("NORMAL" for unknown codes).
    static QString PresEffectString(int32_t lEffect);

private:
    static int16_t GetAnimationOptions(const TAnimationProps& ctl);
};

} // namespace pw
