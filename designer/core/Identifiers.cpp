/*
 * Hands out the running numbers of a form (hotspot IDs, callback indices, font indices) and checks
 * a hotspot ID against those in use. The counters and dictionaries live in the designer state g()
 * and hold the last number issued, so each new number is made by adding one first. GetNewHotSpotID
 * steps its counter until bIsHotSpotIDOK accepts the candidate, then registers it in
 * gdicHotSpotIDs, the dictionary that same check reads. Errors are traced at each level and passed
 * on to the caller.
 */
#include "designer/core/Identifiers.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

namespace pw {
namespace {
// Integer value of a text: blanks around are allowed, anything else that is
// not a number is a type mismatch.
long long ToInteger(const QString& text) {
    // Blank text is a type mismatch, not zero. The range is tested before rounding, so llround
    // gets a value that fits 32 bits; halves go away from zero, so " 12.5 " gives 13.
    bool ok = false;
    double d = text.trimmed().toDouble(&ok);
    if (!ok) RaiseError(errTypeMismatch);
    if (d < -2147483648.0 || d > 2147483647.0) RaiseError(errOverflow);
    return llround(d);
}
} // namespace

QString HotSpotKey(int iControlNumber, const QString& hotSpotID) {
    // Control 7 with hotspot "12" gives "7:12". The control number must stay in front of the first
    // colon, because bIsHotSpotIDOK cuts it out there. Upper case makes IDs that differ only in
    // case share one key.
    return (QString::number(iControlNumber) + QLatin1Char(':') + hotSpotID).toUpper();
}

int16_t GetNewHotSpotID(int16_t iControlID) {
    try {
        DesignerState& s = g();
        // Silent mode does more than suppress messages: in bIsHotSpotIDOK a use of the number by a
        // differently named control then refuses it, whatever the control types are.
        bool noMsg = false;
        for (;;) {
            // The sum is formed in a wider type, so CInt16 is given 32768 after 32767 and not a
            // wrapped negative number.
            s.giNextHotSpotID = CInt16(static_cast<long long>(s.giNextHotSpotID) + 1);
            QString h = QString::number(s.giNextHotSpotID);
            // The check takes its arguments by non-const reference, so each pass hands it fresh
            // copies. With the counter at 11 and 12 taken by another control, the first pass
            // refuses 12 and the second returns 13.
            int16_t id = iControlID;
            if (bIsHotSpotIDOK(id, h, noMsg)) break;
        }
        QString value = QString::number(s.giNextHotSpotID);
        // Registering the ID at once keeps a later check from offering it to another control.
        // Control 5 with ID 13 is stored as "5:13" with the value "13".
        s.gdicHotSpotIDs.Add(HotSpotKey(iControlID, value), value);
        return s.giNextHotSpotID;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetNewHotSpotID(iControlID)"), {iControlID}, ERR_RERAISE);
    }
    return 0;
}

void SetControlID(long long iControlID) {
    try {
        g().giNextControlID = CInt16(iControlID);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.SetControlID(iControlID)"), {iControlID}, ERR_RERAISE);
    }
}

void SetHotSpotID(long long iHotSpotID) {
    try {
        // The value counts as the last ID issued: after SetHotSpotID(100), GetNewHotSpotID tries
        // 101 first.
        g().giNextHotSpotID = CInt16(iHotSpotID);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.SetHotSpotID(iHotSpotID)"), {iHotSpotID}, ERR_RERAISE);
    }
}

bool bIsHotSpotIDReserved(int16_t) { return false; }

bool bIsHotSpotIDOK(int16_t& iControlID, QString& iHotSpotID, bool& bDisplayMsg) {
    const QString title = kProgramTitle + QStringLiteral(" - ERROR");
    try {
        DesignerState& s = g();
        // This message appears even with bDisplayMsg false. GetNewHotSpotID does not trigger it,
        // as it passes the digits of a number.
        if (iHotSpotID.isEmpty()) {
            platform::MsgBox(QStringLiteral("The HotSpot ID cannot be blank!"), platform::vbCritical, title);
            return false;
        }
        const long long h = ToInteger(iHotSpotID);
        // The range test comes first because the reserved check takes 16 bits: 40000 would
        // otherwise be narrowed to -25536 and looked up as that.
        if (h >= -32768 && h <= 32767 && bIsHotSpotIDReserved(int16_t(h))) {
            if (bDisplayMsg)
                platform::MsgBox(QStringLiteral("The HotSpot ID ") + QString::number(h) +
                                     QStringLiteral(" is reserved and cannot be assigned."),
                                 platform::vbCritical, title);
            return false;
        }
        // An index outside the slot range means that no control is being edited; the name is then
        // empty and no slot is read.
        const QString editedName =
            (s.giCurrControlIndex >= 0 && s.giCurrControlIndex <= kMaxControlSlot)
                ? s.ControlArray[size_t(s.giCurrControlIndex)].strName
                : QString();
        for (const auto& [key, item] : s.gdicHotSpotIDs.entries()) {
            // The owner's slot comes from the key and the ID from the value: "7:12" with "12"
            // gives p = 7 and id = 12. Both are compared as numbers, so "012" and "12" are the
            // same ID.
            const long long p = ToInteger(key.section(QLatin1Char(':'), 0, 0));
            const long long id = ToInteger(item.toString());
            if (p == iControlID || id != h) continue;
            // The key's number is used as an index into ControlArray, so one outside the slots
            // raises a subscript error instead of reading past the array.
            if (p < 0 || p > kMaxControlSlot) RaiseError(errSubscript);
            const ControlSlot& other = s.ControlArray[size_t(p)];
            // A control bearing the same name as the edited one may share its hotspot ID.
            if (other.strName == editedName) continue;
            if (!bDisplayMsg) return false;
            const int32_t editedType = (s.giCurrControlIndex >= 0 && s.giCurrControlIndex <= kMaxControlSlot)
                                           ? s.ControlArray[size_t(s.giCurrControlIndex)].ctlType
                                           : 0;
            // With messages on, the types matter: an ID held by a CTL_BUTTON clashes with an
            // edited control of whatever type, while one held by a CTL_FNKEYBTN clashes only if
            // the edited control is a CTL_BUTTON or CTL_FNKEYBTN itself.
            const bool clash = other.ctlType == CTL_BUTTON ||
                               (other.ctlType == CTL_FNKEYBTN &&
                                (editedType == CTL_BUTTON || editedType == CTL_FNKEYBTN));
            if (clash) {
                platform::MsgBox(QStringLiteral("The HotSpot ID ") + QString::number(h) +
                                     QStringLiteral(" is not unique within the form.\r\nIt is currently used by ControlID ") +
                                     QString::number(p) + QStringLiteral(" [") + other.strName + QStringLiteral("]"),
                                 platform::vbCritical, title);
                return false;
            }
            return true;
        }
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bIsHotSpotIDOK(iControlID,iHotSpotID,bDisplayMsg)"),
                {iControlID, iHotSpotID, bDisplayMsg}, ERR_RERAISE);
    }
    return false;
}

