#pragma once
// The decompile command: compiled forms (.FRM) back into form sources (.SCR),
// keypad hotspot files (.MHS) and a project file FORMDECK.APP.
//
// Each chosen form is read whole into memory and rebuilt there; only a form
// that reads cleanly from its header to its trailer is written, and every
// file is written whole (QSaveFile). Existing files are replaced only after
// the user has agreed.
#include "designer/files/DecompileState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

struct DecompiledForm {
    QStringList scrLines;             // the form source, line 1 holding the chosen model
    std::vector<MhsFileOut> mhsFiles;
    QString termType;
    int32_t maxX = 0, maxY = 0;
};

// Rebuilds one compiled form from its bytes. Raises a VbError whose
// description names the first fault (truncated file, bad count, unknown
// record type, text without NUL, missing trailer ...).
DecompiledForm DecompileFormBytes(const QByteArray& frm, const QString& formBaseName,
                                  const QString& outputFolder);

// Reads GUIFONTS.TBL into the decompile font table (raises on a missing,
// truncated or oversized table).
void ReadDecompileFontTable(const QString& path);

// Dispatches one record by its FRM type byte to its reader. An unknown byte
// is logged and makes the form corrupt: records carry no length, so nothing
// after it could be read in step.
void ProcessControlRecord(FrmInput& in, uint8_t typeByte);

// The File menu command "&Decompile FormDeck...".
void mnuAppDecompile_Click();

void AddListItem(const QString& strFileName);
bool bValidFRMFileName(const QString& strFileName);
// Replaces the first line of a rebuilt source by "TermType=" and the model.
void SetSCRTermType(QStringList& scrLines, const QString& strTermType);
// The smallest model of the terminal type table whose screen holds the extent.
QString ChooseTermTypeForExtent(int32_t maxX, int32_t maxY);


} // namespace pw
