/*
 * Turns the form on the canvas into .SCR text and back. WriteFormFile walks the control slots
 * upwards from 1, asks about overlaps, collects all lines in memory and writes them in one go.
 * ReadFormFile takes the four header lines by position, creates one control per further line and
 * hands the split fields to its handler. Both work on the shared designer state: the current
 * form's entry, the control slots and, when reading, the processing mode. The order of the header
 * lines and of the seven common fields must stay the same in both directions.
 */
#include "designer/files/modFormFile.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/controls/CreateControl.h"
#include "designer/core/AppFiles.h"
#include "designer/core/PlainWhole.h"
#include "designer/core/modPlacement.h"
#include "designer/core/modValidation.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modTermTypes.h"
#include "platform/MessageService.h"

#include <QFileInfo>

namespace pw {

using namespace files;

// The result is a reference into the live table, so a write through it changes the application's
// entry itself. Index 0 passes the test as well as 1 to kMaxForms.
FormEntry& CurrentEntry() {
    DesignerState& s = g();
    if (s.giCurrFormIndex < 0 || s.giCurrFormIndex > kMaxForms) RaiseError(errSubscript);
    return s.gApp.Forms[size_t(s.giCurrFormIndex)];
}

namespace {

QString OverlapQuestion(const ControlSlot& a, const ControlSlot& b) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("WARNING:") + crlf + QStringLiteral("The following controls overlap on the form:") + crlf +
           QStringLiteral("ControlID:") + QString::number(a.iControlID) + QStringLiteral(" (") + a.strName +
           QStringLiteral(") and") + crlf + QStringLiteral("ControlID:") + QString::number(b.iControlID) +
           QStringLiteral(" (") + b.strName + QStringLiteral(")") + crlf +
           QStringLiteral("*** DO YOU WANT TO CONTINUE? ***");
}
} // namespace