int16_t GetNewCallbackIndex() {
    try {
        DesignerState& s = g();
        // From a counter of 0 the first index returned is 1. Indices are not given back, so the
        // sequence only rises until the counter is set again.
        s.giNextCallbackIndex = CInt16(static_cast<long long>(s.giNextCallbackIndex) + 1);
        return s.giNextCallbackIndex;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetNewCallbackIndex"), {}, ERR_RERAISE);
    }
    return 0;
}

int16_t GetFontIndex(const QString& strFont) {
    try {
        DesignerState& s = g();
        // A font already known keeps its index, so controls with the same font share one entry;
        // only a new name uses up a number.
        if (s.gdicFontIndex.Exists(strFont)) return GetFontDictionaryIndex(strFont);
        const int16_t idx = GetNewFontDictionaryIndex();
        s.gdicFontIndex.Add(strFont, int(idx));
        return idx;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetFontIndex(strFont)"), {strFont}, ERR_RERAISE);
    }
    return 0;
}

int16_t GetFontDictionaryIndex(const QString& strKey) {
    try {
        bool ok = false;
        long long v = g().gdicFontIndex.Value(strKey).toLongLong(&ok);
        // An entry that does not read as a whole number is a type mismatch rather than index 0.
        if (!ok) RaiseError(errTypeMismatch);
        return CInt16(v);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetFontDictionaryIndex(strKey)"), {strKey}, ERR_RERAISE);
    }
    return 0;
}

int16_t GetNewFontDictionaryIndex() {
    try {
        DesignerState& s = g();
        s.giFontDictIndex = CInt16(static_cast<long long>(s.giFontDictIndex) + 1);
        return s.giFontDictIndex;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetNewFontDictionaryIndex"), {}, ERR_RERAISE);
    }
    return 0;
}

void SetFontDictionaryIndex(long long iIndex) {
    try {
        // Sets the last index issued, so 0 makes the next new font 1. The dictionary is left
        // alone: a value below an index still stored there would let two fonts receive the same
        // number.
        g().giFontDictIndex = CInt16(iIndex);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.SetFontDictionaryIndex(iIndex)"), {iIndex}, ERR_RERAISE);
    }
}

int16_t GetComboListIndex(const QString& strTextToFind, const QStringList& cmb) {
    try {
        // An entry matches when the text occurs anywhere in it, so list order counts: "Arial"
        // finds "Arial Black" if that stands before "Arial".
        for (int i = 0; i < cmb.size(); ++i)
            if (cmb[i].contains(strTextToFind, Qt::CaseSensitive)) return CInt16(i);
        return -1;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetComboListIndex(strTextToFind,cmb)"),
                {strTextToFind, ErrValue::object(QStringLiteral("ComboBox"))}, ERR_RERAISE);
    }
    return -1;
}

} // namespace pw
