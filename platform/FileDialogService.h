#pragma once
// The common file dialog, in place of the platform's Open/Save dialog control.
//
// Three forms, as for the message service: a window form (platform/gui), an
// unattended form that answers every dialog as cancelled (the default, so a
// batch run or a test never waits), and a scripted form for tests.
//
// The answer is the dialog's file-name text: the chosen full path, or, when
// several files were chosen, the folder followed by the file names, all
// separated by NUL characters; "" when the user cancelled.
#include <QString>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

struct FileDialogRequest {
    QString title;
    QString filter;          // "Form Files (*.FRM)|*.FRM"
    int filterIndex = 0;     // the filter pair shown first, from 1; 0 the first
    QString defaultExt;      // ".FRM"
    QString fileName;        // initial file name
    QString initialDir;
    bool allowMultiSelect = false;
    int maxFileSize = 260;   // room for the chosen names, in characters
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString showOpen(const FileDialogRequest& request) = 0;
    // The Save dialog: the chosen full path, "" when cancelled.
    virtual QString showSave(const FileDialogRequest& request) = 0;
};

// Answers every dialog as cancelled.
class UnattendedFileDialogService : public FileDialogService {
public:
    QString showOpen(const FileDialogRequest&) override { return QString(); }
    QString showSave(const FileDialogRequest&) override { return QString(); }
};

// Records every request and answers from a queue ("" once it is empty).
class ScriptedFileDialogService : public FileDialogService {
public:
    QString showOpen(const FileDialogRequest& request) override;
    QString showSave(const FileDialogRequest& request) override { return showOpen(request); }
    void queueAnswer(const QString& answer) { answers_.push_back(answer); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }
private:
    std::deque<QString> answers_;
    std::vector<FileDialogRequest> requests_;
};

// Joins a folder and file names the way the dialog answers for several files.
QString multiSelectAnswer(const QString& folder, const QStringList& names);

FileDialogService& fileDialogService();
// Installs a service and returns the previous one (nullptr: the unattended form).
std::unique_ptr<FileDialogService> setFileDialogService(std::unique_ptr<FileDialogService> service);

} // namespace platform
