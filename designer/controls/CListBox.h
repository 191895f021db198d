#pragma once
// Handler of the list box control: rows of text with a scroll bar and three
// callbacks (OnSelect, OnUp, OnDown), each with its own name and hotspot ID.
#include "designer/controls/PropsHandler.h"
#include "designer/core/props/ListBoxProps.h"

namespace pw {

struct CanvasElement;

class CListBox : public PropsHandler<TListBoxProps, &DesignerState::ListBoxProps, CTL_LISTBOX> {
protected:
    void DoBuildSCRRecord(int16_t& iPropertyIndex, QString& strFileName, QString& strSpecificRec) override;
    int16_t DoBuildFRMRecord(int16_t& iControlIndex, int16_t& iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             QString& strApplFolderName) override;
    void DoCopyRecord(int16_t& iSourcePropIndex, int16_t& iDestControlIndex) override;
    void DoDisplayProps(int16_t& Index) override;
    void DoDeleteArraySlot(int16_t& iPropertyIndex) override;
    void DoLoadSCRRecord(int16_t& iControlIndex, QStringList& arrRetVal) override;
    void DoRegenerateControlHotSpot(int16_t& iControlID) override;
    void DoInitProps(int16_t& iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool& bAutoGenIDs) override;
    void DoUpdateControl(int& iControlIndex, int& iPropertyIndex) override;

public:
    // Makes the element's window transparent (not called by the designer).
    static bool MakeListTransparent(CanvasElement* ctl);

private:
    static int16_t GetListBoxOptions(const TListBoxProps& ctl);
};

} // namespace pw
