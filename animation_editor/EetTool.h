#pragma once
// The Eet tool: packs picture files into one animation file in the Eet
// container layout that the designer's frame reader takes (magic 1E E7 FF 00,
// entry count and directory size big-endian, then per entry its data offset,
// compression flag, stored size, data size, name length and name, then the
// data of every entry in directory order), and unpacks such a file again.
//
//   flipbook-eet -c OUT FILE...     one entry per FILE, named by its bare name
//   flipbook-eet -x FILE DIR LIST   every entry into DIR; LIST gets one line
//                                   "exported: <name>" per entry
//
// Exit code 0 only when everything was written; 1 when the work failed
// (unreadable input, a file name the entry names cannot hold, damaged or
// hostile file, no room), 2 for a refused command line (also a name whose
// bytes are not valid UTF-8). Outputs are written whole: a failed run leaves
// no half file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace flipbook {

// One entry to pack.
struct EetPackEntry {
    QByteArray name;  // the entry name as stored (Windows-1252 bytes)
    QByteArray data;  // the uncompressed content
};

// Entries are deflated with zlib (flag 1) unless that does not make them
// smaller; then they are stored as they are (flag 0).
QByteArray BuildEetFile(const std::vector<EetPackEntry>& entries);

// The entry name of a file: its bare name in Windows-1252.
QByteArray EetNameOfFile(const QString& path);

// Packs the files into outPath. False with *error when a file cannot be read,
// its bare name holds a character the entry names cannot hold
// (EetNameProblem), two files share a bare name, or the output cannot be
// written.
bool EetPackFiles(const QString& outPath, const QStringList& files, QString* error);

// Unpacks every entry of eetPath into dir (which must exist) and writes the
// list file. Entry names are taken as the designer's reader takes them and
// must be bare, safe names; two entries of the same name, entries sharing
// their data and files unpacking to more than the reader's ceiling or the
// free space are refused. The entries are unpacked into a private folder
// inside dir and moved into place only when all of them were written; an
// entry then replaces a file of its name. On failure dir is as it was (files
// of the same names included) and no list file is written.
bool EetUnpackFile(const QString& eetPath, const QString& dir, const QString& listPath,
                   QStringList* names, QString* error);

// The tool's command line; messages go to standard error.
int EetToolMain(const QStringList& args);

constexpr int kEetToolOk = 0;
constexpr int kEetToolFailed = 1;
constexpr int kEetToolUsage = 2;

} // namespace flipbook
