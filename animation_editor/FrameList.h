#pragma once
// The editor's frame list: per frame its file path, its list entry text and
// its holder (the frame as drawn for the preview, with its size tag), always
// at the same index.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace flipbook {

// Size of a frame holder and of the preview, in pixels.
constexpr int kHolderWidth = 323;
constexpr int kHolderHeight = 241;

struct Frame {
    QString path;    // the frame's file
    QString text;    // its list entry
    QImage holder;   // the frame as drawn, cut to the holder's size; null when it could not be loaded
    QString tag;     // "<width>:<height>" of the whole frame; "" when it could not be loaded
};

// Draws a frame file into a holder: the picture at the top-left corner in
// its own pixel size and with its own alpha, cut at the holder's edges.
// False (holder and tag untouched) when the file holds no picture.
bool DrawFrameHolder(const QString& path, QImage* holder, QString* tag);

class FrameList {
public:
    int count() const { return int(frames_.size()); }
    bool empty() const { return frames_.empty(); }
    const Frame& at(int i) const { return frames_.at(size_t(i)); }
    const std::vector<Frame>& frames() const { return frames_; }
    QStringList paths() const;

    void append(Frame f) { frames_.push_back(std::move(f)); }
    // Removes frame i; returns the index to select afterwards (the frame that
    // moved into its place, else the new last one; -1 when none is left).
    int remove(int i);
    // Exchanges two frames (path, text and holder).
    void swap(int i, int j);
    void clear() { frames_.clear(); }
    // Replaces the whole list at once.
    void replace(std::vector<Frame> frames) { frames_ = std::move(frames); }

private:
    std::vector<Frame> frames_;
};

} // namespace flipbook
