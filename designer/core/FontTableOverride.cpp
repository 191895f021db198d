/*
 * Keeps a static list of chosen value names and files, and installs a fresh registry built from it
 * after each change.
 */
#include "designer/core/FontTableOverride.h"

#include "designer/core/FontRegistry.h"

#include <QList>
#include <QPair>

namespace pw {
namespace {
QList<QPair<QString, QString>>& entries() {
    static QList<QPair<QString, QString>> t;
    return t;
}
} // namespace

void ResetFontTableOverride() {
    entries().clear();
    FontRegistry::setCurrent(FontRegistry::fromValues(entries()));
}

void ClearFontTableOverride() {
    entries().clear();
    FontRegistry::setCurrent(nullptr);
}

void SetOverrideFontFile(const QString& strFace, uint8_t style, const QString& strFileName) {
    static const char* const kStyle[] = {"", " Italic", " Bold", " Bold Italic"};
    // Style 3 of face "Foo" gives "Foo Bold Italic (TrueType)".
    const QString name = strFace + QLatin1String(kStyle[style & 3]) + QStringLiteral(" (TrueType)");
    // fromValues() keeps the first file of a name, so prepending lets a later call override an
    // earlier one.
    entries().prepend({name, strFileName});
    FontRegistry::setCurrent(FontRegistry::fromValues(entries()));
}

} // namespace pw
