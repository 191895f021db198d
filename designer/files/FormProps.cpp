/*
 * Carries a form's model and background from the stored entry into an edit, checks that edit, and
 * writes it back. MakeFormPropsEdit copies the entry, so changes to the edit leave the form alone
 * until ApplyFormProps. CheckFormProps only reports: it returns questions and a refusal for the
 * caller to act on. ApplyFormProps does not repeat those checks, so they have to be run first.
 * Both find a picture through PicturePath, and both work on the shared state behind g().
 */
#include "designer/files/FormProps.h"

#include "designer/core/AppFiles.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"
#include "designer/files/FileLayerUtil.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modTermTypes.h"
#include "designer/shared/HuntERR31.h"

#include <QFileInfo>
#include <QImageReader>

namespace pw {

namespace {

// Decimal text, the form in which the edit holds colours: 0xFFFFFF becomes "16777215".
const QString kWhite = QString::number(0xFFFFFF);

// Gives the live entry, not a copy, so writes through it change the form. Index 0 passes the
// check; a negative one or one above kMaxForms raises errSubscript.
FormEntry& Form(int16_t iFormIndex) {
    if (iFormIndex < 0 || iFormIndex > kMaxForms) RaiseError(errSubscript);
    return g().gApp.Forms[size_t(iFormIndex)];
}

QString ModelOf(const FormEntry& e) {
    int16_t w = 0, h = 0;
    QString model;
    GetTermTypeInfo(e.TermType, w, h, model);
    return model;
}

// Null for a model whose code is 0, so callers must test the result before using the size.
const TermTypeRow* RowOfModel(const QString& model) {
    const int32_t code = GetTermTypeEnum(model);
    return code ? FindTermType(code) : nullptr;
}

// Where the named background picture is on disk: a name without a folder is
// looked for in the application folder.
QString PicturePath(const QString& name) {
    if (GetPathName(name).isEmpty()) return files::ResolvePath(JoinPath(GetApplPath(), name));
    return QFileInfo::exists(name) ? name : files::ResolvePath(name);
}

// A control past the right or bottom edge (a line by its end points).
bool OffScreen(const ControlSlot& c, int W, int H) {
    if (c.ctlType == CTL_HARDKEYPAD) return false;  // no place on the screen
    // For a line, iWidth and iHeight hold the second end point, not a size, so each is compared by
    // itself and either end may be the one outside.
    if (c.ctlType == CTL_LINE)
        return c.iLeft > W || c.iWidth > W || c.iTop > H || c.iHeight > H;
    // Touching the edge still fits: with W 320, left 300 and width 20 reach 320 and pass, while
    // left 301 gives 321 and does not.
    return c.iLeft + c.iWidth > W || c.iTop + c.iHeight > H;
}

} // namespace

void FormPropsEdit::ChooseColorOption() {
    backgroundKind = BG_COLOR;
    colorValue = kWhite;
}

int32_t FormPropsEdit::InitialColor() const {
    // With another kind pending, colorValue may hold a picture name or theme key, so it is not
    // read. Text that is no number gives white too.
    if (backgroundKind != BG_COLOR) return 0xFFFFFF;
    bool ok = false;
    const qlonglong v = colorValue.trimmed().toLongLong(&ok);
    return ok ? int32_t(v) : 0xFFFFFF;
}

const QStringList& FormModelChoices() {
    static const QStringList models = {QStringLiteral("JQ440"), QStringLiteral("JQ430"), QStringLiteral("JQ420"),
                                       QStringLiteral("JQ410"), QStringLiteral("JQ610"), QStringLiteral("JQ620")};
    return models;
}

FormPropsEdit MakeFormPropsEdit(int16_t iFormIndex) {
    const FormEntry& f = Form(iFormIndex);
    FormPropsEdit e;
    e.formIndex = iFormIndex;
    // Both start equal, so CheckFormProps asks about the model only after another one is picked.
    e.shownModel = e.model = ModelOf(f);
    // The colour option is selected when the dialog loads; the other kinds
    // select their own option, whose click leaves the stored value pending.
    switch (f.BackgroundType) {
    case BG_COLOR:
        e.backgroundKind = BG_COLOR;
        e.colorValue = f.BackgroundValue;
        break;
    case BG_IMAGE:
        e.backgroundKind = BG_IMAGE;
        e.colorValue = f.BackgroundValue;
        e.imageFile = f.BackgroundValue;
        break;
    // Types other than colour and image, unknown numbers included, are shown as a theme.
    default:
        e.backgroundKind = BG_THEME;
        e.colorValue = f.BackgroundValue;
        e.themeKey = f.BackgroundValue;
        break;
    }
    return e;
}

QStringList ControlsOffScreen(int W, int H) {
    QStringList names;
    const DesignerState& s = g();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const ControlSlot& c = s.ControlArray[size_t(i)];
        if (c.bInUse && OffScreen(c, W, H)) names << c.strName;
    }
    return names;
}

