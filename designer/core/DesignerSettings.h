#pragma once
// The designer's switches and remembered choices: the values that the
// Options menu toggles (grid, snap, log, packages, form type, UTF-8 text,
// animation borders), the grid size, the default font and the form-deck
// options. AppSettings (modSettings) loads and saves them in the per-user
// store; the main window, the canvas, the handlers and the generation read
// them here.
//
// Each value has one setter; every setter that changes its value emits
// `changed` once (setting the value it already has emits nothing). The
// Booleans read as the designer's 16-bit truth values (kTrue -1, kFalse 0).
// The initial values are those a first start with an empty store loads.
//
// The object lives in the designer's state (g().settings) for the whole run;
// ResetDesignerState replaces it, so connect after it. Setters run on the
// window's thread; the generation's worker threads only read.
#include <QObject>
#include <QString>
#include <cstdint>

namespace pw {

class DesignerSettings : public QObject {
    Q_OBJECT
public:
    DesignerSettings() = default;

    // The grid step in use, and the one the store last gave (the start-up
    // takes it into the grid step, 0 becoming 4).
    int16_t giGridSize() const { return giGridSize_; }
    int16_t giSavedGridSize() const { return giSavedGridSize_; }
    int16_t gbShowGrid() const { return gbShowGrid_; }
    int16_t gbSnapToGrid() const { return gbSnapToGrid_; }
    int16_t gbGenerateLog() const { return gbGenerateLog_; }
    int16_t gbGenerateZipFile() const { return gbGenerateZipFile_; }
    int16_t gbShowFormType() const { return gbShowFormType_; }
    int16_t gbGenerateUTF8Text() const { return gbGenerateUTF8Text_; }
    int16_t gbShowAnimControlBorders() const { return gbShowAnimControlBorders_; }
    int32_t glLogLevel() const { return glLogLevel_; }
    const QString& gstrDefFontName() const { return gstrDefFontName_; }
    int16_t giDefFontSize() const { return giDefFontSize_; }
    int32_t glDefFontAttribs() const { return glDefFontAttribs_; }  // 2 bold, 1 italic
    int16_t gbGenerateJq4xxFormDeck() const { return gbGenerateJq4xxFormDeck_; }
    int16_t gbGenerateJq6xxFormDeck() const { return gbGenerateJq6xxFormDeck_; }
    const QString& gstrJq6xxFormDeckPackageName() const { return gstrJq6xxFormDeckPackageName_; }
    const QString& gstrJq6xxFormDeckPackageVersion() const { return gstrJq6xxFormDeckPackageVersion_; }
    const QString& gstrJq6xxFormDeckPackageUser() const { return gstrJq6xxFormDeckPackageUser_; }

    void SetGridSize(int16_t v) { Set(giGridSize_, v); }
    void SetSavedGridSize(int16_t v) { Set(giSavedGridSize_, v); }
    void SetShowGrid(bool on) { SetFlag(gbShowGrid_, on); }
    void SetSnapToGrid(bool on) { SetFlag(gbSnapToGrid_, on); }
    void SetGenerateLog(bool on) { SetFlag(gbGenerateLog_, on); }
    void SetGenerateZipFile(bool on) { SetFlag(gbGenerateZipFile_, on); }
    void SetShowFormType(bool on) { SetFlag(gbShowFormType_, on); }
    void SetGenerateUTF8Text(bool on) { SetFlag(gbGenerateUTF8Text_, on); }
    void SetShowAnimControlBorders(bool on) { SetFlag(gbShowAnimControlBorders_, on); }
    void SetLogLevel(int32_t v) { Set(glLogLevel_, v); }
    void SetDefFontName(const QString& v) { Set(gstrDefFontName_, v); }
    void SetDefFontSize(int16_t v) { Set(giDefFontSize_, v); }
    void SetDefFontAttribs(int32_t v) { Set(glDefFontAttribs_, v); }
    void SetGenerateJq4xxFormDeck(bool on) { SetFlag(gbGenerateJq4xxFormDeck_, on); }
    void SetGenerateJq6xxFormDeck(bool on) { SetFlag(gbGenerateJq6xxFormDeck_, on); }
    void SetJq6xxFormDeckPackageName(const QString& v) { Set(gstrJq6xxFormDeckPackageName_, v); }
    void SetJq6xxFormDeckPackageVersion(const QString& v) { Set(gstrJq6xxFormDeckPackageVersion_, v); }
    void SetJq6xxFormDeckPackageUser(const QString& v) { Set(gstrJq6xxFormDeckPackageUser_, v); }

signals:
    // One of the values above changed.
    void changed();

private:
    template <class T> void Set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        emit changed();
    }
    void SetFlag(int16_t& field, bool on) { Set(field, int16_t(on ? -1 : 0)); }

    int16_t giGridSize_ = 4;
    int16_t giSavedGridSize_ = 4;
    int16_t gbShowGrid_ = 0;
    int16_t gbSnapToGrid_ = -1;
    int16_t gbGenerateLog_ = -1;
    int16_t gbGenerateZipFile_ = -1;
    int16_t gbShowFormType_ = -1;
    int16_t gbGenerateUTF8Text_ = -1;
    int16_t gbShowAnimControlBorders_ = 0;
    int32_t glLogLevel_ = 2;
    QString gstrDefFontName_ = QStringLiteral("Bitstream Vera Sans Mono");
    int16_t giDefFontSize_ = 10;
    int32_t glDefFontAttribs_ = 0;
    int16_t gbGenerateJq4xxFormDeck_ = -1;
    int16_t gbGenerateJq6xxFormDeck_ = -1;
    QString gstrJq6xxFormDeckPackageName_;
    QString gstrJq6xxFormDeckPackageVersion_;
    QString gstrJq6xxFormDeckPackageUser_;
};

} // namespace pw
