#include "designer/core/CFontPreview.h"

#include "designer/core/FontRegistry.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

namespace pw {

CFontPreview::CFontPreview() = default;

CFontPreview::~CFontPreview() { removeTemporaryFont(); }

void CFontPreview::removeTemporaryFont() {
    // A font this reader added for the process is removed again, also when no
    // face name was found after adding it.
    if (appFontId_ >= 0) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QFontDatabase::removeApplicationFont(appFontId_);
        appFontId_ = -1;
        faceName_.clear();
        info_.valid = false;
    }
}

bool CFontPreview::findFaceName() {
    const QString n1 = name(1);
    const QString candidates[] = {n1, n1 + QLatin1Char(' ') + name(2), name(4)};
    QStringList added;
    if (appFontId_ >= 0) added = QFontDatabase::applicationFontFamilies(appFontId_);
    const FontRegistry& reg = FontRegistry::current();
    for (const QString& c : candidates) {
        if (c.trimmed().isEmpty()) continue;
        if (reg.IsFaceKnown(c) || added.contains(c)) {
            faceName_ = c;
            return true;
        }
    }
    return false;
}

void CFontPreview::setFontFile(const QString& p) {
    removeTemporaryFont();
    const QFileInfo fi(p);
    if (p.isEmpty() || !fi.isFile()) return;
    fontFile_ = p;
    // Each file is read afresh: nothing of the previous file carries over.
    info_ = SfntInfo();
    faceName_.clear();
    SfntFileSource src(p);
    ReadSfnt(src, info_);
    installed_ = findFaceName();
    if (!installed_ && info_.valid && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        appFontId_ = QFontDatabase::addApplicationFont(p);
        if (appFontId_ >= 0) findFaceName();
    }
}

} // namespace pw
