// libFuzzer target: whole compiled forms (.FRM) through the decompile
// readers. A corrupt form must end in a VbError that names the fault; any
// other exception, a crash or a sanitizer report is a finding.
#include "designer/shared/HuntERR31.h"
#include "designer/files/modDecompile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {
bool Setup() {
    pw::DecompileState& s = pw::decompileState();
    s.fontCount = 2;
    s.fontTable[0] = QStringLiteral("VeraMono.ttf");
    s.fontTable[1] = QStringLiteral("arial.ttf");
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const pw::DecompiledForm form =
            pw::DecompileFormBytes(bytes, QStringLiteral("FUZZ"), QStringLiteral("/nonexistent-decompile-fuzz"));
        // A form that reads cleanly has its four header lines and one line per record.
        if (form.scrLines.size() < 4) __builtin_trap();
    } catch (const pw::VbError&) {
    }
    return 0;
}
