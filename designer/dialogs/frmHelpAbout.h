#pragma once
// The About box: product name, edition, version and maker, and a panel in
// which the credits scroll upwards and recede in perspective.
#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QTimer;

namespace pw {

// One frame of the credits panel: source line s of src stretched into panel
// line yd, narrowed towards the top half; lScrollY is the panel line of the
// text's top line.
void RenderCreditsFrame(QImage& panel, const QImage& src, int32_t lScrollY);
// The text block drawn once into the hidden source picture.
QImage RenderCreditsSource(int width, const QString& heading, const QString& body);

class CreditsPanel;

class frmHelpAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmHelpAbout(QWidget* parent = nullptr);

    QLabel* lblToolName = nullptr;
    QLabel* lblToolType = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyRight = nullptr;
    QPushButton* btnOK = nullptr;
    CreditsPanel* picDraw = nullptr;
    QTimer* tmrAni = nullptr;
    int32_t lScrollY = 0;
    // One timer tick (also called by tests).
    void tmrAni_Timer();
    const QImage& frame() const;

private:
    QImage picSrc_;
};

} // namespace pw
