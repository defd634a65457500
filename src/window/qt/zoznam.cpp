#include "zoznam.h"

#include "window/prikazy.h"
#include "window/zalomenie.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <string_view>

namespace {

// How the list area wraps a line (zorv::Zalamovanie), measured by laying a window of it out
// on its own as the area would; zorv::rezyRiadku decides where to cut.
class Pieces : public zorv::Zalamovanie {
public:
    explicit Pieces(const QPlainTextEdit &memo)
    {
        const QTextDocument *doc = memo.document();
        plain_ = doc->defaultFont();
        shaped_ = plain_;
        shaped_.setStyleStrategy(QFont::PreferDefault);
        layout_.setFont(plain_);
        layout_.setTextOption(doc->defaultTextOption());
        wrap_ = doc->defaultTextOption().wrapMode();
        layout_.setCacheEnabled(false);
        // As the area wraps: its viewport's width less the document's margin on both sides.
        // A viewport not yet laid out has no width to go by.
        const qreal width = memo.viewport()->testAttribute(Qt::WA_PendingResizeEvent)
                                ? 0
                                : memo.viewport()->width();
        width_ = width > 0 ? width - 2 * doc->documentMargin() : 0;
    }

    // Writes `line` at `out` with a '\n' at each cut; returns the end. Room for the line and
    // one unit per cut is needed: `cuts` tells how many it may make at most. `between` is
    // called between the steps of measuring.
    QChar *write(QChar *out, QStringView line, bool shaped, const std::function<void()> &between)
    {
        const QFont &font = shaped ? shaped_ : plain_;
        if (layout_.font() != font)
            layout_.setFont(font);
        qsizetype at = 0;
        for (const std::size_t cut :
             zorv::rezyRiadku(units(line), *this, zorv::najkratsiKus, between)) {
            const auto end = static_cast<qsizetype>(cut);
            out = copy(out, line.sliced(at, end - at));
            *out++ = QLatin1Char('\n');
            at = end;
        }
        return copy(out, line.sliced(at));
    }

    static qsizetype cuts(qsizetype units)
    {
        return static_cast<qsizetype>(zorv::najviacRezov(static_cast<std::size_t>(units)));
    }

    std::size_t celeRiadky(std::u16string_view text, bool anywhere) override
    {
        if (width_ <= 0)
            return 0;
        QTextOption option = layout_.textOption();
        option.setWrapMode(anywhere ? QTextOption::WrapAnywhere : wrap_);
        layout_.setTextOption(option);
        layout_.setText(QStringView(text).toString());
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine())
            line.setLineWidth(width_);
        layout_.endLayout();
        const int lines = layout_.lineCount();
        return lines >= 2 ? static_cast<std::size_t>(layout_.lineAt(lines - 1).textStart()) : 0;
    }

    std::size_t zlom(std::u16string_view text) override
    {
        if (std::all_of(text.begin(), text.end(), zorv::nikdyNezlomi))
            return 0;
        const QStringView view(text);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, view.constData(), view.size());
        const qsizetype next = breaks.toNextBoundary();
        return next > 0 && next < view.size() ? static_cast<std::size_t>(next) : 0;
    }

private:
    static std::u16string_view units(QStringView s)
    {
        return {s.utf16(), static_cast<std::size_t>(s.size())};
    }

    static QChar *copy(QChar *out, QStringView s)
    {
        std::copy(s.begin(), s.end(), out);
        return out + s.size();
    }

    QTextLayout layout_;
    QFont plain_, shaped_;
    QTextOption::WrapMode wrap_ = QTextOption::WrapAtWordBoundaryOrAnywhere;
    qreal width_ = 0;
};

// Adds [start, end) to `ranges`, joined with the last one when only a line's end is between.
void addRange(Ranges &ranges, qsizetype start, qsizetype end)
{
    if (!ranges.empty() && ranges.back().second + 1 >= start)
        ranges.back().second = end;
    else
        ranges.emplace_back(start, end);
}

} // namespace

bool needsShaping(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x300)
            continue;
        const bool plain = (u >= 0x370 && u <= 0x482) || (u >= 0x48a && u <= 0x52f) ||
                           (u >= 0x1e00 && u <= 0x1fff) || (u >= 0x2010 && u <= 0x2027) ||
                           (u >= 0x2030 && u <= 0x205e) || (u >= 0x2070 && u <= 0x20cf) ||
                           (u >= 0x2100 && u <= 0x2bff);
        if (!plain)
            return true;
    }
    return false;
}

