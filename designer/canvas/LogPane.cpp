#include "designer/canvas/LogPane.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

namespace pw {

namespace {
constexpr int kMargin = 4; // left of the text, as a text box leaves it
// The size of a block of text; a longer line gets a block of its own size.
constexpr quint32 kBlockBytes = 256 * 1024;

bool HasLineBreak(const QString& s) {
    for (const QChar c : s)
        if (c == u'\n' || c == u'\r') return true;
    return false;
}
} // namespace

LogPane::LogPane(QWidget* parent) : QAbstractScrollArea(parent) {
    bold_ = font();
    bold_.setBold(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateScrollBars();
}

int LogPane::lineHeight() const {
    return std::max({1, QFontMetrics(font()).lineSpacing(), QFontMetrics(bold_).lineSpacing()});
}

int LogPane::visibleLineCount() const { return std::max(1, viewport()->height() / lineHeight()); }

int LogPane::firstVisibleLine() const { return verticalScrollBar()->value(); }

int LogPane::LineAt(int y) const {
    const int i = firstVisibleLine() + (y < 0 ? -1 : y / lineHeight());
    return std::clamp(i, 0, std::max(0, lineCount() - 1));
}

void LogPane::Measure(const QString& text, bool bold) {
    // The text is drawn in a fixed-pitch font: the line with the most
    // characters so far is the widest; a paint measures what it shows.
    if (text.size() <= longestChars_) return;
    longestChars_ = int(text.size());
    widest_ = std::max(widest_, QFontMetrics(bold ? bold_ : font()).horizontalAdvance(text));
}

void LogPane::Store(QStringView text, bool bold, const QColor& color) {
    // A line of Latin-1 characters (a log's lines nearly all are) is kept a
    // byte a character; any other line as its UTF-16 units, exactly. Room
    // for the units is made first.
    const quint64 most = quint64(text.size()) * 2;
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < most) {
        // Only the bytes written are ever touched: a block costs memory as it fills.
        const quint32 capacity = quint32(std::max<quint64>(kBlockBytes, most));
        blocks_.push_back({std::unique_ptr<char[]>(new char[capacity]), capacity, 0});
    }
    Block& b = blocks_.back();
    char* out = b.bytes.get() + b.used;
    // One pass writes the low bytes and finds whether any unit needs more.
    const char16_t* units = text.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        all |= units[i];
        out[i] = char(units[i]);
    }
    const bool wide = all > 0xFF;
    const quint32 size = quint32(wide ? most : quint64(text.size()));
    if (wide) std::memcpy(out, units, size);
    lines_.push_back({quint32(blocks_.size() - 1), b.used, size, color.rgba(), bold, color.isValid(), wide});
    b.used += size;
}

QString LogPane::TextOf(int i) const {
    const Entry& e = lines_[size_t(i)];
    const char* bytes = blocks_[e.block].bytes.get() + e.offset;
    if (!e.wide) return QString::fromLatin1(bytes, qsizetype(e.size));
    QString text(qsizetype(e.size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), bytes, e.size);
    return text;
}

LogPane::Line LogPane::line(int i) const {
    const Entry& e = lines_.at(size_t(i));
    return {TextOf(i), e.bold, e.colorValid ? QColor::fromRgba(e.rgba) : QColor()};
}

namespace {
// A scroll bar repaints whenever its steps are set, changed or not, and a
// scroll bar is slow to paint: only changes are passed on.
void SetScrollBar(QScrollBar* bar, int maximum, int pageStep, int singleStep) {
    if (bar->minimum() != 0 || bar->maximum() != maximum) bar->setRange(0, maximum);
    if (bar->pageStep() != pageStep) bar->setPageStep(pageStep);
    if (bar->singleStep() != singleStep) bar->setSingleStep(singleStep);
}
} // namespace

void LogPane::UpdateScrollBars() {
    const int shown = visibleLineCount();
    SetScrollBar(verticalScrollBar(), std::max(0, lineCount() - shown), shown, 1);
    const int width = viewport()->width();
    SetScrollBar(horizontalScrollBar(), std::max(0, widest_ + 2 * kMargin - width), std::max(1, width),
                 std::max(1, QFontMetrics(font()).averageCharWidth()));
}

