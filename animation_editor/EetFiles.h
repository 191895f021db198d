#pragma once
// Saving and opening Eet animation files through the Eet tool.
//
// A save stages the frames as numbered files in an emptied staging folder
// (GIF, BMP, TIFF, icon and cursor frames converted to PNG), runs the tool to
// pack them into the temporary folder and moves the result over the target
// by a rename, so the old file stays until the new one is complete. An open
// runs the tool to unpack the file into a fresh folder and reads its list.
#include "animation_editor/FrameList.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace flipbook {

// Progress: frames done of all.
using Progress = std::function<void(int done, int total)>;

// Why the frames cannot be saved as they are named: the first frame whose
// name an Eet file cannot hold (EetNameProblem); empty when all can.
QString FramesEetProblem(const QStringList& framePaths);

// Packs the frames (in list order) into target. False with *error when a
// frame's name cannot be held (FramesEetProblem, before anything is staged),
// a frame cannot be staged or converted, the tool fails or the target cannot
// be replaced; the target is then as it was.
bool SaveFramesToEet(const QStringList& framePaths, const QString& target, QString* error,
                     const Progress& progress = {});

// Replaces a file by a rename; when the two lie on different file systems,
// the bytes go to a new file beside the target first.
bool ReplaceFileByRename(const QString& from, const QString& target, QString* error);

struct OpenedAnimation {
    QString folder;          // where the frames were unpacked
    std::vector<Frame> frames;  // paths, entry texts and drawn holders, sorted
    QStringList undrawable;  // frame files that hold no picture
};

// Unpacks an Eet file and draws its frames. False with *error when the tool
// fails or its list names no usable frame; nothing of the run is left then.
bool OpenEetFrames(const QString& eetFile, OpenedAnimation* out, QString* error,
                   const Progress& progress = {});

} // namespace flipbook
