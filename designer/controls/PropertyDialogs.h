#pragma once
// The road from a handler's DisplayProps to the type's property dialog. The
// handler fills a DialogFill (dialog control name -> value, in fill order)
// and hands it, with a copy of the record, to the dialog service, which
// shows the dialog modally. Until the dialogs are built the default service
// records what it was asked to show.
#include "designer/core/DesignerTables.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

struct DialogFill {
    QString formName;  // "frmLabelProps", ...
    std::vector<std::pair<QString, QVariant>> fields;
    // ValidateFontName(strFontName, cboFontName, strControlName) runs last
    // when set; the group box sets cboFontName's text instead.
    bool bValidateFontName = true;
    QString strFontName;
    QString strControlName;

    void Set(const QString& name, const QVariant& value);
    QVariant Value(const QString& name) const;
    bool Has(const QString& name) const;
};

class PropertyDialogs {
public:
    virtual ~PropertyDialogs() = default;
    // Every Show... ends here unless a dialog overrides it.
    virtual void ShowProps(const DialogFill& fill) = 0;
    virtual void ShowLabelProps(const TLabelProps&, const DialogFill& fill) { ShowProps(fill); }
    virtual void ShowButtonProps(const TButtonProps&, const DialogFill& fill) { ShowProps(fill); }
    virtual void ShowCheckBoxProps(const TCheckBoxProps&, const DialogFill& fill) { ShowProps(fill); }
    virtual void ShowGroupBoxProps(const TGroupBoxProps&, const DialogFill& fill) { ShowProps(fill); }
    virtual void ShowMarqueeProps(const TMarqueeProps&, const DialogFill& fill) { ShowProps(fill); }
    virtual void ShowFnKeyBtnProps(const TFnKeyBtnProps&, const DialogFill& fill) { ShowProps(fill); }
    virtual void ShowRadioButtonProps(const TRadioButtonProps&, const DialogFill& fill) { ShowProps(fill); }
};

// Records each request; shows nothing.
class RecordingPropertyDialogs : public PropertyDialogs {
public:
    void ShowProps(const DialogFill& fill) override { shown.push_back(fill); }
    std::vector<DialogFill> shown;
};

// The current dialog service (a recording one until a program installs another).
PropertyDialogs& propertyDialogs();
std::unique_ptr<PropertyDialogs> setPropertyDialogs(std::unique_ptr<PropertyDialogs> dialogs);

} // namespace pw
