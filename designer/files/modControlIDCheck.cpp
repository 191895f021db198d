/*
 * Compares the controls of an application's forms pair by pair, to find a name whose ControlID
 * differs between two forms. Each form is loaded into the shared designer state, its names and IDs
 * are copied out, and each later form is then loaded over it and matched against that copy. The
 * caller's current form and its control table are therefore replaced as soon as there is one form
 * to check.
 */
#include "designer/files/modControlIDCheck.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/AppFiles.h"
#include "designer/core/modSettings.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modFormFile.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <utility>
#include <vector>

namespace pw {

using namespace files;

namespace {
// The compiled-form path named in the messages.
QString CompiledFormPath(int form) {
    return LongFileName(BareName(g().gApp.Forms[size_t(form)].FormName) + QStringLiteral(".FRM"));
}

// Makes a form current and reads its source; false when it is missing.
bool LoadForm(int form) {
    DesignerState& s = g();
    s.giCurrFormIndex = int16_t(form);
    ResetFormInfo();
    // The entry's own path, so that forms kept in sub-folders are found too.
    QString name = s.gApp.Forms[size_t(form)].FormName;
    return ReadFormFile(name, GetApplPath());
}
} // namespace

bool bValidateControlIDs() {
    DesignerState& s = g();
    const QString crlf = QStringLiteral("\r\n");
    // The cap keeps the 1-based form index within kMaxForms even if the stored count is larger; a
    // count of 0 returns true with nothing loaded.
    const int numForms = std::min<int>(s.gApp.NumForms, kMaxForms);
    for (int i = 1; i <= numForms; ++i) {
        QCoreApplication::processEvents();
        const QString pathI = CompiledFormPath(i);
        WriteLog(QStringLiteral("bValidateControlIDs - Form# ") + QString::number(i) +
                     QStringLiteral(", FormName = ") + pathI,
                 kTrue);
        // A failed read gives the same false as a conflict, but no message from this function.
        if (!LoadForm(i)) return false;
        // Copies are needed because the loads below refill the same ControlArray.
        std::vector<std::pair<QString, int16_t>> noted;
        for (int k = 1; k <= kMaxControlSlot; ++k) {
            const ControlSlot& c = s.ControlArray[size_t(k)];
            if (c.bInUse) noted.emplace_back(c.strName, c.iControlID);
        }
        // Earlier pairs are already compared, so four forms take 4+3+2+1 = 10 loads.
        for (int f = i + 1; f <= numForms; ++f) {
            if (!LoadForm(f)) return false;
            for (int k = 1; k <= kMaxControlSlot; ++k) {
                const ControlSlot& c = s.ControlArray[size_t(k)];
                if (!c.bInUse) continue;
                for (const auto& [name, id] : noted) {
                    // Names match case-sensitively: OK with ID 5 here and 7 there conflicts, while
                    // OK and Ok are unrelated.
                    if (name != c.strName || id == c.iControlID) continue;
                    platform::MsgBox(QStringLiteral("Control name [") + name + QStringLiteral("] has ") +
                                         QStringLiteral("ID=[") + QString::number(id) + QStringLiteral("] on form [") +
                                         pathI + QStringLiteral("],") + crlf + QStringLiteral("which conflicts with ") +
                                         QStringLiteral("ID=[") + QString::number(c.iControlID) + QStringLiteral("]") +
                                         QStringLiteral("on form [") + CompiledFormPath(f) + QStringLiteral("]"),
                                     platform::vbInformation, kProgramTitle);
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace pw
