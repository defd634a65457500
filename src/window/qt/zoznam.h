#pragma once

// The list area: the text it is given, one line per person as the shared layer shows it, with
// very long lines cut where the area's own wrap would break them, and how that text goes in.

#include "window/prikazy.h"
#include "window/zalomenie.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class QWidget;

// Ranges [start, end) of UTF-16 units in a text.
using Ranges = std::vector<std::pair<qsizetype, qsizetype>>;

// Whether `text` holds a letter that is drawn wrong without shaping: anything but Latin,
// Greek, Cyrillic and the common punctuation and symbols (Arabic letters join, Indic ones
// reorder and combine, emoji sequences merge, marks are placed on their letter). The name
// field and the list area draw the rest without shaping (QFont::PreferNoShaping), which is
// what keeps names of megabytes quick; Qt itself shapes only some scripts despite it.
bool needsShaping(QStringView text);

// The text of `lines`, lines joined by '\n'. A line longer than zorv::dlhyRiadok goes in as
// several paragraphs (zorv::rezyRiadku), each a run of whole lines as `memo` wraps the line at
// its present width and font, so it reads as the one wrapped line; Qt lays a paragraph out in
// time that grows with the square of its length when it has no place to break. `shaped` gets the
// lines that need shaping (needsShaping), to be drawn with it; their pieces are cut as shaped text
// wraps. `between` is called between the steps of measuring a long line.
QString listText(const zorv::Riadky &lines, const QPlainTextEdit &memo, Ranges &shaped,
                 const std::function<void()> &between = {});

// Throws std::bad_alloc unless the memory `doc` will take to have `text` appended can be had
// now. Qt does not all survive running out of memory while it takes in text (it may crash
// instead of throwing), so text is only handed over once the room is known to be there.
void ensureRoomForList(const QString &text, const QTextDocument &doc, bool undo);

// The list area "Memo1" of `form`, in Qt's steps (zorv::Zoznam): lines go in a megabyte at a
// time, the lines that need shaping drawn with it, and what the user types or pastes is shaped
// where it needs it too. `form` answers the system between the parts.
class ListArea final : public zorv::Zoznam {
public:
    ListArea(const QWidget &form, zorv::Okno &answers) : form_(form), answers_(answers) {}

    std::size_t koniecZoznamu() override;
    void pripis(const zorv::Riadky &lines) override;
    void vratZoznam(std::size_t end) override;
    void vymazZoznam() override;
    // The document changed at `position` (QTextDocument::contentsChange).
    void changed(int position, int removed, int added);

private:
    QPlainTextEdit &memo() const;
    void appendInSlices(const QString &text);
    void shape(int from, const Ranges &ranges);

    const QWidget &form_;
    zorv::Okno &answers_;
    bool listing_ = false; // lines are going into the list area
};