// Stops at the first refusal, but a model question raised before it stays in the result, so both
// can be set. The two questions can also come together.
FormPropsCheck CheckFormProps(const FormPropsEdit& e) {
    FormPropsCheck out;
    const TermTypeRow* row = RowOfModel(e.model);
    // The row gives the screen size used below, and the list limits the choice to models the
    // dialog offers; a model must pass both.
    if (!row || !FormModelChoices().contains(e.model)) {
        out.refusal = FieldError{QStringLiteral("cboFormType"), QStringLiteral("Unknown form type [") + e.model +
                                                                    QStringLiteral("]!")};
        return out;
    }
    if (e.model != e.shownModel) {
        QString q = QStringLiteral("Form type was changed from [") + e.shownModel + QStringLiteral("] to ") +
                    QStringLiteral("[") + e.model + QStringLiteral("]");
        // Measured against the new model's screen. Controls that fall outside are named in the
        // question, not refused or moved.
        const QStringList off = ControlsOffScreen(row->width, row->height);
        if (!off.isEmpty())
            q += files::kCRLF + QStringLiteral("These controls will not fit on screen (0,0)-(") +
                 QString::number(row->width) + QLatin1Char(',') + QString::number(row->height) + QStringLiteral("): ") +
                 off.join(QStringLiteral(", "));
        out.modelQuestion = q + files::kCRLF + files::kCRLF + QStringLiteral("Continue?");
    }
    if (e.backgroundKind == BG_IMAGE) {
        if (e.imageFile.isEmpty()) {
            out.refusal = FieldError{QStringLiteral("txtImageFilename"), QStringLiteral("Image filename not specified!")};
            return out;
        }
        // The form's source keeps the picture's bare name on its background line.
        if ((out.refusal = ValidateSourceText(GetFileName(e.imageFile), QStringLiteral("txtImageFilename"))))
            return out;
        const QString path = PicturePath(e.imageFile);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            out.refusal = FieldError{QStringLiteral("txtImageFilename"),
                                     QStringLiteral("Image file ") + e.imageFile + QStringLiteral(" does not exist!") +
                                         files::kCRLF + QStringLiteral("Please check the filename as try again.")};
            return out;
        }
        // Comes before the size is read: a picture the reader cannot understand has no valid size
        // to compare.
        if (!IsReadablePicture(path)) {
            out.refusal = FieldError{QStringLiteral("txtImageFilename"), UnreadablePictureMessage(e.imageFile)};
            return out;
        }
        const QSize size = QImageReader(path).size();
        if (size.width() != row->width || size.height() != row->height)
            out.sizeQuestion = QStringLiteral("Selected background has Width x Height dimensions of: ") +
                               QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height()) +
                               files::kCRLF + QStringLiteral("It should have Width x Height dimensions of: ") +
                               QString::number(row->width) + QStringLiteral(" x ") + QString::number(row->height) +
                               files::kCRLF +
                               QStringLiteral("The form will be adjusted on the device to fit the entire background.");
    } else if (e.backgroundKind == BG_THEME && e.themeKey.isEmpty()) {
        out.refusal = FieldError{QStringLiteral("txtThemeKey"), QStringLiteral("Image theme key not specified!")};
    }
    return out;
}

void ApplyFormProps(const FormPropsEdit& e) {
    try {
        DesignerState& s = g();
        FormEntry& f = Form(e.formIndex);
        // The one step that can fail comes first, so that a failure leaves
        // the form as it was.
        int32_t kind = e.backgroundKind;
        QString value;
        switch (kind) {
        case BG_COLOR: value = e.colorValue.isEmpty() ? kWhite : e.colorValue; break;
        case BG_IMAGE: {
            QString source = PicturePath(e.imageFile);
            // The copy is made from the resolved path, but the form keeps only the bare name,
            // which PicturePath looks up in the application folder.
            CopyFile(GetApplPath(), source);
            value = GetFileName(e.imageFile);
            break;
        }
        default:
            kind = BG_THEME;
            value = e.themeKey;
            break;
        }

        int16_t iFormNum = e.formIndex;
        SetFormTermType(e.model, iFormNum);
        QStringList list = s.win.lstForms();
        // Forms count from 1 and list rows from 0, so form 1 is row 0. Form 0 gives -1 and leaves
        // the list alone.
        const int pos = e.formIndex - 1;
        if (pos >= 0 && pos < list.size()) {
            int32_t termType = f.TermType;
            list[pos] = FormDisplayName(f.FormName);
            if (s.settings.gbShowFormType()) list[pos] += QStringLiteral(" - ") + GetTermTypeName(termType);
            s.win.SetFormList(list);
        }
        f.BackgroundType = kind;
        f.BackgroundValue = value;
        SetFormBackGroundAttribs(f.FormName, f.BackgroundType, f.BackgroundValue);
        RedrawAllControls(false);
        s.gbFormSaved = kFalse;
        // Told last, so listeners find the entry, the list and the unsaved mark already in their
        // new state.
        s.doc.FormPropsChanged();
    } catch (...) {
        ErrorIn(QStringLiteral("frmFormProps.btnOK_Click"), {}, ERR_RERAISE);
    }
}

} // namespace pw
