#include "designer/core/IBrevoControl.h"

#include "designer/core/DesignerTables.h"

namespace pw {

void IBrevoControl::UpdateControl(int& iControlIndex, int& iPropertyIndex) {
    const int slot = iControlIndex;
    DoUpdateControl(iControlIndex, iPropertyIndex);
    g().doc.ControlChanged(slot);
}

} // namespace pw
