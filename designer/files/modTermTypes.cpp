/*
 * Keeps one fixed table of terminal models and answers lookups by code or by model name from it.
 * The code lookup is the base: the name conversions, the size query and the form setter go through
 * it and then read fields of the row found. Form settings are written to the shared working table.
 * The form file reader stands apart: it returns the text it finds without checking it against the
 * table.
 */
#include "designer/files/modTermTypes.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/files/FileLayerUtil.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <QFile>
#include <QFileInfo>

namespace pw {
namespace {
// Codes must stay unique, since FindTermType returns the first row that matches.
constexpr TermTypeRow kTermTypes[] = {
    {3, "JQ440", "JQ440", 320, 234, 6165, 4982},
    {4, "JQ420", "JQ420", 320, 240, 6165, 4982},
    {5, "JQ410", "JQ410", 320, 240, 6165, 4982},
    {6, "JQ430", "JQ430", 480, 272, 7500, 5500},
    {7, "JQ4XX", "JQ4xx", 320, 234, 6165, 4982},
    {8, "JQ610", "JQ610", 480, 272, 7500, 5500},
    {9, "JQ620", "JQ620", 800, 480, 12000, 7800},
};
// The order in which names are compared.
constexpr int32_t kLookupOrder[] = {5, 4, 6, 3, 7, 8, 9};
} // namespace

const TermTypeRow* FindTermType(int32_t code) {
    for (const auto& r : kTermTypes)
        if (r.code == code) return &r;
    return nullptr;
}

QString GetTermTypeName(int32_t& lTermType) {
    if (lTermType == 0) lTermType = g().gApp.TermType;
    const TermTypeRow* r = FindTermType(lTermType);
    return QString::fromLatin1(r ? r->fileName : "JQ4xx");
}

// The row is used without a null test, so a code added to kLookupOrder needs a row in kTermTypes
// first. "jq430" gives 6.
int32_t GetTermTypeEnum(const QString& strTermType) {
    for (int32_t code : kLookupOrder)
        if (strTermType.compare(QLatin1String(FindTermType(code)->model), Qt::CaseInsensitive) == 0) return code;
    return 0;
}

void GetTermTypeInfo(int32_t lTermType, int16_t& iWidth, int16_t& iHeight, QString& strTermType) {
    const TermTypeRow* r = FindTermType(lTermType);
    // Row 3 must stay in the table: this fallback is used without a further test.
    if (!r) r = FindTermType(3);
    iWidth = r->width;
    iHeight = r->height;
    strTermType = QString::fromLatin1(r->model);
}

void SetFormTermType(const QString& strTermType, int16_t& iFormNum) {
    try {
        if (iFormNum < 0 || iFormNum > kMaxForms) RaiseError(errSubscript);
        FormEntry& e = g().gApp.Forms[size_t(iFormNum)];
        for (int32_t code : kLookupOrder) {
            const TermTypeRow* r = FindTermType(code);
            // Letter case counts here, unlike in GetTermTypeEnum: "JQ4xx" does not match the model
            // "JQ4XX". With no match the entry keeps its type and sizes, and the canvas is scaled
            // to those.
            if (strTermType == QLatin1String(r->model)) {
                e.TermType = r->code;
                e.MaxWidth = r->width;
                e.MaxHeight = r->height;
                break;
            }
        }
        g().win.SetCanvasScale(e.MaxWidth, e.MaxHeight);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.SetFormTermType(strTermType,iFormNum)"), {strTermType, iFormNum},
                ERR_RERAISE);
    }
}

QString ReadSCRTermType(QString& strFileName, const QString& strApplFolderName) {
    const QString unknown = QStringLiteral("<UNKNOWN>");
    QString path;
    if (!files::EndsWithExt(strFileName, QStringLiteral(".SCR")))
        path = files::ResolvePath(strFileName + QStringLiteral(".SCR"), strApplFolderName);
    else
        path = files::ResolvePath(strFileName, strApplFolderName);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        platform::MsgBox(QStringLiteral("Form file ") + strFileName + QStringLiteral(" does not exist!"),
                         platform::vbExclamation, kProgramTitle);
        return unknown;
    }
    // Only the first line is read (an application names up to 512 forms).
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return unknown;
    QByteArray first = f.readLine();
    if (first.isEmpty()) return unknown;
    // LF goes first because CR can only be tested once it is the last byte.
    if (first.endsWith('\n')) first.chop(1);
    if (first.endsWith('\r')) first.chop(1);
    const QString line = platform::fromWindows1252(first);
    // Splits at the first "=", so "A=B=C" gives "B=C"; blanks around the value are kept.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return unknown;
    return line.mid(eq + 1);
}

} // namespace pw
