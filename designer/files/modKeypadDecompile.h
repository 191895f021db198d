#pragma once
// The reader of on-screen keypad records (FRM type byte 0): one source line,
// and for a Custom keypad its keypad hotspot file (.MHS) rebuilt from the
// hotspot entries that the record carries.
#include <QSize>
#include <QString>
#include <cstdint>

namespace pw {

class FrmInput;

constexpr int kMaxKeypadHotSpots = 127;

void ProcessKeyPadRecord(FrmInput& in);

// The keypad hotspot file name of keypad n of a form: "<form>_KBD_<n>.MHS",
// so that the files of different forms never meet.
QString KeypadMhsFileName(const QString& formBaseName, int n);
// A number as the "000" format writes it: at least `digits` digits, a minus
// sign before them for a negative value.
QString FormatDigits(long long value, int digits);
// Width and height of a picture in the folder (its name without folder);
// 0 x 0 when it is missing or cannot be read.
QSize KeypadImageSize(const QString& folder, const QString& imageName);

} // namespace pw
