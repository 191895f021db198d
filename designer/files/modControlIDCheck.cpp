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
#include <exception>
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

void ShowCanvasAgain(bool enable) {
    FormDocument& w = g().doc;
    if (enable) w.picCanvasEnabled = true;
    w.picCanvasVisible = true;
    w.fraHiddenCtlsVisible = true;
}
} // namespace

bool bValidateControlIDs() {
    DesignerState& s = g();
    FormDocument& w = s.doc;
    const QString crlf = QStringLiteral("\r\n");
    w.picCanvasVisible = false;
    w.picCanvasEnabled = false;
    w.fraHiddenCtlsVisible = false;
    // A form that cannot be read ends the check with its error; the canvas
    // is shown again all the same.
    struct ShowOnError {
        ~ShowOnError() {
            if (std::uncaught_exceptions()) ShowCanvasAgain(true);
        }
    } showOnError;
    const int numForms = std::min<int>(s.gApp.NumForms, kMaxForms);
    for (int i = 1; i <= numForms; ++i) {
        QCoreApplication::processEvents();
        w.lblGenerate = crlf.repeated(6) + QStringLiteral("VALIDATING FORM ") + QString::number(i) +
                        QLatin1Char('/') + QString::number(numForms) + QStringLiteral(" . . .");
        const QString pathI = CompiledFormPath(i);
        WriteLog(QStringLiteral("bValidateControlIDs - Form# ") + QString::number(i) +
                     QStringLiteral(", FormName = ") + pathI,
                 kTrue);
        if (!LoadForm(i)) {
            ShowCanvasAgain(false);
            return false;
        }
        std::vector<std::pair<QString, int16_t>> noted;
        for (int k = 1; k <= kMaxControlSlot; ++k) {
            const ControlSlot& c = s.ControlArray[size_t(k)];
            if (c.bInUse) noted.emplace_back(c.strName, c.iControlID);
        }
        for (int f = i + 1; f <= numForms; ++f) {
            if (!LoadForm(f)) {
                ShowCanvasAgain(false);
                return false;
            }
            for (int k = 1; k <= kMaxControlSlot; ++k) {
                const ControlSlot& c = s.ControlArray[size_t(k)];
                if (!c.bInUse) continue;
                for (const auto& [name, id] : noted) {
                    if (name != c.strName || id == c.iControlID) continue;
                    platform::MsgBox(QStringLiteral("Control name [") + name + QStringLiteral("] has ") +
                                         QStringLiteral("ID=[") + QString::number(id) + QStringLiteral("] on form [") +
                                         pathI + QStringLiteral("],") + crlf + QStringLiteral("which conflicts with ") +
                                         QStringLiteral("ID=[") + QString::number(c.iControlID) + QStringLiteral("]") +
                                         QStringLiteral("on form [") + CompiledFormPath(f) + QStringLiteral("]"),
                                     platform::vbInformation, kProgramTitle);
                    ShowCanvasAgain(false);
                    return false;
                }
            }
        }
    }
    ShowCanvasAgain(true);
    return true;
}

} // namespace pw
