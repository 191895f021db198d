#include "designer/core/modHiddenCtls.h"

#include "designer/core/DesignerTables.h"

namespace pw {
namespace {
// Keeps the item data list as long as the text list (entries added by other
// code without item data belong to no slot).
void SyncItemData(FormDocument& w) {
    while (w.lstHiddenCtlsItemData.size() < w.lstHiddenCtls.size()) w.lstHiddenCtlsItemData.append(-1);
    while (w.lstHiddenCtlsItemData.size() > w.lstHiddenCtls.size()) w.lstHiddenCtlsItemData.removeLast();
}
} // namespace

void AddHiddenCtlListItem(int16_t iCurrControlIndex, int32_t eCtlType, int16_t iPropIndex) {
    try {
        DesignerState& s = g();
        FormDocument& w = s.doc;
        SyncItemData(w);
        if (iCurrControlIndex < 0 || iCurrControlIndex > kMaxControlSlot) RaiseError(errSubscript);
        const ControlSlot& c = s.ControlArray[size_t(iCurrControlIndex)];
        const QString text = QStringLiteral("ID=") + QString::number(c.iControlID) + QStringLiteral(",") +
                             QStringLiteral("NAME=") + c.strName;
        const int i = int(w.lstHiddenCtlsItemData.indexOf(iCurrControlIndex));
        if (i < 0) {
            w.lstHiddenCtls.append(text);
            w.lstHiddenCtlsItemData.append(iCurrControlIndex);
        } else {
            w.lstHiddenCtls[i] = text;
            w.lstHiddenCtlsItemData[i] = iCurrControlIndex;
        }
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AddHiddenCtlListItem(iCurrControlIndex,eCtlType,iPropIndex)"),
                {iCurrControlIndex, eCtlType, iPropIndex}, ERR_RERAISE);
    }
}

void RemoveHiddenCtlListItem(int16_t iCurrControlIndex) {
    try {
        FormDocument& w = g().doc;
        SyncItemData(w);
        const int i = int(w.lstHiddenCtlsItemData.indexOf(iCurrControlIndex));
        if (i < 0) return;
        w.lstHiddenCtls.removeAt(i);
        w.lstHiddenCtlsItemData.removeAt(i);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.RemoveHiddenCtlListItem(iCurrControlIndex)"), {iCurrControlIndex},
                ERR_RERAISE);
    }
}

} // namespace pw