QString listText(const zorv::Riadky &lines, const QPlainTextEdit &memo, Ranges &shaped,
                 const std::function<void()> &between)
{
    shaped.clear();
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so a line and the '\n'
    // before it take at most their bytes. Room not written to is never touched, but an
    // address-space limit counts it, so the room is counted exactly.
    constexpr auto longAbove = static_cast<qsizetype>(zorv::dlhyRiadok);
    qsizetype room = 0;
    for (std::size_t i = 0; i < lines.pocet(); ++i) {
        const auto size = static_cast<qsizetype>(lines.dlzka(i)) + 1;
        room += size;
        if (size > longAbove)
            room += Pieces::cuts(size);
    }
    QString text(room, Qt::Uninitialized);
    // Decoding line by line gives what decoding the whole list at once would: every line
    // ends in ASCII, so no letter is left half decoded between lines. A byte order mark
    // at the start is a letter of the first name like any other.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QChar *end = text.data();
    std::string line;
    QString longLine;
    Pieces pieces(memo);
    for (std::size_t i = 0; i < lines.pocet(); ++i) {
        line.clear();
        if (i > 0)
            line += '\n';
        lines.pripoj(line, i);
        // Never past the room, should a line ever come out longer than counted.
        const auto size = static_cast<qsizetype>(line.size());
        const qsizetype need = size > longAbove ? size + Pieces::cuts(size) : size;
        if (text.constData() + text.size() - end < need) {
            const qsizetype used = end - text.constData();
            text.resize(used + need + text.size() / 2);
            end = text.data() + used;
        }
        if (size <= longAbove) {
            QChar *const start = end + (line.front() == '\n' ? 1 : 0);
            end = utf8.appendToBuffer(end, line);
            if (needsShaping(QStringView(start, end)))
                addRange(shaped, start - text.constData(), end - text.constData());
            continue;
        }
        // A long line takes a while to copy, decode and scan: the window answers between.
        if (between)
            between();
        std::string_view rest = line;
        if (rest.front() == '\n') {
            *end++ = QLatin1Char('\n');
            rest.remove_prefix(1);
        }
        longLine.resize(static_cast<qsizetype>(rest.size()));
        QChar *const longEnd = utf8.appendToBuffer(longLine.data(), rest);
        const QStringView whole(longLine.constData(), longEnd);
        if (between)
            between();
        const bool shape = needsShaping(whole);
        QChar *const start = end;
        end = pieces.write(end, whole, shape, between);
        if (shape)
            addRange(shaped, start - text.constData(), end - text.constData());
    }
    text.truncate(end - text.constData());
    return text;
}

namespace {

// The bytes Qt takes for an array of `count` entries of `size` bytes: it grows such arrays to
// the next power of two.
std::size_t growsTo(std::size_t count, std::size_t size)
{
    return std::bit_ceil(count * size);
}

} // namespace

void ensureRoomForList(const QString &text, const QTextDocument &doc, bool undo)
{
    // The document keeps its own copy of its text in a buffer that grows by doubling, so up to
    // twice the text it will hold while it grows, and one record per paragraph: 130 to 200
    // bytes measured with Qt 6.4, so 512 leaves room. An undo record copies the new text once
    // more. The rest is for laying out and painting what is on the screen.
    constexpr std::size_t perParagraph = 512;
    constexpr std::size_t rest = 32u << 20;
    const auto units = static_cast<std::size_t>(text.size());
    const auto held = static_cast<std::size_t>(doc.characterCount());
    const auto paragraphs = static_cast<std::size_t>(text.count(QLatin1Char('\n'))) + 1;
    const std::size_t copies = 2 * (held + units) + (undo ? units : 0);
    std::size_t need = copies * sizeof(QChar) + paragraphs * perParagraph + rest;
    // The paragraphs (64 bytes each) and the runs of text (32 bytes, two a paragraph: its text
    // and its end) are kept in two arrays that Qt grows with realloc, and a failed realloc
    // there is not checked but crashes. When this text makes one outgrow its power of two,
    // the whole new array is counted, as a realloc that has to copy takes it all anew. With
    // millions of short lines each is a gigabyte, far beyond the per-paragraph allowance.
    const auto blocks = static_cast<std::size_t>(doc.blockCount()) + 1;
    for (const std::size_t size : {std::size_t{64}, std::size_t{2 * 32}}) {
        const std::size_t before = growsTo(blocks, size);
        const std::size_t after = growsTo(blocks + paragraphs, size);
        if (after > before)
            need += after;
    }
    // Taking the whole room at once and giving it back shows it can be had; the address
    // space is what a limit counts, so the pages need not be touched.
    void *room = std::malloc(need);
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}

QPlainTextEdit &ListArea::memo() const
{
    auto *memo =
        form_.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"), Qt::FindDirectChildrenOnly);
    Q_ASSERT(memo);
    return *memo;
}

