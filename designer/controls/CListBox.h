#pragma once
// Handler of the list box control: rows of text with a scroll bar and three
// callbacks (OnSelect, OnUp, OnDown), each with its own name and hotspot ID.
#include "designer/controls/ScrollListSupport.h"
#include "designer/core/props/ListBoxProps.h"

namespace pw {

struct CanvasElement;

class CListBox : public ScrollListHandler<TListBoxProps, &DesignerState::ListBoxProps, CTL_LISTBOX> {
protected:
    void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) override;
    void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) override;
    void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool bAutoGenIDs) override;
    int16_t ListOptions(const TListBoxProps& r) override;

public:
    // Makes the element's window transparent (not called by the designer).
    static bool MakeListTransparent(CanvasElement* ctl);

private:
    static int16_t GetListBoxOptions(const TListBoxProps& ctl);
};

} // namespace pw