// The name is completed in the caller's own string. The save commands pass the entry's FormName
// here, so the entry ends up holding the full path. eSaveMode only goes into the error report;
// both modes write the same text.
bool WriteFormFile(int32_t& eSaveMode, QString& strFileName) {
    try {
        DesignerState& s = g();
        const FileLayerHooks& hooks = fileLayerHooks();
        // Only a name without any folder gets the application folder, and only when that folder is
        // known.
        if (!strFileName.contains(QLatin1Char('\\')) && !strFileName.contains(QLatin1Char('/')) &&
            !GetApplPath().isEmpty())
            strFileName = LongFileName(strFileName);

        // Overlapping controls are saved only when the user agrees, each time.
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            // The reference is to the slot itself, so the zeroing below lasts beyond the save and
            // also shapes the line written for it.
            ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse) continue;
            // A hardware keypad has no place on the screen. Its rectangle is cleared before the
            // overlap test, and ReadFormFile clears it in the same way.
            if (c.ctlType == CTL_HARDKEYPAD) c.iLeft = c.iTop = c.iWidth = c.iHeight = 0;
            const int16_t slot = int16_t(i);
            // A hook, when set, takes the place of the built-in test. The result is the slot
            // number of the other control; values outside 1 to kMaxControlSlot count as no
            // overlap.
            const int16_t other = hooks.bControlOverlap
                                      ? hooks.bControlOverlap(slot, false, c.iLeft, c.iTop, c.iWidth, c.iHeight)
                                      : bControlOverlap(slot, false, c.iLeft, c.iTop, c.iWidth, c.iHeight);
            if (other > 0 && other <= kMaxControlSlot) {
                const int answer = platform::MsgBox(OverlapQuestion(c, s.ControlArray[size_t(other)]),
                                                    platform::vbYesNo | platform::vbQuestion, kProgramTitle);
                // Leaving here comes before any output is built, so the source on disk stays as it
                // was.
                if (answer == platform::vbNo) return false;
            }
        }

        // The extension is added before the path is resolved: "main" becomes "main.SCR" and then a
        // full path, which is also the name shown in the errors below.
        if (!EndsWithExt(strFileName, QStringLiteral(".SCR"))) strFileName += QStringLiteral(".SCR");
        strFileName = ResolvePath(strFileName);

        FormEntry& e = CurrentEntry();
        // A text that would end its line or split it is never written: the
        // old source stays as it was. (The handlers' own fields are checked
        // as their lines are built, ScrJoin.)
        const auto refuseUnreadable = [&](const QString& text) {
            if (const QString problem = SourceLineProblem(text); !problem.isEmpty())
                RaiseError(errPathFileAccess, QStringLiteral("Path/File access error: cannot write ") + strFileName +
                                                  QStringLiteral(" (") + problem + QLatin1Char(')'));
        };
        // The background value is free text on a line of its own; a line break in it would shift
        // each line that ReadFormFile takes by position.
        refuseUnreadable(e.BackgroundValue);
        const QString crlf = QStringLiteral("\r\n");
        QString out;
        out += QStringLiteral("TermType=") + GetTermTypeName(e.TermType) + crlf;
        out += QStringLiteral("BackgroundType=") + QString::number(e.BackgroundType) + crlf;
        out += QStringLiteral("BackgroundValue=") + e.BackgroundValue + crlf;
        // The reader takes exactly this many control lines, so the count has to agree with the
        // slots in use that the loop below writes.
        out += QStringLiteral("NumControls=") + QString::number(GetNumControls()) + crlf;
        // Unused slots leave no gap in the file. With slots 1, 2 and 4 in use three lines are
        // written, and reading puts them into slots 1, 2 and 3.
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse) continue;
            // Save under another name keeps the control names (the prefix
            // replacement leaves them unchanged).
            if (!c.objHandler)
                RaiseError(errObjectRequired, QStringLiteral("Object required: control ") + c.strName +
                                                  QStringLiteral(" has no handler"));
            // The name becomes one field of the line, so it is checked before it is joined with
            // the others.
            refuseUnreadable(c.strName);
            const QStringList common = {QString::number(c.iControlID), c.strName, QString::number(c.ctlType),
                                        QString::number(c.iLeft),      QString::number(c.iTop),
                                        QString::number(c.iWidth),     QString::number(c.iHeight)};
            QString line = common.join(s.gstrSEP);
            QString specific;
            c.objHandler->BuildSCRRecord(c.iPropIndex, strFileName, specific);
            // A control without type fields gets no separator at its end, so its line splits into
            // exactly the seven common fields.
            if (!specific.isEmpty()) line += s.gstrSEP + specific;
            out += line + crlf;
        }
        // Nothing touches the file until each line has been built; an error raised in the loop
        // therefore leaves the old source in place.
        WriteTextFileWhole(strFileName, out);
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.WriteFormFile(eSaveMode,strFileName)"), {eSaveMode, strFileName},
                ERR_RERAISE);
    }
    return false;
}

namespace {
// A form that could not be read is not open: what was read of it leaves the
// canvas, and nothing is left that could be saved over its source.
void AbandonFormRead() {
    // Serves the early exits and the error path of ReadFormFile. With gbFormSaved set, bCloseForm
    // asks no question, and with the form marked closed, btnSave_Click and btnSaveAs_Click return
    // at once.
    DesignerState& s = g();
    s.doc.FormLoadEnded(false);
    ResetFormInfo();
    s.gbFormSaved = kTrue;
    s.win.SetFormClosed(true);
}
} // namespace

