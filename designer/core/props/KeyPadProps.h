#pragma once
// Property record of the KeyPad control type (one element of KeyPadProps).
// The two head fields are common to every type; the type's own fields
// are kept by its handler. A keypad holds a basic and an extended hotspot
// table, each with entries 1 to 127 (entry 0 is never used).
#include <QString>
#include <array>
#include <cstdint>

namespace pw {

constexpr int kMaxKeyPadHotSpots = 127;

// One hotspot of a six-field .MHS file.
struct THotSpot {
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t RetVal = 0;
    uint8_t Kind = 0;  // 0 for basic entries
};

// One hotspot of a ten-field .MHS file. The two texts hold their UTF-8 bytes
// one character per byte (as read from the file).
struct TExtHotSpot {
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t RetVal = 0;
    uint8_t Kind = 0;  // 2 for every entry the reader fills
    uint8_t ShiftedRetVal = 0;
    QString UTF8String;
    QString ShiftUTF8String;
    uint8_t Modifier = 0;
};

struct THotSpotTable {
    int16_t iCount = 0;
    std::array<THotSpot, kMaxKeyPadHotSpots + 1> Entries{};
};

struct TExtHotSpotTable {
    int16_t iCount = 0;
    std::array<TExtHotSpot, kMaxKeyPadHotSpots + 1> Entries{};
};

// Keypad flag word bits.
enum KeyPadFlag : int32_t {
    KPF_BORDER = 0x10, KPF_PASSWORD = 0x20, KPF_LEADING_ZERO = 0x40, KPF_RIGHT_TO_LEFT = 0x80,
    KPF_SKIP_LITERALS = 0x100, KPF_SHOW_CURSOR = 0x400, KPF_WINK = 0x2000, KPF_BEEP = 0x4000,
    KPF_APP_CONTROL = 0x8000,
};

// Keypad types.
enum KeyPadType : int16_t { KP_SYSTEM = 0, KP_ALPHANUMERIC = 1, KP_NUMERIC = 2, KP_CUSTOM = 3 };

// The file name of a standard keypad's installed picture: the numeric one
// for KP_NUMERIC, else the alphanumeric one; normal or pressed.
inline QString StandardKeyPadPictureName(int16_t keyPadType, bool pressed) {
    if (keyPadType == KP_NUMERIC)
        return pressed ? QStringLiteral("keypad_numeric_pressed.png") : QStringLiteral("keypad_numeric_normal.png");
    return pressed ? QStringLiteral("keypad_alphanumeric_pressed.png")
                   : QStringLiteral("keypad_alphanumeric_normal.png");
}

struct TKeyPadProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strImageFile;
    QString strPressedImageFile;
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    int32_t lFlags = 0;
    int16_t iMinEntries = 0;
    int16_t iKeyPadType = 0;
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;
    QString strDisplayString;
    QString strFormatString;
    int16_t bBorderVisible = 0;
    int16_t bVisible = 0;
    int16_t iTextBoxIndex = 0;   // element of kbdTextTemplate
    int16_t iTBLeft = 0;         // the keypad's own text box
    int16_t iTBTop = 0;
    int16_t iTBWidth = 0;
    int16_t iTBHeight = 0;
    QString strMHSFile;
    THotSpotTable HotSpots;
    TExtHotSpotTable ExtHotSpots;
    int32_t lTextColor = 0;
};

} // namespace pw
