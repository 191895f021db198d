#pragma once
// The one table of control types: every place that needs a type's code, tag,
// FRM type byte, names or compiled record size reads this table. The layers
// above add their own column by type code: the handler factory
// (designer/controls/CreateControl.cpp); later the toolbox picture and the
// dialog factory.
#include <QString>
#include <cstdint>
#include <span>

namespace pw {

struct ControlTypeInfo {
    int32_t ctlType;           // CTL_LABEL
    const char* tag;           // canvas tag: "label"
    uint8_t frmType;           // FRM type byte (list box and text box share 7)
    const char* prefix;        // name part after the form name: "_LBL_"
    const char* templateName;  // the canvas template array: "LabelTemplate"
    const char* className;     // handler class, the error trace's object: "CLabel"
    const char* dialogName;    // property dialog: "frmLabelProps"
    int16_t recordSize;        // compiled record length in bytes, type byte
                               // included; the keypad's fixed part, before its
                               // hotspot table
    bool recordGrows;          // the record continues beyond recordSize (keypad)

    QString Tag() const { return QLatin1String(tag); }
    QString TemplateName() const { return QLatin1String(templateName); }
    QString ClassName() const { return QLatin1String(className); }
    QString DialogName() const { return QLatin1String(dialogName); }
    QString Prefix() const { return QLatin1String(prefix); }
};

// The seventeen control types, by type code.
std::span<const ControlTypeInfo> ControlTypes();
// nullptr for an unknown tag or code.
const ControlTypeInfo* ControlTypeByTag(const QString& tag);
const ControlTypeInfo* ControlTypeByCode(int32_t ctlType);
// The row of a code that is known to be in the table (a programming error
// otherwise: the subscript error).
const ControlTypeInfo& ControlType(int32_t ctlType);

} // namespace pw