bool ReadFormFile(QString& strCurrFormFileName, const QString& strApplFolderName) {
    DesignerState& s = g();
    FormDocument& w = s.doc;
    const FileLayerHooks& hooks = fileLayerHooks();
    // Kept so that the mode can be put back on success and on error. The two early returns below
    // come before the mode is changed and need no restoring.
    const int32_t savedMode = s.glProcessingMode;
    // The canvas hears of the form once, when all of it is in (formLoaded),
    // and the window once, after the read (not per control line).
    w.FormLoadStarted();
    // This object and the folder scope after it last until the function is left, by return or by
    // exception, so neither needs an explicit end.
    const MainWindowState::ChangesHeld windowHeld(s.win);
    const ApplFolderScope folder(strApplFolderName);
    try {
        QString path;
        // A name without the extension is reduced by StripPathName, in the caller's string too,
        // and completed with ".SCR"; a name that has the extension keeps the folder it came with.
        if (!EndsWithExt(strCurrFormFileName, QStringLiteral(".SCR"))) {
            StripPathName(strCurrFormFileName);
            path = ResolvePath(strCurrFormFileName + QStringLiteral(".SCR"));
        } else {
            path = ResolvePath(strCurrFormFileName);
        }
        // A folder that happens to bear the name is refused as well, since isFile accepts files
        // only.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            // A generation run counts the missing source as one of its errors.
            if (s.glProcessingMode == 3) s.giGenerateErrorCount = CInt16(s.giGenerateErrorCount + 1);
            platform::MsgBox(QStringLiteral("Form file ") + strCurrFormFileName + QStringLiteral(" does not exist!"),
                             platform::vbExclamation, kProgramTitle);
            AbandonFormRead();
            return false;
        }

        LineReader in(path);
        // The line number is read when the lambda is called, so the text names the line reached at
        // that moment.
        auto where = [&](const QString& what) {
            return what + QStringLiteral(" (line ") + QString::number(in.LineNumber()) + QStringLiteral(" of ") +
                   path + QLatin1Char(')');
        };
        FormEntry& e = CurrentEntry();
        QString line = in.ReadLine(QStringLiteral("TermType line"));
        const QString model = ValueOf(line, where(QStringLiteral("TermType")));
        const QString upper = model.toUpper();
        // The writers put the series name as "JQ4xx": any letter case is taken.
        static constexpr int32_t kOrder[] = {3, 6, 4, 5, 7, 8, 9};
        // The codes are tried in the listed order and the first match wins. The result of
        // FindTermType is used without a test, so each code in the list must exist in the table.
        // As the text was upper-cased, a model name in the table must be upper case to match.
        const TermTypeRow* row = nullptr;
        for (int32_t code : kOrder)
            if (upper == QLatin1String(FindTermType(code)->model)) {
                row = FindTermType(code);
                break;
            }
        // An unknown model ends the read here, because the canvas size and the limits below are
        // taken from its row.
        if (!row) {
            platform::MsgBox(QStringLiteral("Invalid TermType:[") + model + QStringLiteral("]!"),
                             platform::vbExclamation, kProgramTitle);
            AbandonFormRead();
            return false;
        }
        // The model goes into both the application and the form's entry, so the application's
        // model and limits follow the form read last.
        s.gApp.TermType = row->code;
        e.TermType = row->code;
        s.gApp.MaxWidth = row->width;
        s.gApp.MaxHeight = row->height;

        // The line is consumed whatever it holds. Its value is taken only when the key before "="
        // matches; otherwise the entry keeps the value it had.
        line = in.ReadLine(QStringLiteral("BackgroundType line"));
        if (line.section(QLatin1Char('='), 0, 0) == QLatin1String("BackgroundType"))
            e.BackgroundType = ToInt32(ValueOf(line, QString()), where(QStringLiteral("BackgroundType")));
        line = in.ReadLine(QStringLiteral("BackgroundValue line"));
        if (line.section(QLatin1Char('='), 0, 0) == QLatin1String("BackgroundValue"))
            e.BackgroundValue = ValueOf(line, QString());

        int16_t wd = 0, ht = 0;
        QString name;
        // The canvas is given the size of the form's model before the first control is created on
        // it.
        GetTermTypeInfo(e.TermType, wd, ht, name);
        s.win.SetCanvasScale(wd, ht);
        e.MaxWidth = wd;
        e.MaxHeight = ht;

        line = in.ReadLine(QStringLiteral("NumControls line"));
        // "NumControls=" is 12 characters long, so for "NumControls=7" the text from position 12
        // is "7". The key itself is not compared.
        const int16_t n = ToInt16(line.mid(12), where(QStringLiteral("NumControls")));
        // Line k fills slot k, so a larger count would run past the control array. A count of 0
        // skips the loop and gives a form without controls.
        if (n > kMaxControlSlot)
            RaiseError(errSubscript, QStringLiteral("Subscript out of range: ") + where(QStringLiteral("NumControls")) +
                                         QStringLiteral(" is more than 101"));
        s.win.ClearHiddenCtls();

        // A generation run keeps its mode 3; otherwise mode 2 holds while the controls are
        // created.
        if (s.glProcessingMode != 3) s.glProcessingMode = 2;
        // The texts that name a field in an error are made only for an error.
        const auto what = [&] { return where(QStringLiteral("control line")); };
        // The short way handles plain whole numbers in the 16-bit range. Anything else, such as
        // "40000", goes to ToInt16 together with the line and field name for its error.
        const auto toInt16 = [&](const QString& text, QLatin1StringView field) {
            long long v = 0;
            if (ReadPlainWhole(text, v) && v >= -32768 && v <= 32767) return int16_t(v);
            return ToInt16(text, what() + field);
        };
        for (int16_t k = 1; k <= n; ++k) {
            line = in.ReadLine("control line ", k);
            const QStringList f = SplitFields(line, s.gstrSEP);
            // Fields 0 to 6 are used below without a further test.
            if (f.size() < 7)
                RaiseError(errSubscript, QStringLiteral("Subscript out of range: ") + what() + QStringLiteral(" has ") +
                                             QString::number(f.size()) + QStringLiteral(" fields, 7 at least"));
            // The slot follows from the position in the file, not from the ControlID, which may be
            // a different number.
            ControlSlot& c = s.ControlArray[size_t(k)];
            int16_t id = toInt16(f[0], QLatin1StringView(" ControlID"));
            long long typeValue = 0;
            const int32_t type = ReadPlainWhole(f[2], typeValue) && typeValue >= INT32_MIN && typeValue <= INT32_MAX
                                     ? int32_t(typeValue)
                                     : ToInt32(f[2], what() + QStringLiteral(" type"));
            int16_t l = toInt16(f[3], QLatin1StringView(" left"));
            int16_t t = toInt16(f[4], QLatin1StringView(" top"));
            int16_t cw = toInt16(f[5], QLatin1StringView(" width"));
            int16_t ch = toInt16(f[6], QLatin1StringView(" height"));
            if (type == CTL_HARDKEYPAD) l = t = cw = ch = 0;
            c.iControlID = id;
            c.ctlType = type;
            c.iLeft = l;
            c.iTop = t;
            c.iWidth = cw;
            c.iHeight = ch;
            QString tag = SetControlTypeTag(type);
            int16_t slot = k;
            bool bAutoGenIDs = false;
            // The slot already holds the rectangle and type when creation runs; the hook, when
            // set, replaces the built-in creation.
            if (hooks.CreateControl) hooks.CreateControl(slot, id, tag, l, t, cw, ch, bAutoGenIDs);
            else CreateControl(slot, id, tag, l, t, cw, ch, bAutoGenIDs);
            // Tested before the handler is used below; a type for which no control came into being
            // ends the read with an error.
            if (!c.bInUse || !c.objHandler)
                RaiseError(errObjectRequired, QStringLiteral("Object required: no control of type ") + f[2] +
                                                  QStringLiteral(" can be created, ") + what());
            // ControlID, name and size are set from the fields once more after creation, so the
            // values of the file win over what creation left in the slot.
            c.iControlID = toInt16(f[0], QLatin1StringView());
            c.strName = f[1];
            c.iWidth = toInt16(f[5], QLatin1StringView());
            c.iHeight = toInt16(f[6], QLatin1StringView());
            // The handler receives the whole field list, so its own fields begin at index 7.
            c.objHandler->LoadSCRRecord(k, f);
        }

        s.win.SetCanvasTag(QStringLiteral("<default>"));
        s.sel.SetCurrent(0);
        s.sel.SetCurrentType(0);
        // Set after the last control, so that a form just loaded does not count as modified.
        s.gbFormSaved = kTrue;
        s.win.SetDebugText(QString());

        s.glProcessingMode = savedMode;
        s.win.SetFormClosed(false);
        w.FormLoadEnded(true);
        return true;
    } catch (...) {
        // The mode is restored first, so it is right even if the clean-up fails. An error within
        // the clean-up is swallowed, and the one that stopped the read is reported and passed on.
        s.glProcessingMode = savedMode;
        try {
            AbandonFormRead();
        } catch (...) {
        }
        ErrorIn(QStringLiteral("modGeneral.ReadFormFile(strCurrFormFileName)"), {strCurrFormFileName}, ERR_RERAISE);
    }
    return false;
}

} // namespace pw
