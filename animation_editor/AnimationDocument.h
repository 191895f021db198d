#pragma once
// Flipbook's open animation without any window: the frame list, the path of
// the Eet file it came from or was last saved to, and the unsaved-changes
// flag, with every change the editor's commands make to them. The window
// asks the questions, shows the messages and mirrors the list from the
// signals; everything here runs headless.
#include "animation_editor/EetFiles.h"
#include "animation_editor/FrameList.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace flipbook {

class AnimationDocument : public QObject {
    Q_OBJECT
public:
    explicit AnimationDocument(QObject* parent = nullptr);

    const FrameList& frames() const { return frames_; }
    // The Eet file's path; "" for a new animation that has not been saved.
    const QString& currentFile() const { return currentFile_; }
    bool unsavedChanges() const { return dirty_; }
    // The window title: "Flipbook - <NEW>" or "Flipbook - " and the path,
    // with " *" while there are unsaved changes.
    QString caption() const;
    // Whether closing or replacing the animation should offer to save it.
    bool needsSavePrompt() const { return !frames_.empty() && dirty_; }

    // Sets or clears the unsaved-changes flag.
    void UpdateCaption(bool flag);

    // Adds the frames of the chosen files at the end of the list, in the
    // given order. A file of a kind the editor does not take, or one that
    // could not be split, adds nothing; a frame without a drawable picture is
    // added. Each of these gives one message in *messages, in order. When the
    // list then holds a frame, the animation counts as changed.
    void AddFiles(const QStringList& files, QStringList* messages);
    // Removes frame i and returns the index to select afterwards (-1 when
    // none is left); the last frame's removal empties the temporary folder.
    int RemoveItem(int iIndexToDelete);
    // Exchanges frames i and j (path, entry text and holder); false for an
    // index outside the list.
    bool SwapArrayItems(int iCurrIndex, int iCopyIndex);
    // A new animation: no frames, no file, unsaved.
    void New();
    // Drops the animation as the program ends: no frames, nothing unsaved,
    // the temporary folder emptied.
    void Close();

    // Why the frames cannot be saved as they are named (FramesEetProblem);
    // empty when they can.
    QString SaveProblem() const;
    // Packs the frames into target; on success target becomes the current
    // file and the flag is cleared. False with *error, the document as it was.
    bool Save(const QString& target, QString* error, const Progress& progress = {});
    // The save of an empty list: deletes the current file when bDelete and it
    // exists (a changed title); the flag is cleared in every case, but the
    // title keeps its " *" when nothing was deleted.
    void SaveEmpty(bool bDelete);
    // Replaces the animation by the frames of an Eet file. False with *error
    // (the document as it was); frames without a drawable picture are named
    // in *undrawable.
    bool Open(const QString& strEETFileName, QStringList* undrawable, QString* error,
              const Progress& progress = {});
    // Empties the temporary folder of the frames unpacked last.
    void CleanupTempFiles();

signals:
    // The list's contents or order changed.
    void framesChanged();
    // The title, the current file or the flag changed.
    void captionChanged();

private:
    FrameList frames_;
    QString currentFile_;
    bool dirty_ = false;
    QString openFolder_;  // folder of the frames of the file opened last
};

} // namespace flipbook
