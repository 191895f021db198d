#pragma once
// Hotspot IDs, callback indices, deck font indices and combo-list lookup.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

int16_t GetNewHotSpotID(int16_t iControlID);
void SetControlID(long long iControlID);
void SetHotSpotID(long long iHotSpotID);
bool bIsHotSpotIDReserved(int16_t iHotSpotID);
// Messages go through the message service (critical icon, "... - ERROR").
bool bIsHotSpotIDOK(int16_t& iControlID, QString& iHotSpotID, bool& bDisplayMsg);
// Key of the hotspot dictionary: control number, ":", hotspot ID, upper case.
QString HotSpotKey(int iControlNumber, const QString& hotSpotID);
int16_t GetNewCallbackIndex();
int16_t GetFontIndex(const QString& strFont);
int16_t GetFontDictionaryIndex(const QString& strKey);
int16_t GetNewFontDictionaryIndex();
void SetFontDictionaryIndex(long long iIndex);
// Index of the first entry containing the text (case-sensitive), -1 if none.
int16_t GetComboListIndex(const QString& strTextToFind, const QStringList& cmb);

} // namespace pw
