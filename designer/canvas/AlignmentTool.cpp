/*
 * Checks a toolbar key against one fixed list and passes only a listed key to AlignControls; any
 * other key returns false and changes nothing.
 */
#include "designer/canvas/AlignmentTool.h"

#include "designer/controls/FormEdits.h"

#include <QStringList>

namespace pw {

const QStringList& AlignmentTool::Keys() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList keys = {
        QStringLiteral("AlignLeft"),     QStringLiteral("AlignCenter"),    QStringLiteral("AlignRight"),
        QStringLiteral("AlignTop"),      QStringLiteral("AlignMiddle"),    QStringLiteral("AlignBottom"),
        QStringLiteral("MakeSameWidth"), QStringLiteral("MakeSameHeight"), QStringLiteral("MakeSameWH"),
    };
    return keys;
}

bool AlignmentTool::Key(const QString& key) {
    if (!Keys().contains(key)) return false;
    AlignControls(key);
    return true;
}

} // namespace pw
