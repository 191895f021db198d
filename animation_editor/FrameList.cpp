/*
 * Loads frame files into preview pictures and holds the list operations that check an index. An
 * index outside the list changes nothing here, whereas at() in the header throws for it.
 */
#include "animation_editor/FrameList.h"

#include "designer/shared/cBitmap.h"

#include <QPainter>
#include <utility>

namespace flipbook {

bool DrawFrameHolder(const QString& path, QImage* holder, QString* tag) {
    if (path.isEmpty()) return false;
    pw::cBitmap bmp;
    bmp.LoadFromFile(path);
    const int w = bmp.Width(), h = bmp.Height();
    if (w <= 0 || h <= 0) return false;
    const QImage pic = bmp.Picture();
    bmp.Dispose();
    if (pic.isNull()) return false;
    *holder = pic.copy(0, 0, std::min(w, kHolderWidth), std::min(h, kHolderHeight))
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    *tag = QString::number(w) + QLatin1Char(':') + QString::number(h);
    return true;
}

QStringList FrameList::paths() const {
    QStringList out;
    out.reserve(qsizetype(frames_.size()));
    for (const Frame& f : frames_) out << f.path;
    return out;
}

int FrameList::remove(int i) {
    if (i < 0 || i >= count()) return -1;
    frames_.erase(frames_.begin() + i);
    if (frames_.empty()) return -1;
    // With five frames, removing 2 selects 2 again, now the former frame 3; removing 4 leaves four
    // frames, so 3 is selected.
    return i < count() ? i : count() - 1;
}

// Whole Frame records change places, so path, text, holder and tag stay together.
void FrameList::swap(int i, int j) {
    if (i < 0 || j < 0 || i >= count() || j >= count() || i == j) return;
    std::swap(frames_[size_t(i)], frames_[size_t(j)]);
}

} // namespace flipbook
