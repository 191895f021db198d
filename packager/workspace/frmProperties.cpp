/*
 * Shows an item's details at once and works out the size afterwards. The constructor lays out the
 * window and starts a one-shot timer, whose handler adds up the paths one by one on the interface
 * thread and updates the label. Events are processed between paths, so the user can close the
 * window meanwhile; done() then sets stopSizing, which ends the loop. Positions are computed in
 * twips at 15 to a pixel, and the layout runs again once the final size text is known.
 */
#include "packager/workspace/frmProperties.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace crateon {

namespace {
// Rounds to the nearest pixel, so a round trip is exact only for multiples of 15: 1095 gives 73
// and returns as 1095, but 100 gives 7 and returns as 105.
int propsPx(int tw) { return int(std::lround(tw / 15.0)); }
int tw(int propsPx) { return propsPx * 15; }
} // namespace

frmProperties::frmProperties(const PropertiesInput& in, const QStringList& paths, QWidget* parent)
    : QDialog(parent), paths_(paths) {
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(in.propTitle.isEmpty() ? QStringLiteral("Properties") : in.propTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Labels are placed by hand, without a layout object, and start hidden. doLayout() reveals the
    // ones that have something to show.
    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setVisible(false);
        return l;
    };
    lblInfo = label(in.propInfo);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setVisible(false);
    lblLocationTitle = label(QStringLiteral("Location:"));
    lblLocation = label(in.propLocation);
    lblSizeTitle = label(QStringLiteral("Size:"));
    lblSize = label(QStringLiteral("calculating..."));
    lblModifiedTitle = label(QStringLiteral("Modified:"));
    lblModified = label(in.propModified);
    lblPermissionsTitle = label(QStringLiteral("Permissions:"));
    lblPermissions = label(in.propPermissions);
    for (QLabel* l : {lblLocation, lblModified, lblPermissions}) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    doLayout();
    tmrSize.setSingleShot(true);
    tmrSize.setInterval(200);
    connect(&tmrSize, &QTimer::timeout, this, &frmProperties::tmrSize_Timer);
    tmrSize.start();
}

// Can be run again at any time, since it derives everything from the current label texts. y is the
// top of the next row and w the widest content so far, both in twips. With an info text the rows
// start at 840 instead of 240.
void frmProperties::doLayout() {
    int y = 240;
    int w = 0;
    auto widthOf = [](QLabel* l) { return tw(l->sizeHint().width()); };
    if (!lblInfo->text().isEmpty()) {
        lblInfo->move(propsPx(360), propsPx(240));
        lblInfo->adjustSize();
        lblInfo->setVisible(true);
        Line1->setVisible(true);
        y = 480 + 360;
        w = widthOf(lblInfo);
    }
    // The values start at 1440 twips, or after the widest title.
    int valueX = propsPx(1440);
    for (QLabel* t : {lblLocationTitle, lblSizeTitle, lblModifiedTitle, lblPermissionsTitle})
        valueX = std::max(valueX, propsPx(360) + t->sizeHint().width() + 6);
    auto row = [&](QLabel* title, QLabel* value, bool show) {
        if (!show) {
            title->setVisible(false);
            value->setVisible(false);
            return;
        }
        title->move(propsPx(360), propsPx(y));
        title->adjustSize();
        value->move(valueX, propsPx(y));
        value->adjustSize();
        title->setVisible(true);
        value->setVisible(true);
        y += 360;
        // Adds how far the value column moved beyond 1440. A 200-pixel value at pixel 110 counts
        // as 3000 + 1650 - 1440 = 3210.
        w = std::max(w, widthOf(value) + tw(valueX) - 1440);
    };
    row(lblLocationTitle, lblLocation, !lblLocation->text().isEmpty());
    row(lblSizeTitle, lblSize, true);
    row(lblModifiedTitle, lblModified, !lblModified->text().isEmpty());
    row(lblPermissionsTitle, lblPermissions, !lblPermissions->text().isEmpty());
    // Keeps the window at least 4400 twips wide: w = 2000 would give 4000, so w becomes 2400.
    if (w + 2000 < 4400) w = 2400;
    widthTw_ = w + 2000;
    setFixedSize(propsPx(widthTw_), propsPx(2610));
    Line1->setGeometry(propsPx(360), propsPx(480), propsPx(widthTw_ - 720 - 360), 2);
    cmdOK->setGeometry(propsPx((widthTw_ - 1095) / 2), propsPx(2040), propsPx(1095), propsPx(375));
}

int frmProperties::rowTopTw(const QLabel* valueLabel) const { return tw(valueLabel->y()); }

// The label shows a running total after each path. An empty list still replaces "calculating..."
// with the text for zero.
void frmProperties::tmrSize_Timer() {
    double total = 0;
    bool partial = false;
    auto show = [&] {
        QString text = formatFSOSize(total);
        if (partial) text += QStringLiteral(" (partial: some folders could not be read)");
        lblSize->setText(text);
        lblSize->adjustSize();
    };
    if (paths_.isEmpty()) show();
    for (const QString& p : paths_) {
        total += getFSOSize(p, &partial);
        show();
        QCoreApplication::processEvents();
        // Closing the window during processEvents() sets the flag. Returning here skips the layout
        // and leaves sizingDone() false. The dialog object must still exist at this point.
        if (stopSizing) return;
    }
    // The final text may be wider than "calculating...", so the window is fitted again.
    doLayout();
    done_ = true;
}

// Escape closes with Accepted, like OK, where QDialog would reject.
void frmProperties::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Accepting and rejecting both pass through here, so either one stops a sum in progress and
// cancels a timer that has not fired yet.
void frmProperties::done(int r) {
    stopSizing = true;
    tmrSize.stop();
    QDialog::done(r);
}

} // namespace crateon
