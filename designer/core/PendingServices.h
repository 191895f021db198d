#pragma once
// Stand-in for the font file lookup of the fonts module, which the control
// handlers need when they write the font fields of a compiled record. It is
// the smallest form that keeps the handlers' behaviour; the fonts module
// replaces it.
#include <QString>
#include <cstdint>

namespace pw {

// File of a face in a style (2 bold, 1 italic). The stand-in answers from a
// table that tests fill; without an entry it names the face and style.
bool GetFontFileName(const QString& strFace, QString& strFileName, uint8_t style);
void SetPendingFontFile(const QString& strFace, uint8_t style, const QString& strFileName);
// Empties the table.
void ResetPendingServices();

} // namespace pw
