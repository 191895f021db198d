/*
 * Mirrors single ControlArray slots into the main window's list, with the slot number as the key
 * for setting and removing an entry. Failures go to ErrorIn with ERR_RERAISE.
 */
#include "designer/core/modHiddenCtls.h"

#include "designer/core/DesignerTables.h"

namespace pw {
void AddHiddenCtlListItem(int16_t iCurrControlIndex, int32_t eCtlType, int16_t iPropIndex) {
    try {
        DesignerState& s = g();
        // Slot 0 passes too; a number outside the array raises errSubscript before it is indexed.
        if (iCurrControlIndex < 0 || iCurrControlIndex > kMaxControlSlot) RaiseError(errSubscript);
        const ControlSlot& c = s.ControlArray[size_t(iCurrControlIndex)];
        // ID 12 and name Button1 give "ID=12,NAME=Button1".
        const QString text = QStringLiteral("ID=") + QString::number(c.iControlID) + QStringLiteral(",") +
                             QStringLiteral("NAME=") + c.strName;
        s.win.SetHiddenCtl(text, iCurrControlIndex);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AddHiddenCtlListItem(iCurrControlIndex,eCtlType,iPropIndex)"),
                {iCurrControlIndex, eCtlType, iPropIndex}, ERR_RERAISE);
    }
}

void RemoveHiddenCtlListItem(int16_t iCurrControlIndex) {
    try {
        g().win.RemoveHiddenCtl(iCurrControlIndex);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.RemoveHiddenCtlListItem(iCurrControlIndex)"), {iCurrControlIndex},
                ERR_RERAISE);
    }
}

} // namespace pw
