#include "designer/core/FileLayer.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"

namespace pw {
namespace {
FileLayerProcs& procs() {
    static FileLayerProcs p;
    return p;
}
} // namespace

void RegisterFileLayer(FileLayerProcs p) { procs() = std::move(p); }
const FileLayerProcs& fileLayer() { return procs(); }

bool ReadApplicationFile(QString& strApplName) {
    if (!procs().readApplicationFile) return false;
    return procs().readApplicationFile(strApplName);
}

bool mnuGenerate_Click() {
    if (!procs().generate) return false;
    // The generation writes its own log beside the application and closes
    // it; afterwards the designer's log takes the following lines again.
    DesignerState& s = g();
    const QString logBefore = s.gstrLogFile;
    const bool openBefore = s.giLogFileNum > 0;
    struct Restore {
        DesignerState& s;
        const QString& path;
        bool open;
        ~Restore() {
            try {
                if (s.gstrLogFile == path) return;
                CloseLogFile();
                s.gstrLogFile = path;
                if (open) OpenLogFile(kFalse);
            } catch (...) {
            }
        }
    } restore{s, logBefore, openBefore};
    return procs().generate();
}

} // namespace pw
