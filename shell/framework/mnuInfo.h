#pragma once
#include <QString>

namespace shell {

// One owner-drawn menu item: its command identifier, the caption drawn and
// its picture (1-based index into the handler's image list).
struct mnuInfo {
    long ItemID = 0;
    QString Caption;
    long PictureIndex = 0;
};

} // namespace shell
