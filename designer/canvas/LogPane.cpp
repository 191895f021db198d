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

namespace pw {

namespace {
constexpr int kMargin = 4; // left of the text, as a text box leaves it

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

void LogPane::Measure(const Line& l) {
    // The text is drawn in a fixed-pitch font: the line with the most
    // characters so far is the widest; a paint measures what it shows.
    if (l.text.size() <= longestChars_) return;
    longestChars_ = int(l.text.size());
    widest_ = std::max(widest_, QFontMetrics(l.bold ? bold_ : font()).horizontalAdvance(l.text));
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
    for (Line& l : lines) {
        if (!HasLineBreak(l.text)) {
            Measure(l);
            lines_.push_back(std::move(l));
            continue;
        }
        // CR LF, LF and CR each end a line.
        qsizetype start = 0;
        const QString& s = l.text;
        for (qsizetype i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != u'\n' && s[i] != u'\r') continue;
            Line part{s.mid(start, i - start), l.bold, l.color};
            Measure(part);
            lines_.push_back(std::move(part));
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
    for (const Line& l : lines_) size += l.text.size() + 1;
    all.reserve(size);
    for (const Line& l : lines_) all.append(l.text).append(QLatin1Char('\n'));
    return all;
}

QString LogPane::selectedText() const {
    if (anchor_ < 0 || current_ < 0 || lines_.empty()) return QString();
    const int first = std::min(anchor_, current_), last = std::min(std::max(anchor_, current_), lineCount() - 1);
    QString text;
    for (int i = first; i <= last; ++i) text.append(lines_[size_t(i)].text).append(QLatin1Char('\n'));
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
        const Line& l = lines_[size_t(i)];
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
    for (const Line& l : lines_) Measure(l);
    UpdateScrollBars();
}

} // namespace pw
