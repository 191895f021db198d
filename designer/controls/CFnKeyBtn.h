#pragma once
// Handler of the function-key button: a button bound to a hardware key of the
// terminal. Compiled record: 169 bytes, FRM type byte 19.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/FnKeyBtnProps.h"

namespace pw {

class CFnKeyBtn : public PropsHandler<TFnKeyBtnProps, &DesignerState::FnKeyBtnProps, CTL_FNKEYBTN> {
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
    // Function key code of a key name ("F1" 241 ... "ENTER" 13; 0 for any other text).
    static int16_t GetAssocFuncKeyCode(const QString& strKey);
};

// Button option word of a function-key button record.
int16_t GetFnKeyButtonOptions(const TFnKeyBtnProps& ctl);

} // namespace pw
