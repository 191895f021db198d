#pragma once
// The main window's state that the rest of the designer writes without a
// window: the per-type template element arrays of the canvas (LabelTemplate,
// ButtonTemplate, ...), the hidden-controls list, the button image list, the
// canvas tag and the working rectangle. The Qt canvas widget draws this
// model; batch generation uses it without ever creating a window.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace pw {

// One element of a template control array, as the handlers set it.
struct CanvasElement {
    QString arrayName;   // "LabelTemplate", "kbdTextTemplate", "optRB", ...
    int index = 0;       // element index k
    int left = 0, top = 0, width = 0, height = 0;  // terminal pixels
    bool visible = false;
    QString caption;     // caption or text
    QString tag;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    int32_t backColor = 0xFFFFFF;  // red in the lowest byte
    int32_t foreColor = 0;
    int borderStyle = 0;           // 0 none, 1 fixed single
    bool transparent = false;      // back style transparent
    bool autoSize = false;
    int alignment = 0;             // 0 left, 1 right, 2 centre
    int value = 0;                 // check box / option button state
    QImage picture;
    QString pictureFile;
    QVariantMap extra;             // type-specific attributes
};

class MainWindowModel {
public:
    MainWindowModel() = default;
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Loads element k of a template array (a fresh element; an element already
    // loaded is returned as it is).
    CanvasElement* Load(const QString& arrayName, int index);
    // Unloads an element (nullptr is ignored). The pointer is invalid afterwards.
    void Unload(CanvasElement* element);
    CanvasElement* Element(const QString& arrayName, int index) const;
    bool IsLoaded(const QString& arrayName, int index) const { return Element(arrayName, index) != nullptr; }
    // Loaded elements in array-name then index order.
    std::vector<CanvasElement*> LoadedElements() const;
    int LoadedCount() const;

    // Returns the canvas to its empty state (SetDefaultCanvas).
    void SetDefaultCanvas();

    // Names of unloaded elements, in order, for tests of the unload order.
    std::vector<QString> unloadLog;

    QString picCanvasTag;            // armed control type tag
    QStringList lstHiddenCtls;       // hidden-controls list
    QList<int> lstHiddenCtlsItemData;  // item data of each entry: the ControlArray slot
    std::vector<std::pair<QString, QImage>> ImageList1;  // button images by key
    bool gbKeyPad_Textbox = false;
    int16_t giBandLeft = 0, giBandTop = 0, giBandRight = 0, giBandBottom = 0;
    QString lblDebug;                // status line
    bool optionClickGuard = false;
    bool videoTimerEnabled = false;
    int canvasScaleWidth = 320, canvasScaleHeight = 240;
    int canvasResets = 0;            // how often SetDefaultCanvas ran

    bool ImageListHasKey(const QString& key) const;
    void ImageListAdd(const QString& key, const QImage& image);
    void ImageListClear() { ImageList1.clear(); }

private:
    std::map<QString, std::map<int, std::unique_ptr<CanvasElement>>> arrays_;
};

} // namespace pw
