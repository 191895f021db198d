/*
 * Keeps the editing state of one animation and turns each command into a change of the list, the
 * current file or the flag, followed by signals for a view. Commands that change the list alter it
 * first, then emit framesChanged, and set the flag last, so a listener to framesChanged already
 * sees the new list but may still read the old flag. Frames refer to files on disk, and some of
 * these lie in the temporary folder, so that folder is emptied only when the listed frames are no
 * longer needed.
 */
#include "animation_editor/AnimationDocument.h"

#include "animation_editor/FrameImport.h"
#include "animation_editor/modGeneral.h"

#include <QFile>
#include <QFileInfo>

namespace flipbook {

AnimationDocument::AnimationDocument(QObject* parent) : QObject(parent) {}

QString AnimationDocument::caption() const {
    QString title = kTitle + (currentFile_.isEmpty() ? QStringLiteral(" - <NEW>") : QStringLiteral(" - ") + currentFile_);
    if (dirty_) title += QStringLiteral(" *");
    return title;
}

void AnimationDocument::UpdateCaption(bool flag) {
    dirty_ = flag;
    emit captionChanged();
}

void AnimationDocument::AddFiles(const QStringList& files, QStringList* messages) {
    // One framesChanged covers the whole batch, and comparing the counts keeps it silent when
    // every file was refused.
    const int before = frames_.count();
    for (const QString& file : files) {
        if (!IsValidImageFile(file)) {
            *messages << InvalidImageFileMessage(file);
            continue;
        }
        const ImportResult r = ImportFrames(file);
        if (!r.error.isEmpty()) {
            *messages << r.error;
            continue;
        }
        for (const QString& p : r.framePaths) {
            Frame f;
            f.path = p;
            f.text = p;
            if (!DrawFrameHolder(p, &f.holder, &f.tag))
                *messages << QStringLiteral("Filename [") + p + QStringLiteral("] inside EET is invalid!");
            frames_.append(std::move(f));
        }
    }
    if (frames_.count() != before) emit framesChanged();
    if (!frames_.empty()) UpdateCaption(true);
}

int AnimationDocument::RemoveItem(int iIndexToDelete) {
    // An index outside the list also gives -1, but then nothing changes and no signal is sent.
    if (iIndexToDelete < 0 || iIndexToDelete >= frames_.count()) return -1;
    const int next = frames_.remove(iIndexToDelete);
    // While other frames remain, their files may still lie in the temporary folder, so it is
    // emptied only after the last one has gone.
    if (frames_.empty()) CleanupTempFiles();
    emit framesChanged();
    UpdateCaption(true);
    return next;
}

bool AnimationDocument::SwapArrayItems(int iCurrIndex, int iCopyIndex) {
    const int n = frames_.count();
    if (iCurrIndex < 0 || iCopyIndex < 0 || iCurrIndex >= n || iCopyIndex >= n) return false;
    frames_.swap(iCurrIndex, iCopyIndex);
    emit framesChanged();
    UpdateCaption(true);
    return true;
}

void AnimationDocument::New() {
    frames_.clear();
    CleanupTempFiles();
    currentFile_.clear();
    emit framesChanged();
    UpdateCaption(true);
}

void AnimationDocument::Close() {
    frames_.clear();
    CleanupTempFiles();
    dirty_ = false;
    emit framesChanged();
}

QString AnimationDocument::SaveProblem() const { return FramesEetProblem(frames_.paths()); }

bool AnimationDocument::Save(const QString& target, QString* error, const Progress& progress) {
    // The frames keep their source paths after a save instead of pointing into target, so their
    // temporary files must outlive it.
    if (!SaveFramesToEet(frames_.paths(), target, error, progress)) return false;
    currentFile_ = target;
    UpdateCaption(false);
    return true;
}

void AnimationDocument::SaveEmpty(bool bDelete) {
    if (bDelete && !currentFile_.isEmpty() && QFileInfo(currentFile_).isFile()) {
        QFile::remove(currentFile_);
        UpdateCaption(false);
    }
    // The flag is cleared, the title stays as it was.
    dirty_ = false;
}

bool AnimationDocument::Open(const QString& strEETFileName, QStringList* undrawable, QString* error,
                             const Progress& progress) {
    OpenedAnimation opened;
    if (!OpenEetFrames(strEETFileName, &opened, error, progress)) return false;
    // The whole file was read: the new frames take the old ones' place.
    QString previous = openFolder_;
    // The previous folder is removed only after the new file was unpacked, since a failed open
    // must leave the old frames usable. After New the name is empty and there is nothing to
    // remove.
    openFolder_ = opened.folder;
    if (!previous.isEmpty()) EmptyFolder(previous, true);
    frames_.replace(std::move(opened.frames));
    currentFile_ = strEETFileName;
    if (undrawable) *undrawable = opened.undrawable;
    emit framesChanged();
    UpdateCaption(false);
    return true;
}

void AnimationDocument::CleanupTempFiles() {
    QString folder = TempFolder();
    EmptyFolder(folder, false);
    openFolder_.clear();
}

} // namespace flipbook
