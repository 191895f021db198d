#pragma once
// The control interface that every control handler implements; the rest of
// the designer reaches a control's type-specific behaviour only through it.
// Operations are in the contract's slot order; every argument is passed by
// reference, so a callee may change the caller's variable.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

class TextStream;

class IBrevoControl {
public:
    virtual ~IBrevoControl() = default;
    // 1: the type's fields of a source line, into strSpecificRec.
    virtual void BuildSCRRecord(int16_t& iPropertyIndex, QString& strFileName, QString& strSpecificRec) = 0;
    // 2: the compiled record into byRecord (a zeroed buffer of 4097 bytes) and
    //    the control's C lines; returns the record's length.
    virtual int16_t BuildFRMRecord(int16_t& iControlIndex, int16_t& iPropertyIndex, QByteArray& byRecord,
                                   TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                   QString& strApplFolderName) = 0;
    // 3
    virtual void CopyRecord(int16_t& iSourcePropIndex, int16_t& iDestControlIndex) = 0;
    // 4: opens the type's property dialog for canvas element Index.
    virtual void DisplayProps(int16_t& Index) = 0;
    // 5
    virtual void DeleteArraySlot(int16_t& iPropertyIndex) = 0;
    // 6: arrRetVal holds all fields of one source line (0..6 are common).
    virtual void LoadSCRRecord(int16_t& iControlIndex, QStringList& arrRetVal) = 0;
    // 7: the value passed is the control's ControlArray slot.
    virtual void RegenerateControlHotSpot(int16_t& iControlID) = 0;
    // 8, 9
    virtual QString SetTag() = 0;
    virtual QString GetTag() = 0;
    // 10
    virtual void InitProps(int16_t& iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth,
                           int16_t& iHeight, bool& bAutoGenIDs) = 0;
    // 11
    virtual void UpdateControl(int& iControlIndex, int& iPropertyIndex) = 0;
    // 12
    virtual bool bVisible(int& iControlIndex, int& iPropertyIndex) = 0;
};

} // namespace pw
