#pragma once
// A read-only pane of log lines, each in its own weight and colour. Lines
// are only ever added: adding costs the same however many lines the pane
// already holds, and a paint draws only the lines in view, so a command that
// logs a hundred thousand lines is not slowed by showing them all. The texts
// are kept packed in large blocks, a byte a character where they can be (a
// line costs its characters and a small index entry, not a string of its
// own): a long command's log grows the program by little new memory, and new
// memory is slow to touch. Whole lines are selected with the mouse (Shift
// extends the selection) or with Select All, and copied as plain text.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <vector>

namespace pw {

class LogPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Line {
        QString text;
        bool bold = false;
        QColor color;
    };

    explicit LogPane(QWidget* parent = nullptr);

    // Adds the lines in order (a text holding line breaks gives one line per
    // part) and scrolls to the last one.
    void AppendLines(std::vector<Line>&& lines);
    int lineCount() const { return int(lines_.size()); }
    // Line i as it was added (i from 0 to lineCount() - 1).
    Line line(int i) const;
    // Every line, each followed by a line break.
    QString toPlainText() const;

    // The selected lines, first to last, each followed by a line break; ""
    // when nothing is selected.
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // The first line in view.
    int firstVisibleLine() const;
    // How many whole lines the pane shows at once.
    int visibleLineCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int lineHeight() const;
    int LineAt(int y) const;
    void Measure(const QString& text, bool bold);
    void UpdateScrollBars();
    void Store(QStringView text, bool bold, const QColor& color);
    QString TextOf(int i) const;

    // Where a line's text lies in the blocks, and how it looks.
    struct Entry {
        quint32 block;
        quint32 offset;
        quint32 size;  // bytes
        QRgb rgba;
        bool bold;
        bool colorValid;
        bool wide;  // UTF-16 units, else Latin-1 bytes
    };
    std::vector<Entry> lines_;
    // Blocks of text, filled one after another; a block is never moved
    // or grown once made.
    struct Block {
        std::unique_ptr<char[]> bytes;
        quint32 capacity = 0;
        quint32 used = 0;
    };
    std::vector<Block> blocks_;
    QFont bold_;
    int longestChars_ = 0; // the most characters of a measured line
    int widest_ = 0;       // the width of the widest line measured, pixels
    int anchor_ = -1;      // the selection runs from anchor_ to current_
    int current_ = -1;
};

} // namespace pw
