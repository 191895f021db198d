#pragma once
// The control interface that every control handler implements; the rest of
// the designer reaches a control's type-specific behaviour only through it.
//
// The twelve operations, in the contract's slot order, are public and
// non-virtual; each runs the handler's protected step of the same name with
// "Do" before it. Callers always go through the public operation, so what
// every operation does around its step lives here once: the error exit (an
// error in a step is traced as "<class>.IBrevoControl_<operation>(...)" with
// the arguments, reported through the central error report, and the
// operation returns normally), and UpdateControl telling the form document
// that the control changed (FormDocument::controlChanged). A step only does
// its work and lets errors go. Inputs are passed by value (indices, flags)
// or const reference (texts, the field list); only the outputs are non-const
// references: BuildSCRRecord's strSpecificRec, BuildFRMRecord's byRecord and
// its three C-line streams, and InitProps's rectangle, which the step may
// change (a picture's size) and CreateControl stores in the slot.
#include "designer/shared/HuntERR31.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pw {

class TextStream;

// The twelve operations, for the error trace.
enum class BrevoOp {
    BuildSCRRecord, BuildFRMRecord, CopyRecord, DisplayProps, DeleteArraySlot, LoadSCRRecord,
    RegenerateControlHotSpot, SetTag, GetTag, InitProps, UpdateControl, bVisible,
};
// "CLabel.IBrevoControl_bVisible(iControlIndex,iPropertyIndex)" and its kin.
QString BrevoTraceText(const QString& className, BrevoOp op);
// Call inside a catch block: traces the error with the report option and
// shows the central error report; the operation then returns normally.
void ReportBrevoError(const QString& className, BrevoOp op, const std::vector<ErrValue>& args = {});
// A field of a control's source line that the line cannot hold (a line end,
// the field separator). Raised while BuildSCRRecord builds the line, it is
// the one error that operation passes on (traced) instead of reporting it:
// the form source's writer then writes nothing, so that no source is saved
// that would not read back.
class UnreadableSourceField : public VbError {
public:
    using VbError::VbError;
};
// Raises UnreadableSourceField with the problem (SourceLineProblem's text).
[[noreturn]] void RefuseSourceField(const QString& problem);

class IBrevoControl {
public:
    virtual ~IBrevoControl() = default;
    // 1: the type's fields of a source line, into strSpecificRec.
    void BuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec);
    // 2: the compiled record into byRecord (a zeroed buffer of 4097 bytes) and
    //    the control's C lines; returns the record's length (0 after an error).
    //    A text the record cannot hold (UnwritableCompiledText) is the one
    //    error it passes on (traced) instead of reporting it.
    int16_t BuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord, TextStream& tsCB_FNS_H,
                           TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H, const QString& strApplFolderName);
    // 3
    void CopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex);
    // 4: opens the type's property dialog for canvas element Index.
    void DisplayProps(int16_t Index);
    // 5
    void DeleteArraySlot(int16_t iPropertyIndex);
    // 6: arrRetVal holds all fields of one source line (0..6 are common).
    void LoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal);
    // 7: the value passed is the control's ControlArray slot.
    void RegenerateControlHotSpot(int16_t iControlID);
    // 8, 9
    QString SetTag();
    QString GetTag();
    // 10: may change the rectangle (a picture's size) for the caller to store.
    void InitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                   bool bAutoGenIDs);
    // 11: then the form document's controlChanged for slot iControlIndex.
    void UpdateControl(int iControlIndex, int iPropertyIndex);
    // 12 (False after an error)
    bool bVisible(int iControlIndex, int iPropertyIndex);

    // The handler class as the error trace names it ("CLabel"), from the
    // control-type table by the handler's tag.
    QString ClassName();

protected:
    // False for a handler whose operations let errors go to the caller
    // instead of reporting them (test doubles of the file layer).
    virtual bool HasErrorExit() const { return true; }
    virtual void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) = 0;
    virtual int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                     TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                     const QString& strApplFolderName) = 0;
    virtual void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) = 0;
    virtual void DoDisplayProps(int16_t Index) = 0;
    virtual void DoDeleteArraySlot(int16_t iPropertyIndex) = 0;
    virtual void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) = 0;
    virtual void DoRegenerateControlHotSpot(int16_t iControlID) = 0;
    virtual QString DoSetTag() = 0;
    virtual QString DoGetTag() = 0;
    virtual void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                             bool bAutoGenIDs) = 0;
    virtual void DoUpdateControl(int iControlIndex, int iPropertyIndex) = 0;
    virtual bool DobVisible(int iControlIndex, int iPropertyIndex) = 0;
};

} // namespace pw
