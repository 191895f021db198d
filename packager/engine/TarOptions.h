#pragma once
// The settings of the package dialog frmTar ("Create Tar File"), its start
// values and the pure rules of packing: the archive kind by name, the owner
// and group options.
#include <QString>
#include <QStringList>

namespace crateon {

// Terminal users: usr1..usr8 = 500..507, root = 0; the one group has id 1.
struct TerminalOwner {
    const char* name;
    int uid;
};
inline constexpr TerminalOwner kTerminalOwners[] = {
    {"usr1", 500}, {"usr2", 501}, {"usr3", 502}, {"usr4", 503}, {"usr5", 504},
    {"usr6", 505}, {"usr7", 506}, {"usr8", 507}, {"root", 0},
};
inline constexpr int kTerminalGroupId = 1;
inline constexpr const char* kTerminalGroupName = "JQ400";

struct TarOptions {
    QString outputFile;            // txtFileOut
    bool appendMode = false;       // optAppend (else optNew)
    bool appendEnabled = false;    // optAppend enabled (name ends with ".tar")
    bool setOwner = true;          // checkOwner
    bool setGroup = true;          // checkGroup
    int ownerTopIndex = 0;         // listOwner's top visible entry
    int ownerCount = 8;            // entries offered: 8 (usr1..usr8) or 9 (with root)
    bool includeParent = false;    // checkFolderContents "Include Parent Folder In Archive"
    bool includeParentVisible = true;
    bool contentsOnly = true;      // checkContentsOnly "Only Tar Contents of Selected Folder"
    bool contentsOnlyVisible = false;
    bool copyToClipboard = false;  // checkCopyToClipboard
    bool serialDownload = false;   // checkSerialDownload
    bool networkDownload = false;  // checkNetworkDownload
    bool usr8Support = true;       // from the machine-wide value "usr8"
    QString selectionSummary;      // lblAdd
    QString saveDialogFolder;      // DialogOut's starting folder
    bool selectOutputText = false; // set by packTar: select txtFileOut's text and focus it

    // txtFileOut_Change: "Append to file" only for a name ending with ".tar".
    void outputFileChanged();
    int ownerUid() const;
    QString ownerName() const;
};

enum class ArchiveKind { Plain, Gzip, Bzip2, Ipk, Unknown };

// The archive kind of a package name (case-sensitive; ".ipk" only when
// allowIpk). Plain: ends with ".tar"; gzip: extension .gz .z .tgz .taz;
// bzip2: .bz2 .bz .tbz2 .tbz.
ArchiveKind archiveKind(const QString& path, bool allowIpk);
// "z", "j" or "".
QString compressionLetter(ArchiveKind kind);

// The owner and group options as arguments ("--owner=502", "--group=1").
QStringList ownerGroupArguments(const TarOptions& options);

// isTarFile: the extension is one of the tar extensions, any letter case.
bool isTarFile(const QString& path);

// GetFileName: the text after the last "/" (or "\").
QString GetFileName(const QString& path);

// The package name the dialog proposes for a selection (full paths) in the
// current folder (ending in "/"): one folder: its path and ".tgz"; one file:
// its extension replaced by "tgz" within its own name ("a.txt" becomes
// "a.tgz", "readme" "readme.tgz" in the same folder; the leading "." of a
// hidden name starts no extension: ".profile" becomes ".profile.tgz");
// anything else: the current folder's own name and ".tgz" inside it.
QString proposedPackageName(const QStringList& selection, bool singleIsFolder, const QString& currentFolder);

} // namespace crateon
