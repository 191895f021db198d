#pragma once
// Names of frames as the Eet save and open give them: a save stores frame n
// under its position ("001_", "002_", ...; four digits once the animation
// has 1,000 frames or more) and its own name, so that both the exact sort of
// the editor and the case-insensitive sort of the designer keep the frame
// order; an open lists each frame by its name without that prefix.
#include <QString>
#include <QStringList>

namespace flipbook {

// Whether a text reads as a number: blanks around, a sign, digits with ","
// groupings, one ".", an exponent; or the &H / &O forms.
bool IsNumericText(const QString& s);

// Digits of the position prefix for an animation of `count` frames: 3, or 4
// from 1,000 frames on.
int PrefixWidth(int count);

// The frame's name without folder and without a leading position prefix:
// the first three characters read as a number and a "_" follows them, or
// four digits and a "_".
QString FrameNameOf(const QString& framePath);

// Extensions (upper case) whose frames are converted to PNG when saved.
bool bConvertsToPng(const QString& upperExt);

// The staged file name of the frame at 1-based `position` of `count` frames:
// prefix, "_", frame name, its extension replaced by "png" when converted.
QString StagedFrameName(const QString& framePath, int position, int count);

// The list entry of an opened frame at 0-based index i of `count`: the file
// name without its prefix when that prefix is exactly its own position.
QString OpenedEntryText(const QString& fileName, int index, int count);

// Frame names from the list file of an unpack: lines with "exported: "
// (letter case ignored) up to the first line without it; "\\" and "\/"
// count as "\"; a name given as "\TEMP\EET\<name>" or "<name>". A name with
// any other folder, or that is not a bare safe file name, makes the list
// unusable: false with *badLine.
bool ParseEetList(const QString& text, QStringList* names, QString* badLine);

// Why a name cannot be an entry of an Eet file: the entry names and the
// list file of an unpack are Windows-1252 text, so a character that code page
// has no byte for would come back as another name. Empty when the name can.
QString EetNameProblem(const QString& name);

// Sorts frame file names ascending by exact comparison of character codes.
void SortFrameNames(QStringList& names);

} // namespace flipbook
