#pragma once
// The terminal type table: code, model name, screen size and design canvas
// size of every terminal model, and the conversions between them.
#include <QString>
#include <cstdint>

namespace pw {

struct TermTypeRow {
    int32_t code;
    const char* model;     // as stored by GetTermTypeInfo ("JQ4XX")
    const char* fileName;  // as written into files by GetTermTypeName ("JQ4xx")
    int16_t width, height; // screen, terminal pixels
    int twipsWidth, twipsHeight;  // design canvas
};

// The row of a code; nullptr for a code without a row (0, 1, 2, above 9).
const TermTypeRow* FindTermType(int32_t code);

// The model name written into files. A code of 0 is first replaced in the
// caller's variable by the application's default type. 7 and unknown codes
// give "JQ4xx".
QString GetTermTypeName(int32_t& lTermType);
// The code of a model name, without regard to letter case (so that "JQ4xx"
// as the writers put it reads back as 7); 0 for any other text.
int32_t GetTermTypeEnum(const QString& strTermType);
// Screen size and model name of a code; 320 x 234 "JQ440" for an unknown one.
void GetTermTypeInfo(int32_t lTermType, int16_t& iWidth, int16_t& iHeight, QString& strTermType);
// Sets form entry iFormNum of the working table and the canvas for a model
// name (exact). A form number outside 0..512 is a subscript error.
void SetFormTermType(const QString& strTermType, int16_t& iFormNum);
// The model name on the first line of a form source, or "<UNKNOWN>".
QString ReadSCRTermType(QString& strFileName, const QString& strApplFolderName);

} // namespace pw