void LogPane::AppendLines(std::vector<Line>&& lines) {
    if (lines.empty()) return;
    for (const Line& l : lines) {
        if (!HasLineBreak(l.text)) {
            Measure(l.text, l.bold);
            Store(l.text, l.bold, l.color);
            continue;
        }
        // CR LF, LF and CR each end a line.
        qsizetype start = 0;
        const QString& s = l.text;
        for (qsizetype i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != u'\n' && s[i] != u'\r') continue;
            const QString part = s.mid(start, i - start);
            Measure(part, l.bold);
            Store(part, l.bold, l.color);
            if (i + 1 < s.size() && s[i] == u'\r' && s[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

QString LogPane::toPlainText() const {
    QString all;
    qsizetype size = 0;
    for (const Entry& e : lines_) size += qsizetype(e.size) + 1;
    all.reserve(size);
    for (int i = 0; i < lineCount(); ++i) all.append(TextOf(i)).append(QLatin1Char('\n'));
    return all;
}

QString LogPane::selectedText() const {
    if (anchor_ < 0 || current_ < 0 || lines_.empty()) return QString();
    const int first = std::min(anchor_, current_), last = std::min(std::max(anchor_, current_), lineCount() - 1);
    QString text;
    for (int i = first; i <= last; ++i) text.append(TextOf(i)).append(QLatin1Char('\n'));
    return text;
}

void LogPane::selectAll() {
    if (lines_.empty()) return;
    anchor_ = 0;
    current_ = lineCount() - 1;
    viewport()->update();
}

void LogPane::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void LogPane::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int lh = lineHeight();
    const int x = kMargin - horizontalScrollBar()->value();
    const int ascent = std::max(QFontMetrics(font()).ascent(), QFontMetrics(bold_).ascent());
    const int selFirst = std::min(anchor_, current_), selLast = std::max(anchor_, current_);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    const int height = viewport()->height();
    int widest = widest_;
    for (int i = firstVisibleLine(), y = 0; i < lineCount() && y < height; ++i, y += lh) {
        const Line l = line(i);
        const bool selected = selFirst >= 0 && i >= selFirst && i <= selLast;
        if (selected) p.fillRect(0, y, viewport()->width(), lh, palette().brush(QPalette::Highlight));
        const QFont& f = l.bold ? bold_ : font();
        p.setFont(f);
        p.setPen(selected ? highlighted : l.color);
        p.drawText(x, y + ascent, l.text);
        widest = std::max(widest, QFontMetrics(f).horizontalAdvance(l.text));
    }
    if (widest > widest_) {
        // A line in view is wider than its characters suggested.
        widest_ = widest;
        QMetaObject::invokeMethod(
            this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
    }
}

void LogPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    UpdateScrollBars();
    if (atEnd) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lines_.empty()) return QAbstractScrollArea::mousePressEvent(event);
    const int i = LineAt(int(event->position().y()));
    if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0) anchor_ = i;
    current_ = i;
    viewport()->update();
}

void LogPane::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || anchor_ < 0 || lines_.empty())
        return QAbstractScrollArea::mouseMoveEvent(event);
    const int y = int(event->position().y());
    // Dragging past an edge scrolls a line at a time.
    if (y < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y >= viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    current_ = LineAt(std::clamp(y, 0, std::max(0, viewport()->height() - 1)));
    viewport()->update();
}

void LogPane::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) return copy();
    if (event == QKeySequence::SelectAll) return selectAll();
    QScrollBar* v = verticalScrollBar();
    if (event == QKeySequence::MoveToStartOfDocument || event->key() == Qt::Key_Home) return v->setValue(0);
    if (event == QKeySequence::MoveToEndOfDocument || event->key() == Qt::Key_End) return v->setValue(v->maximum());
    QAbstractScrollArea::keyPressEvent(event);
}

void LogPane::contextMenuEvent(QContextMenuEvent* event) {
    // Not modal: the menu goes when it closes, and with the pane.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(QStringLiteral("&Copy"), this, [this] { copy(); });
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(anchor_ >= 0 && !lines_.empty());
    QAction* all = menu->addAction(QStringLiteral("Select &All"), this, [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!lines_.empty());
    menu->popup(event->globalPos());
}

void LogPane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    bold_ = font();
    bold_.setBold(true);
    longestChars_ = 0;
    widest_ = 0;
    for (int i = 0; i < lineCount(); ++i) Measure(TextOf(i), lines_[size_t(i)].bold);
    UpdateScrollBars();
}

} // namespace pw
