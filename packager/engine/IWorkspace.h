#pragma once
// What the archive engine uses of the packager's workspace: the main window's
// log pane, its file-pane selection, its current folder, the archive view's
// boxes and buttons, and the download dialogs. The workspace window
// implements this; tests use a recording double.
//
// Paths are native paths: the current folder ends in "/", the selection holds
// full paths of the entries of the current folder, in the pane's order.
#include <QString>
#include <QStringList>

namespace crateon {

// The text as the log pane and standard output show it. The overwrite
// question's texts hold a path, a bare carriage return and a detail line;
// on a terminal that CR would print the detail over the path, and in a
// pane it would join them. A bare CR between two texts becomes a blank
// (dropped at either end or beside a blank); CR LF stays a line break.
inline QString readableLogText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c != QChar(13) || next == QChar(10)) {
            out += c;
        } else if (!out.isEmpty() && !out.back().isSpace() && !next.isNull() && !next.isSpace()) {
            out += QLatin1Char(' ');
        }
    }
    return out;
}

// Controls of the main window that the engine enables, disables, shows, hides
// or gives the focus.
enum class WsControl {
    // archive view (frameUntar)
    FileIn,          // txtFileIn
    OutLocation,     // txtOutLocation
    GetFile,         // cmdGetFile "..."
    SelectOut,       // cmdSelectOut
    Refresh,         // cmdRefresh "Refresh Contents"
    UnTar,           // cmdUnTar "Extract All"
    UnTarSelected,   // cmdUnTarSelected "Extract Selected"
    SelectAllTar,    // cmdSelectAllTar "Select All"
    SelectNoneTar,   // cmdSelectNoneTar "Select None"
    CancelView,      // cmdCancel "Cancel"
    TarTree,         // tarTree
    RefreshLabel,    // frameTarRefreshLabel "Reading package contents, please wait..."
    TarProgress,     // pbTarRefresh
    FrameUntar,      // frameUntar (the archive view)
    FrameMain,       // frameMain (folder and file panes)
    MenuDownload,    // mnuDownload
    // action frame of the main window
    CreateTar,       // cmdTar
    ExtractTar,      // cmdExtract
    SetPerms,        // cmdSetPerms
    SetOwner,        // cmdSetOwner (designed hidden)
    SetGroup,        // cmdSetGroup (designed hidden)
    Dos2Unix,        // cmdDos2Unix
};

class IWorkspace {
public:
    virtual ~IWorkspace() = default;

    // --- log pane (txtLog) ---
    // Appends a line break and the text (no time stamp); the caret goes to
    // the end. Use appendLogLine (ArchiveEngine.h) for a Crateon log line.
    // The log shows the text through readableLogText.
    virtual void appendLog(const QString& text) = 0;

    // --- file pane and selection ---
    // The DirPane selection list (full paths, pane order); empty when nothing
    // is selected. Filled only by getDirPaneSelected.
    virtual QStringList dirPaneSelection() const = 0;
    // The entries of that list whose pane rows show a name that is not its
    // bytes' (not valid UTF-8): the path's text names other bytes, another
    // entry or none, so no tool may be handed it. Empty when every selected
    // name is exact.
    virtual QStringList inexactSelection() const = 0;
    // getDirPaneSelected: reads the pane's selection into the list and
    // updates the summary.
    virtual void getDirPaneSelected() = 0;
    // txtSelect: "n items (f files, d folders)".
    virtual QString selectionSummary() const = 0;
    // checkAll_Click: selects every entry and reads the selection.
    virtual void checkAll() = 0;
    // The entries' texts (file and folder names) of DirPane, in pane order.
    virtual QStringList dirPaneEntries() const = 0;
    // GetDir1Path: the current folder, ending in "/".
    virtual QString currentFolder() const = 0;
    // refreshKeepList: lists the folder again keeping the selection and
    // updates the Download menu.
    virtual void refreshKeepList() = 0;
    // cmdRefreshFiles_Click: lists the folder again keeping the selection.
    virtual void refreshFiles() = 0;
    // GetEXEPath: the program's folder, ending in "/".
    virtual QString programFolder() const = 0;
    // Visible of the main window (false in the "-perms", "-extract" and
    // "-qpack" command-line runs).
    virtual bool mainWindowVisible() const = 0;

    // --- downloads ---
    virtual void setDownloadFile(const QString& path) = 0;  // download file path
    virtual void showSerialDownload() = 0;                  // showfrmPEXLOOptions
    virtual void netSetFile() = 0;                          // hides frmTar, shows frmQuaylink

    // --- archive view ---
    virtual QString archivePath() const = 0;               // txtFileIn
    virtual void setArchivePath(const QString& text) = 0;
    virtual QString outputFolder() const = 0;              // txtOutLocation
    virtual void setOutputFolder(const QString& text) = 0;
    virtual void setControlEnabled(WsControl control, bool enabled) = 0;
    virtual void setControlVisible(WsControl control, bool visible) = 0;
    virtual bool isControlVisible(WsControl control) const = 0;
    virtual bool isControlEnabled(WsControl control) const = 0;
    virtual void setControlCaption(WsControl control, const QString& caption) = 0;
    // Focus into a control; selectAll selects a text box's whole text.
    virtual void focusControl(WsControl control, bool selectAll) = 0;
    virtual void setTarProgress(int percent) = 0;          // pbTarRefresh value 0..100
    virtual void raiseArchiveView() = 0;                   // frameUntar to the front
    virtual void clearTreeSelection() = 0;                 // no node selected in tarTree

    // --- workspace dialogs ---
    // BrowseForFolder: the chosen folder, or "" when cancelled.
    virtual QString browseForFolder(const QString& prompt, const QString& startFolder) = 0;
    // CommonDialogIn as an open dialog: the chosen file, or "" when cancelled.
    // filter is the "Name|pattern|..." text; filterIndex is 1-based.
    virtual QString openFileDialog(const QString& title, const QString& startFolder,
                                   const QString& filter, int filterIndex) = 0;
};

} // namespace crateon
