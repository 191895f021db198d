#pragma once
// The masked name box of the property dialogs: a control name made of the
// form's name, the type's prefix and a free part of at most 32 characters
// in all (SetEditMask, AddBackSlashPrefix).
#include <QString>

namespace pw {

// str with a backslash before every character ("abc" gives "\a\b\c").
QString AddBackSlashPrefix(const QString& str);

// What SetEditMask gives the box: its text, its mask and its Tag.
struct MaskedName {
    QString text;
    QString mask;
    QString tag;
};
// The box's current text and the type prefix (such as "_LBL_"); the form
// name is the open form's (GetCurrentFormName).
MaskedName SetEditMask(const QString& currentText, const QString& strControlPrefix);

} // namespace pw