std::size_t ListArea::koniecZoznamu()
{
    const QTextDocument *doc = memo().document();
    return doc->isEmpty() ? 0 : static_cast<std::size_t>(doc->characterCount() - 1);
}

// The lines go in about a megabyte at a time: one insertion per person would take minutes
// for a large list, and the whole list's text at once would be one more copy of it.
void ListArea::pripis(const zorv::Riadky &lines)
{
    QPlainTextEdit &area = memo();
    QTextDocument *doc = area.document();
    // A list just emptied has no history to keep; taking no undo record of a million lines
    // saves their time and memory. A single Add stays undoable with the user's typing. A
    // failed listing gets it back with its take-back (vratZoznam).
    const bool keepUndo = lines.pocet() == 1 || !doc->isEmpty();
    const QScopedValueRollback listing(listing_, true);
    doc->setUndoRedoEnabled(keepUndo);
    const auto put = [this, &area, doc, keepUndo](const zorv::Riadky &part) {
        Ranges shaped;
        const QString text = listText(part, area, shaped, [this] { answers_.dychaj(); });
        ensureRoomForList(text, *doc, keepUndo);
        // New lines take the format at the user's cursor, which may be a shaped line's.
        if (area.currentCharFormat().hasProperty(QTextFormat::FontStyleStrategy))
            area.setCurrentCharFormat(QTextCharFormat());
        const int from = doc->isEmpty() ? 0 : doc->characterCount();
        appendInSlices(text);
        shape(from, shaped);
    };
    // Painted as it fills; clicks and keys wait for the end.
    zorv::poCastiach(lines, put, [this] { answers_.dychaj(); });
    doc->setUndoRedoEnabled(true);
}

// A list that was empty is cleared, which gives its memory back before anything is taken:
// taking a selection out first copies the document's text, and a screen reader is sent a text
// as long as what was removed.
void ListArea::vratZoznam(std::size_t end)
{
    QTextDocument *doc = memo().document();
    const QScopedValueRollback listing(listing_, true);
    doc->setUndoRedoEnabled(true);
    if (end == 0) {
        memo().clear();
        return;
    }
    QTextCursor listed(doc);
    listed.setPosition(static_cast<int>(end));
    listed.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    listed.removeSelectedText();
}

void ListArea::vymazZoznam()
{
    memo().clear();
}

// A part goes in a megabyte at a time, each piece cut at a line's end and the window answering
// in between: one name of tens of megabytes would otherwise be one insertion of over half a
// second. The pieces after the first join its edit block, so an Add is still one undo step.
void ListArea::appendInSlices(const QString &text)
{
    constexpr qsizetype slice = qsizetype{1} << 20;
    QPlainTextEdit &area = memo();
    qsizetype to = slice < text.size() ? text.indexOf(QLatin1Char('\n'), slice) : -1;
    area.appendPlainText(to < 0 ? text : text.first(to));
    QScrollBar *bar = area.verticalScrollBar();
    while (to >= 0) {
        const qsizetype from = to + 1;
        to = from + slice < text.size() ? text.indexOf(QLatin1Char('\n'), from + slice) : -1;
        answers_.dychaj();
        // As appendPlainText does: a view at the end stays at the end.
        const bool atEnd = bar->value() == bar->maximum();
        QTextCursor end(area.document());
        end.joinPreviousEditBlock();
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(to < 0 ? text.sliced(from) : text.sliced(from, to - from));
        end.endEditBlock();
        if (atEnd)
            bar->setValue(bar->maximum());
    }
}

// The lines that need shaping are drawn with it, in the same undo step as their insertion.
void ListArea::shape(int from, const Ranges &ranges)
{
    if (ranges.empty())
        return;
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferDefault);
    QTextCursor cursor(memo().document());
    cursor.joinPreviousEditBlock();
    for (const auto &[start, end] : ranges) {
        cursor.setPosition(from + static_cast<int>(start));
        cursor.setPosition(from + static_cast<int>(end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

// What the user types or pastes into the list area is shaped where it needs it, as the
// listed lines are: a paragraph at a time.
void ListArea::changed(int position, int removed, int added)
{
    if (listing_ || added == 0 || added == removed)
        return; // listed lines are shaped already; a change of format only
    const QScopedValueRollback listing(listing_, true);
    QTextDocument *doc = memo().document();
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferDefault);
    QTextCursor cursor(doc);
    cursor.joinPreviousEditBlock();
    for (QTextBlock block = doc->findBlock(position);
         block.isValid() && block.position() <= position + added; block = block.next()) {
        if (needsShaping(block.text())) {
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
    cursor.endEditBlock();
}
