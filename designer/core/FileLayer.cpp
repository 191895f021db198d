#include "designer/core/FileLayer.h"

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
    return procs().generate();
}

} // namespace pw
