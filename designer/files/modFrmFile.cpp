/*
 * Builds the fixed parts of a compiled form in byte arrays: header, callback and font block
 * entries, and trailer. The Append functions write at a position and hand back the one after it,
 * so that calls can be chained.
 */
#include "designer/files/modFrmFile.h"

#include "designer/shared/HuntERR31.h"
#include "designer/core/RecordBuilders.h"
#include "platform/WinCodec.h"

namespace pw {

// A shorter array is enlarged to 12 bytes; a longer one keeps its size, and only its first 12
// bytes change.
void SetFormTrailerSignature(QByteArray& trailer) {
    static const char kTrailer[kFrmTrailerSize] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xBE', '\xDE',
                                                   '\x76', '\x02', '\0',   '\0',   '\0',   '\0'};
    if (trailer.size() < kFrmTrailerSize) trailer.resize(kFrmTrailerSize);
    for (int i = 0; i < kFrmTrailerSize; ++i) trailer[i] = kTrailer[i];
}

// The length is stored in one byte, hence the limit of 255. A name of 12 characters at position 0
// takes 2 + 1 + 1 + 1 + 12 bytes and moves the position to 17.
void AppendCallbackRecord(QByteArray& buffer, int16_t ControlID, const QString& name, int16_t& position,
                          uint8_t event, int16_t& result) {
    try {
        if (name.size() > 255) RaiseError(errOverflow);
        int16_t p = AppendInteger(buffer, ControlID, position);
        p = AppendByte(buffer, 2, p);
        p = AppendByte(buffer, event, p);
        p = AppendByte(buffer, uint8_t(name.size()), p);
        p = AppendString(buffer, name, p, int16_t(name.size()));
        // The caller's position is changed only after the whole entry is in, so an error leaves it
        // at the start of the entry.
        position = p;
        result = p;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.AppendCallbackRecord(byRecord,iControlID,strName,iPosn,byEvent,iRetVal)"),
                {ErrValue::array(), ControlID, name, position, event, result}, ERR_RERAISE);
    }
}

// One byte shorter than a callback entry, as it has no event: a name of 5 characters at position 0
// ends at 9.
int16_t AppendFontRecord(QByteArray& buffer, int16_t ControlID, const QString& fontName, int16_t position) {
    if (fontName.size() > 255) RaiseError(errOverflow);
    int16_t p = AppendInteger(buffer, ControlID, position);
    p = AppendByte(buffer, 1, p);
    p = AppendByte(buffer, uint8_t(fontName.size()), p);
    return AppendString(buffer, fontName, p, int16_t(fontName.size()));
}

QByteArray FrmBackgroundName(const QString& backgroundValue) {
    QString name = backgroundValue;
    // Without any separator the search gives -1, and mid(0) takes the whole value.
    int cut = int(name.lastIndexOf(QLatin1Char('\\')));
    if (cut < 0) cut = int(name.lastIndexOf(QLatin1Char('/')));
    name = name.mid(cut + 1);
    // Cut before the conversion, so the padding count cannot become negative. "back.png" gives 8
    // bytes and 24 blanks.
    QByteArray bytes = platform::toWindows1252(name.left(32));
    bytes.append(QByteArray(32 - bytes.size(), ' '));
    return bytes;
}

// The type has to fit one byte. It stands at position 0, the name at 1 to 32 and the count at 33
// and 34, which makes up the 35 bytes.
QByteArray BuildFrmHeader(int32_t backgroundType, const QString& backgroundValue, int16_t numControls) {
    if (backgroundType < 0 || backgroundType > 255) RaiseError(errOverflow);
    QByteArray header(kFrmHeaderSize, '\0');
    header[0] = char(backgroundType);
    const QByteArray name = FrmBackgroundName(backgroundValue);
    for (int i = 0; i < 32; ++i) header[1 + i] = name[i];
    AppendInteger(header, numControls, 33);
    return header;
}

// "arial.ttf" becomes "arial"; a name without the extension is returned unchanged.
QString FontBlockName(const QString& fontFileName) {
    if (fontFileName.toUpper().contains(QLatin1String(".TTF"))) return fontFileName.chopped(4);
    return fontFileName;
}

} // namespace pw
