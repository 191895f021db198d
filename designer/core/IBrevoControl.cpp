/*
 * Runs a control handler's Do steps on behalf of the rest of the designer and turns their
 * exceptions into one reported error plus a harmless result. Control passes from the public
 * operation into the protected step; when the step throws, HasErrorExit decides between rethrowing
 * and ReportBrevoError, which composes the trace line with BrevoTraceText and ClassName. The two
 * record builders first catch one error type of their own and pass it on, because their callers
 * must not go on to write a file. UpdateControl also notifies the form document in the global
 * state. No operation keeps state of its own.
 */
#include "designer/core/IBrevoControl.h"

#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "designer/shared/ErrorReport.h"

namespace pw {

// The signatures are spelled out as literals because the prefix is not uniform: some operations
// trace as "IBrevoControl_", others as "iBrevoControl_", so the text cannot be composed from the
// enum name. A new operation needs its own case, otherwise its trace ends right after the class
// name and the dot.
QString BrevoTraceText(const QString& className, BrevoOp op) {
    const char* t = "";
    switch (op) {
    case BrevoOp::BuildSCRRecord: t = "IBrevoControl_BuildSCRRecord(iPropertyIndex,strFileName,strSpecificRec)"; break;
    case BrevoOp::BuildFRMRecord:
        t = "iBrevoControl_BuildFRMRecord(iControlIndex,iPropertyIndex,byRecord,tsCB_FNS_H,"
            "tsCB_FNS_C,tsCTRLIDS_H,strApplFolderName)";
        break;
    case BrevoOp::CopyRecord: t = "iBrevoControl_CopyRecord(iSourcePropIndex,iDestControlIndex)"; break;
    case BrevoOp::DisplayProps: t = "iBrevoControl_DisplayProps(Index)"; break;
    case BrevoOp::DeleteArraySlot: t = "iBrevoControl_DeleteArraySlot(iPropertyIndex)"; break;
    case BrevoOp::LoadSCRRecord: t = "iBrevoControl_LoadSCRRecord(iControlIndex,arrRetVal)"; break;
    case BrevoOp::RegenerateControlHotSpot: t = "IBrevoControl_RegenerateControlHotSpot(iControlID)"; break;
    case BrevoOp::SetTag: t = "IBrevoControl_SetTag"; break;
    case BrevoOp::GetTag: t = "IBrevoControl_GetTag"; break;
    case BrevoOp::InitProps: t = "iBrevoControl_InitProps(iControlIndex,iLeft,iTop,iWidth,iHeight,bAutoGenIDs)"; break;
    case BrevoOp::UpdateControl: t = "IBrevoControl_UpdateControl(iControlIndex,iPropertyIndex)"; break;
    case BrevoOp::bVisible: t = "IBrevoControl_bVisible(iControlIndex,iPropertyIndex)"; break;
    }
    return className + QLatin1Char('.') + QLatin1String(t);
}

void ReportBrevoError(const QString& className, BrevoOp op, const std::vector<ErrValue>& args) {
    ErrorIn(BrevoTraceText(className, op), args, ERR_REPORT);
    ShowErrorMessage();
}

// Asks DoGetTag directly instead of GetTag, since this runs inside the catch blocks below and
// GetTag could start a second error report there. A tag that the control-type table does not know
// gives the interface name.
QString IBrevoControl::ClassName() {
    const ControlTypeInfo* t = ControlTypeByTag(DoGetTag());
    return t ? t->ClassName() : QStringLiteral("IBrevoControl");
}

// The distinct exception type matters more than the error number: BuildSCRRecord recognises it by
// type and lets it through, while a plain error with the same number would be reported and
// swallowed.
void RefuseSourceField(const QString& problem) {
    throw UnreadableSourceField(errPathFileAccess, QStringLiteral("Path/File access error: cannot write a control's "
                                                                  "source line (") +
                                                       problem + QLatin1Char(')'));
}

void IBrevoControl::BuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    try {
        DoBuildSCRRecord(iPropertyIndex, strFileName, strSpecificRec);
    } catch (const UnreadableSourceField&) {
        // This clause has to stand before the catch-all, which would otherwise report the refusal
        // and return as if the line had been built. It also comes before the HasErrorExit test, so
        // the refusal is traced for handlers without an error exit too.
        ErrorIn(BrevoTraceText(ClassName(), BrevoOp::BuildSCRRecord), {iPropertyIndex, strFileName, strSpecificRec},
                ERR_RERAISE);
    } catch (...) {
        // A bare throw passes on the same exception object, so its type survives for the caller.
        // The operations below use the same test.
        if (!HasErrorExit()) throw;
        // After a reported error strSpecificRec keeps whatever the step had put in it by then; it
        // is not cleared here.
        ReportBrevoError(ClassName(), BrevoOp::BuildSCRRecord, {iPropertyIndex, strFileName, strSpecificRec});
    }
}

