#pragma once
// Test support for the callers of the font file lookup (GetFontFileName,
// modFonts): a font table of chosen entries in place of the installed fonts,
// so that compiled records do not depend on the fonts of the machine.
#include <QString>
#include <cstdint>

namespace pw {

// Registers the font file of a face in a style (2 bold, 1 italic) under the
// value name the lookup tries first, and makes the chosen table current.
void SetOverrideFontFile(const QString& strFace, uint8_t style, const QString& strFileName);
// Makes an empty chosen table current: every face is missing.
void ResetFontTableOverride();
// Drops the chosen table: the installed fonts are current again (what a test
// leaves behind for the tests after it).
void ClearFontTableOverride();

} // namespace pw
