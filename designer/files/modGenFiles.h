#pragma once
// Openings and closings of the generated C fragments, the download list and
// the font table GUIFONTS.TBL.
#include "designer/shared/Dictionary.h"
#include "designer/core/TextStream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace pw {

void WriteCTRLIDS_H_Header(TextStream& ts);
void WriteCB_FNS_H_Header(TextStream& ts);
void WriteCB_FNS_C_Header(TextStream& ts);
void WriteCTRLIDS_H_Closing(TextStream& ts);
void WriteCB_FNS_H_Closing(TextStream& ts);
void WriteCB_FNS_C_Closing(TextStream& ts);

// The download list entries of the media dictionary: the "FRM" keys, then
// the "BMP", "EET" and "AVI" keys, each without folder, in insertion order.
QStringList DownloadListEntries(const Dictionary& media);
// Entries joined, each followed by one LF, as single-byte text.
QByteArray DownloadListBytes(const QStringList& entries);

// The name a deck font takes in the font table and the application folder:
// the key without folder, with a last four characters that are not exactly
// ".ttf" replaced (in every occurrence, without regard to case) by ".ttf".
QString FontTableName(const QString& key);
// Where a deck font is copied from: the key itself when it has a folder,
// else the installed font file of that name ("" when absent).
QString FontSourcePath(const QString& key);

// GUIFONTS.TBL: a 16-bit count, then one 33-byte blank-padded name per entry.
QByteArray FontTableBytes(const QStringList& names);

} // namespace pw