int16_t IBrevoControl::BuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                      TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                      const QString& strApplFolderName) {
    try {
        return DoBuildFRMRecord(iControlIndex, iPropertyIndex, byRecord, tsCB_FNS_H, tsCB_FNS_C, tsCTRLIDS_H,
                                strApplFolderName);
    } catch (const UnwritableCompiledText&) {
        // The buffer and the three streams are traced by kind only, not by content; the indices
        // and the folder name appear with their values.
        ErrorIn(BrevoTraceText(ClassName(), BrevoOp::BuildFRMRecord),
                {iControlIndex, iPropertyIndex, ErrValue::array(), ErrValue::object("TextStream"),
                 ErrValue::object("TextStream"), ErrValue::object("TextStream"), strApplFolderName},
                ERR_RERAISE);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::BuildFRMRecord,
                         {iControlIndex, iPropertyIndex, ErrValue::array(), ErrValue::object("TextStream"),
                          ErrValue::object("TextStream"), ErrValue::object("TextStream"), strApplFolderName});
    }
    // Reached only after a reported error. The zero tells the caller that no record length is
    // available, although byRecord and the streams may already hold part of the output.
    return 0;
}

void IBrevoControl::CopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    try {
        DoCopyRecord(iSourcePropIndex, iDestControlIndex);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::CopyRecord, {iSourcePropIndex, iDestControlIndex});
    }
}

void IBrevoControl::DisplayProps(int16_t Index) {
    try {
        DoDisplayProps(Index);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::DisplayProps, {Index});
    }
}

void IBrevoControl::DeleteArraySlot(int16_t iPropertyIndex) {
    try {
        DoDeleteArraySlot(iPropertyIndex);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::DeleteArraySlot, {iPropertyIndex});
    }
}

void IBrevoControl::LoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    try {
        DoLoadSCRRecord(iControlIndex, arrRetVal);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::LoadSCRRecord, {iControlIndex, ErrValue::array()});
    }
}

void IBrevoControl::RegenerateControlHotSpot(int16_t iControlID) {
    try {
        DoRegenerateControlHotSpot(iControlID);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::RegenerateControlHotSpot, {iControlID});
    }
}

QString IBrevoControl::SetTag() {
    try {
        return DoSetTag();
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::SetTag);
    }
    // An empty tag is the result after a reported error.
    return QString();
}

QString IBrevoControl::GetTag() {
    try {
        return DoGetTag();
    } catch (...) {
        if (!HasErrorExit()) throw;
        // The class name is a literal here because ClassName would call DoGetTag again, the very
        // step that has just failed, and its new exception would escape from this catch block.
        ReportBrevoError(QStringLiteral("IBrevoControl"), BrevoOp::GetTag);
    }
    return QString();
}

void IBrevoControl::InitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                              bool bAutoGenIDs) {
    try {
        DoInitProps(iControlIndex, iLeft, iTop, iWidth, iHeight, bAutoGenIDs);
    } catch (...) {
        if (!HasErrorExit()) throw;
        // The rectangle is passed by reference, so the trace shows the values as the step left
        // them, and the caller receives those same values after a reported error.
        ReportBrevoError(ClassName(), BrevoOp::InitProps, {iControlIndex, iLeft, iTop, iWidth, iHeight, bAutoGenIDs});
    }
}

void IBrevoControl::UpdateControl(int iControlIndex, int iPropertyIndex) {
    try {
        DoUpdateControl(iControlIndex, iPropertyIndex);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::UpdateControl, {iControlIndex, iPropertyIndex});
    }
    // Stands after the try block, so listeners are told even when the step failed and was
    // reported: the element may have been changed in part and needs redrawing. With HasErrorExit
    // false the exception leaves first and no signal goes out.
    g().doc.ControlChanged(iControlIndex);
}

bool IBrevoControl::bVisible(int iControlIndex, int iPropertyIndex) {
    try {
        return DobVisible(iControlIndex, iPropertyIndex);
    } catch (...) {
        if (!HasErrorExit()) throw;
        ReportBrevoError(ClassName(), BrevoOp::bVisible, {iControlIndex, iPropertyIndex});
    }
    // A caller cannot tell this result from a control that is really hidden.
    return false;
}

} // namespace pw
