#pragma once
// Keypad hotspot files (.MHS): the image and pressed image of a custom
// keypad, its position and its hotspots in a six-field short or a ten-field
// extended record format. LoadMHSInfo fills a keypad property record from
// such a file.
#include <QString>
#include <cstdint>

namespace pw {

// Reads the .MHS file into keypad record iPropIndex: the two image names,
// the width and height of the owning control's slot, and the basic or the
// extended hotspot table with its count. A statement that fails (a line
// without "=", a number that does not convert) leaves what it would have
// set unchanged and the reading goes on. A missing file or image is
// reported (log, generation error count, message box) and stops the reading.
void LoadMHSInfo(QString& strMHSFileName, int16_t& iPropIndex);

// The keypad picture a .MHS file names: the text after "=" on its first line
// that is not a comment; "" when the file cannot be read or names none.
// Reads nothing else, changes nothing and reports nothing.
QString MHSImageFileName(const QString& strMHSPath);

// The designer-wide option texts of the last .MHS file read.
QString& gstrImageFileAfterOnePress();
QString& gstrPressedImageFileAfterOnePress();

} // namespace pw
