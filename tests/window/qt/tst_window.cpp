#include "support/form1.h"
#include "support/formats.h"
#include "support/vstupy.h"
#include "window/qt/errorbox.h"
#include "window/qt/unit1.h"

#include <QTest>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

// Needed before std::string can be a column type in a test table; typedYearIsStoredAsTyped fetches
// its year that way.
Q_DECLARE_METATYPE(std::string)

namespace {

namespace form1 = zorv::test::form1;

// The widget class the Qt window makes each kind of control with.
QString widgetClass(zorv::navrh::Druh druh)
{
    using zorv::navrh::Druh;
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added kind. A value outside the cases falls through to the null string below, which matches
    // no class name and fails the row.
    switch (druh) {
    case Druh::Zoznam:
        return QStringLiteral("QPlainTextEdit");
    case Druh::Pole:
        return QStringLiteral("QLineEdit");
    case Druh::Popis:
        return QStringLiteral("QLabel");
    case Druh::Tlacidlo:
        return QStringLiteral("QPushButton");
    case Druh::Rozbalovaci:
        return QStringLiteral("QComboBox");
    case Druh::Prepinac:
        return QStringLiteral("QRadioButton");
    case Druh::Zaskrtavac:
        return QStringLiteral("QCheckBox");
    }
    return {};
}

// Texts the form handed to its two hooks, in the order they came. The form's lambdas share
// ownership, so the lists live as long as either side needs them.
struct Reported {
    QStringList errors;
    QStringList messages;
};

// Searches the whole child tree by object name and type. A miss aborts the test program, because
// the check macros return without a value and cannot be used in a function that returns a pointer.
// The form keeps ownership, so the result must not be used after the form is reset or replaced.
template <class T> T *control(QWidget *form, const char *name)
{
    auto *w = form->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("control %s missing", name);
    return w;
}

// Whether `w`, at `size` (its own by default), shows all of its caption or text: a push
// button's caption inside the area the style keeps for it, a field's text height inside its
// frame, anything else at least at its size hint.
bool captionFits(QWidget *w, QSize size = {})
{
    // A default QSize is invalid (-1 by -1), which is how "use the current size" is told apart
    // from a size that is only being tried out.
    if (!size.isValid())
        size = w->size();
    const QFontMetrics fm = w->fontMetrics();
    // Only real push buttons take this branch. Radio buttons and check boxes are not QPushButtons
    // and are judged by their size hint at the end.
    if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton option;
        // initFrom also fills in the widget's present rectangle, so the rectangle under test has
        // to be set after it.
        option.initFrom(b);
        option.rect = QRect(QPoint(0, 0), size);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        return room.width() >= fm.horizontalAdvance(b->text()) && room.height() >= fm.height();
    }
    // Only the height counts here, since a long text scrolls sideways in a field. With a frame of
    // 2, a field 21 high leaves 21 - 4 = 17 pixels, which is enough for a font up to 17 high.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
        const QStyle::PixelMetric frame = qobject_cast<QComboBox *>(w)
                                              ? QStyle::PM_ComboBoxFrameWidth
                                              : QStyle::PM_DefaultFrameWidth;
        return size.height() - 2 * w->style()->pixelMetric(frame, nullptr, w) >= fm.height();
    }
    // The text area scrolls, so no size of it counts as clipping.
    if (qobject_cast<QPlainTextEdit *>(w))
        return true;
    return size.width() >= w->sizeHint().width() && size.height() >= w->sizeHint().height();
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    // Replaced by newRun and dropped by cleanup; pointers got from the helpers below die with it.
    std::unique_ptr<TForm1> form;
    // Made anew by init but not by newRun, so reports pile up across two runs within one test.
    std::shared_ptr<Reported> reported;
    // Deleting this object removes the directory and the files in it.
    std::unique_ptr<QTemporaryDir> folder;
    // Read when the test object is constructed, before init first changes the current directory,
    // so cleanup can go back there.
    QString startFolder = QDir::currentPath();

    // The program works in the folder it was started from; each test gets its own.
    QString file(const char *name) const { return folder->filePath(QString::fromLatin1(name)); }
    QByteArray read(const char *name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    void newRun()
    {
        form = std::make_unique<TForm1>();
        auto r = reported;
        form->boxes.reportError = [r](QWidget *, const QString &text) { r->errors << text; };
        form->boxes.showMessage = [r](QWidget *, const QString &text) { r->messages << text; };
        form->show();
    }

    QPlainTextEdit *memo() { return control<QPlainTextEdit>(form.get(), "Memo1"); }
    QLineEdit *edit() { return control<QLineEdit>(form.get(), "Edit1"); }
    QComboBox *combo() { return control<QComboBox>(form.get(), "ComboBox1"); }
    // The common base class lets one helper serve push buttons, radio buttons and check boxes.
    QAbstractButton *button(const char *name) { return control<QAbstractButton>(form.get(), name); }

    // keyClicks only knows Latin-1; a key event with its text types any letter.
    static void typeText(QWidget *w, const QString &text)
    {
        // Sends one event for each UTF-16 unit, with the letter carried in the event's text and
        // not in its key code.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    void typeYear(const QString &year)
    {
        // The combo box starts with a year in it, so the old text has to go first. An empty year
        // then types nothing and leaves the field empty, which the "empty" row of the bad years
        // relies on.
        combo()->lineEdit()->selectAll();
        QTest::keyClick(combo()->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(combo()->lineEdit(), year);
    }

    // Types at the cursor without clearing the name field. That works for several calls in a row
    // because a successful add empties the field; after a refused one the name is still there.
    void add(const QString &name, const QString &year)
    {
        typeText(edit(), name);
        typeYear(year);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        // The order matters: the folder must be current before the form starts working in it, and
        // the report lists must exist before newRun copies the pointer to them.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        reported = std::make_shared<Reported>();
        newRun();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The form goes first, then the process leaves the folder, and only then is the folder
        // deleted, since some systems refuse to remove a directory that is in use as the current
        // one.
        form.reset();
        QDir::setCurrent(startFolder);
        folder.reset();
    }

    void windowAsDesigned()
    {
        QCOMPARE(form->objectName(), QStringLiteral("TForm1"));
        QCOMPARE(form->windowTitle(), QString::fromUtf8(form1::titulok));
        QCOMPARE(form->size(), QSize(form1::sirka, form1::vyska));
        // The exact position is demanded only when the designed rectangle, enlarged by 8 across
        // and 40 down, fits the usable screen area. On a smaller screen it is enough that the
        // window lies wholly inside that area.
        const QRect avail = form->screen()->availableGeometry();
        const QPoint designed(form1::x, form1::y);
        if (avail.contains(QRect(designed, QSize(form1::sirka + 8, form1::vyska + 40))))
            QCOMPARE(form->pos(), designed);
        else
            QVERIFY(avail.contains(QRect(form->pos(), form->size())));
    }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QString>("text");
        // One row for each control of the design table, named after the control, so a failure
        // names the widget at once.
        for (const form1::Ovladac &o : form1::ovladace) {
            QTest::newRow(o.meno) << QString::fromLatin1(o.meno) << widgetClass(o.druh)
                                  << QRect(o.x, o.y, o.sirka, o.vyska) << QString::fromUtf8(o.text);
        }
    }

    // Controls keep their designed place; one that grew to show its caption grew away from
    // its anchor (labels keep their right edge next to their field).
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, designed);
        QFETCH(QString, text);
        QWidget *w = form->findChild<QWidget *>(name);
        QVERIFY(w);
        // Compares the exact class name, so a subclass with its own meta-object would fail even
        // though it is a kind of the expected widget.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        // Being a direct child puts the geometry in the form's own coordinates, which makes it
        // comparable with the designed rectangle and with form->rect().
        QCOMPARE(w->parentWidget(), form.get());
        const QRect g = w->geometry();
        // The top edge is fixed and the height may only increase, so a control can grow downwards
        // but never up.
        QCOMPARE(g.top(), designed.top());
        QVERIFY(g.height() >= designed.height());
        QVERIFY(form->rect().contains(g));
        // A label designed at left 10 and 40 wide has its right edge at 49; if it needs 50 pixels
        // it must start at 0. The other controls keep the left edge and grow to the right.
        if (auto *label = qobject_cast<QLabel *>(w)) {
            QCOMPARE(g.right(), designed.right());
            QCOMPARE(label->text(), text);
            QVERIFY(g.width() >= label->sizeHint().width());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else {
            QCOMPARE(g.left(), designed.left());
            QVERIFY(g.width() >= designed.width());
        }
        // This asks about the size the button has now, while the check that follows tries the
        // designed size, which the widget may not have.
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            QCOMPARE(b->text(), text);
            QVERIFY(captionFits(b));
        }
        // A control keeps its designed size unless its caption or text would be clipped.
        if (captionFits(w, designed.size()))
            QCOMPARE(g.size(), designed.size());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            QCOMPARE(e->text(), text);
        if (auto *c = qobject_cast<QComboBox *>(w))
            QCOMPARE(c->currentText(), text);
        if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            QCOMPARE(m->toPlainText(), text);
    }

    void initialState()
    {
        QVERIFY(button("RadioButton1")->isChecked());
        QVERIFY(!button("RadioButton2")->isChecked());
        for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3"})
            QVERIFY(!button(box)->isChecked());
        QVERIFY(combo()->isEditable());
        // A typed year is read as typed, never added to the list.
        QCOMPARE(combo()->insertPolicy(), QComboBox::NoInsert);
        // Compared before the loop, since a mismatch returns here and so keeps the index below
        // inside the table of years.
        QCOMPARE(combo()->count(), static_cast<int>(form1::roky.size()));
        for (int i = 0; i < combo()->count(); ++i)
            QCOMPARE(combo()->itemText(i), QString::fromUtf8(form1::roky[std::size_t(i)]));
        QCOMPARE(combo()->currentIndex(), form1::rok);
        QCOMPARE(memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!memo()->isReadOnly());
        // Without this, Tab would type a tab character into the list, and the keyboard walk in
        // tabOrder could not leave it.
        QVERIFY(memo()->tabChangesFocus());
        // A QLineEdit stops at 32767 characters unless told otherwise, so this shows that the
        // limit was lifted.
        QCOMPARE(edit()->maxLength(), std::numeric_limits<int>::max());
        // Zero means no limit; any other value would make the list drop its oldest lines.
        QCOMPARE(memo()->maximumBlockCount(), 0);
        // The buddy is the field that gets the focus when the label's shortcut key is used.
        QCOMPARE(control<QLabel>(form.get(), "Label1")->buddy(), edit());
        QCOMPARE(control<QLabel>(form.get(), "Label2")->buddy(), combo());
        QCOMPARE(form->osoby().pocet(), 0u);
        QVERIFY(!form->windowIcon().isNull());
    }

    void addListsThePerson_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("woman");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("line");
        // The boxes are ticked 3 then 1, yet the line reads "rodina skola": the words follow the
        // order of the boxes, not of the clicks.
        QTest::newRow("man, family and school")
            << "Ab Cd"
            << "1994" << false << QStringList{"CheckBox3", "CheckBox1"}
            << "Ab Cd 1994 muz rodina skola";
        QTest::newRow("woman, all groups ticked backwards")
            << "Eva"
            << "1993" << true << QStringList{"CheckBox3", "CheckBox2", "CheckBox1"}
            << "Eva 1993 zena rodina priatelia skola";
        // The blank between name and year stays even without a name, so the line begins with it.
        QTest::newRow("empty name") << ""
                                    << "1995" << true << QStringList{} << " 1995 zena";
        // The year " 2001" gives "X 2001" with a single blank, so the line shows the number that
        // was read, not the typed text.
        QTest::newRow("leading blank in year")
            << "X"
            << " 2001" << false << QStringList{"CheckBox2"} << "X 2001 muz priatelia";
        QTest::newRow("negative year") << "Y"
                                       << "-7" << false << QStringList{} << "Y -7 muz";
        QTest::newRow("UTF-8 name") << QString::fromUtf8("Žofia Černá") << "1996" << true
                                    << QStringList{} << QString::fromUtf8("Žofia Černá 1996 zena");
    }

    void addListsThePerson()
    {
        QFETCH(QString, name);
        QFETCH(QString, year);
        QFETCH(bool, woman);
        QFETCH(QStringList, ticks);
        QFETCH(QString, line);
        if (woman)
            QTest::mouseClick(button("RadioButton2"), Qt::LeftButton);
        for (const QString &t : ticks)
            QTest::mouseClick(button(t.toLatin1().constData()), Qt::LeftButton);
        add(name, year);

        QVERIFY2(reported->errors.isEmpty(), qPrintable(reported->errors.join('|')));
        QCOMPARE(memo()->toPlainText(), line);
        QCOMPARE(edit()->text(), QString());
        QCOMPARE(combo()->currentText(), year);
        QCOMPARE(button("RadioButton1")->isChecked(), !woman);
        QCOMPARE(button("RadioButton2")->isChecked(), woman);
        for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3"})
            QCOMPARE(button(box)->isChecked(), ticks.contains(QString::fromLatin1(box)));
        QCOMPARE(form->osoby().pocet(), 1u);
        std::string stored;
        zorv::pripojRiadok(stored, form->osoby().osoba(1));
        QCOMPARE(QString::fromStdString(stored), line);
    }

    void addAppendsAfterTypedText()
    {
        add("A", "1993");
        // The user may edit the list, so the cursor is put behind the last line first; otherwise
        // the typed text would land elsewhere.
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(memo(), Qt::Key_Return);
        QTest::keyClicks(memo(), "typed");
        add("B", "1994");
        // B gets a line of its own although no line break was typed after "typed". The count of 2
        // below shows that text typed into the list never becomes a person.
        QCOMPARE(memo()->toPlainText(), QStringLiteral("A 1993 muz\ntyped\nB 1994 muz"));
        QCOMPARE(form->osoby().pocet(), 2u);
    }

    void pickedYearIsUsed()
    {
        // Indexes start at 0, so 4 is the fifth item, 1997.
        combo()->setCurrentIndex(4);
        QTest::keyClicks(edit(), "P");
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("P 1997 muz"));
    }

    // Typed key by key, with the keyboard's Shift+Tab to Pridaj and Space: a year that begins
    // one of the drop-down's items is not filled out to that item.
    void typedYearIsStoredAsTyped_data()
    {
        QTest::addColumn<std::string>("year");
        for (const zorv::test::vstupy::NapisanyRok &row : zorv::test::vstupy::napisaneRoky())
            QTest::newRow(row.nazov) << row.rok;
    }
    void typedYearIsStoredAsTyped()
    {
        QFETCH(std::string, year);
        const QString typed = QString::fromStdString(year);
        // Shift+Tab and focusWidget depend on the window being active, so the test waits for that
        // before sending keys.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        typeText(edit(), QStringLiteral("Ab"));
        combo()->setFocus();
        QLineEdit *field = combo()->lineEdit();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        // What the field showed after a key with more than was typed, as a reader speaks it.
        QString filledOut;
        // Completion inside the field would leave the added part behind the cursor. If typing
        // "199" showed "1993", the text would be 4 long with the cursor at 3, and the whole text
        // would be remembered.
        for (const QChar c : typed) {
            QTest::keyClick(field, c.toLatin1());
            if (field->text().size() > field->cursorPosition())
                filledOut = field->text();
        }
        // Button1 comes just before the combo box in the tab order. Leaving by keyboard also makes
        // the field lose the focus, a moment when an editable combo box could still change its
        // text.
        QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), button("Button1"));
        QTest::keyClick(button("Button1"), Qt::Key_Space);

        QVERIFY2(reported->errors.isEmpty(), qPrintable(reported->errors.join('|')));
        const QString line = QString::fromStdString(zorv::test::vstupy::riadokRoka(year));
        QCOMPARE(memo()->toPlainText(), line);
        QCOMPARE(combo()->currentText(), typed);
        // Saving needs the file to be there already; without it the form only reports that it was
        // not found.
        write("zorv.txt", "");
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QVERIFY2(reported->errors.isEmpty(), qPrintable(reported->errors.join('|')));
        const std::string record = zorv::test::vstupy::zaznamRoka(year);
        QCOMPARE(read("zorv.txt"), QByteArray(record.data(), qsizetype(record.size())));
        // Checked last, so a wrongly stored year is reported before a merely displayed one.
        QCOMPARE(filledOut, QString());
    }

    // Picked with the mouse from the opened list, a year is still taken whole.
    void yearPickedFromTheDropDownIsUsed()
    {
        typeText(edit(), QStringLiteral("P"));
        combo()->showPopup();
        QAbstractItemView *list = combo()->view();
        // The opened list is a window of its own, and its item positions are only useful once it
        // is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        const QRect item = list->visualRect(list->model()->index(3, 0));
        // The item's rectangle is in viewport coordinates, so the click must go to the viewport
        // and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // The popup may close some time after the click, so this polls instead of checking once.
        QTRY_VERIFY(!list->window()->isVisible());
        QCOMPARE(combo()->currentText(), QStringLiteral("1996"));
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("P 1996 muz"));
    }

    void badYearReportsAndChangesNothing_data()
    {
        QTest::addColumn<QString>("year");
        QTest::newRow("letter") << "20a1";
        // A blank after the number is refused, although one before it is accepted in
        // addListsThePerson.
        QTest::newRow("trailing blank") << "2001 ";
        QTest::newRow("empty") << "";
        QTest::newRow("hexadecimal") << "$FF";
        // One more than 2147483647, the largest signed 32-bit integer.
        QTest::newRow("too large") << "2147483648";
    }

    void badYearReportsAndChangesNothing()
    {
        QFETCH(QString, year);
        add("First", "1990");
        add("Ab Cd", year);
        QCOMPARE(reported->errors, QStringList{'"' + year + "\" is an invalid integer"});
        QCOMPARE(memo()->toPlainText(), QStringLiteral("First 1990 muz"));
        // The refused name stays in its field, which is why the second attempt types only a year
        // and still adds "Ab Cd".
        QCOMPARE(edit()->text(), QStringLiteral("Ab Cd"));
        QCOMPARE(form->osoby().pocet(), 1u);

        typeYear("1991");
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(form->osoby().pocet(), 2u);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("First 1990 muz\nAb Cd 1991 muz"));
    }

    // A NUL in the text must not cut the message short.
    void badYearMessageIsWhole()
    {
        // Three characters with the NUL in the middle, put in directly instead of typed. QString
        // compares by length, so a message cut at the NUL would not match.
        const QString year = QStringLiteral("1") + QChar(0) + QStringLiteral("2");
        combo()->setEditText(year);
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(reported->errors, QStringList{'"' + year + "\" is an invalid integer"});
    }

    void clearEmptiesOnlyTheList()
    {
        add("A", "1993");
        add("B", "1994");
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        QCOMPARE(memo()->toPlainText(), QString());
        // Clearing leaves both persons in the register. The next add then shows only C, so the
        // list is appended to and not rebuilt from the register.
        QCOMPARE(form->osoby().pocet(), 2u);
        add("C", "1995");
        QCOMPARE(memo()->toPlainText(), QStringLiteral("C 1995 muz"));
    }

    void pastedLineBreaksBecomeSpaces()
    {
        // "\r\n" has to become one blank, not two, to give "Ab Cd Ef".
        QGuiApplication::clipboard()->setText(QStringLiteral("Ab\r\nCd\nEf"));
        edit()->setFocus();
        edit()->paste();
        // No year was chosen, so the one selected at the start, 1994, is used.
        QTest::mouseClick(button("Button1"), Qt::LeftButton);
        QCOMPARE(form->osoby().osoba(1).meno, std::string("Ab Cd Ef"));
        QCOMPARE(memo()->toPlainText(), QStringLiteral("Ab Cd Ef 1994 muz"));
    }

    void tabOrder()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        memo()->setFocus();
        // Twelve presses make one full round from the list back to it, so Memo1 as the last entry
        // proves that the circle closes. The name is noted after each press, so the starting point
        // is not listed first.
        const auto walk = [this] {
            QStringList seen;
            for (int i = 0; i < 12; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *f = QApplication::focusWidget();
                // The combo box's own line edit stands for the combo box.
                if (f && f->parentWidget() == combo())
                    f = combo();
                seen << (f ? f->objectName() : QStringLiteral("(none)"));
            }
            return seen;
        };
        QCOMPARE(walk(), (QStringList{"Edit1", "Button1", "ComboBox1", "RadioButton1", "CheckBox1",
                                      "CheckBox2", "CheckBox3", "Button2", "Button3", "Button4",
                                      "Button5", "Memo1"}));
        // The two radio buttons share one tab stop, held by whichever is checked. The focus then
        // returns to the list so that both walks start from the same place.
        QTest::mouseClick(button("RadioButton2"), Qt::LeftButton);
        memo()->setFocus();
        QCOMPARE(walk(), (QStringList{"Edit1", "Button1", "ComboBox1", "RadioButton2", "CheckBox1",
                                      "CheckBox2", "CheckBox3", "Button2", "Button3", "Button4",
                                      "Button5", "Memo1"}));
    }

    // With the usual desktop font the design fits as it is: every button 75 by 25, the two
    // fields 21 high.
    void designedSizesAtTheUsualFont()
    {
        // QFontInfo tells which font is really in use, while QFont only tells which was asked for.
        // The exact sizes hold for that font alone, so the test is skipped elsewhere.
        const QFontInfo font(form->font());
        if (font.family() != QStringLiteral("DejaVu Sans") || font.pointSizeF() > 10)
            QSKIP(qPrintable(QStringLiteral("the font is %1 %2 pt, not the usual DejaVu Sans")
                                 .arg(font.family())
                                 .arg(font.pointSizeF())));
        for (const char *name : {"Button1", "Button2", "Button3", "Button4", "Button5"})
            QCOMPARE(button(name)->size(), QSize(75, 25));
        QCOMPARE(edit()->height(), 21);
        QCOMPARE(combo()->height(), 21);
    }

    // A larger font than the design's: the controls grow until nothing is clipped.
    void largerFontGrowsTheControls()
    {
        form.reset();
        QFont big = QApplication::font();
        big.setPointSizeF(big.pointSizeF() * 2.5);
        // The font must be in force before the form is built; 10 points, for instance, become 25.
        QApplication::setFont(big);
        newRun();
        // Set back before the checks, because a failed check returns at once and would leave the
        // large font to later tests.
        QApplication::setFont(QFont());
        for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(captionFits(w), qPrintable(w->objectName()));
        // Shows that the controls really passed their designed sizes of 75 and 21, so the loop
        // above did not succeed with nothing having grown.
        QVERIFY(button("Button3")->width() > 75);
        QVERIFY(edit()->height() > 21);
    }

    // The window's icon, as the desktop shows it in the title bar, the task bar and the
    // switcher: drawn at every size, not merely present.
    void iconHasPixels_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }

    void iconHasPixels()
    {
        QFETCH(int, size);
        const QPixmap pixmap = form->windowIcon().pixmap(QSize(size, size));
        QVERIFY(!pixmap.isNull());
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        // Counts the pixels that are not fully transparent; each comparison adds 0 or 1. More than
        // a quarter must be drawn: a 16 by 16 image has 256 pixels, so at least 65. The image's
        // own size is used because an icon may return less than was asked for.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(opaque > image.width() * image.height() / 4,
                 qPrintable(QStringLiteral("%1 pixels drawn").arg(opaque)));
    }

    // Enter, keypad Enter and Space press a focused button; in a field none of them presses
    // anything (there is no default button). Zmazat's press shows as the list emptied.
    void keysOnButtons_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("presses");
        const struct {
            const char *name;
            int key;
            bool keypad;
        } keys[] = {{"Return", Qt::Key_Return, false},
                    {"Enter", Qt::Key_Enter, true},
                    {"Space", Qt::Key_Space, false}};
        // Three widgets times three keys give nine rows, and only the three on Button4 expect a
        // press. The comparison goes through QByteArray so that it looks at the characters and not
        // at the pointers.
        for (const char *focus : {"Button4", "Edit1", "ComboBox1"}) {
            for (const auto &k : keys) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(focus, k.name)))
                    << QString::fromLatin1(focus) << k.key << k.keypad
                    << (QByteArray(focus) == "Button4");
            }
        }
    }

    void keysOnButtons()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(bool, presses);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Puts one line in the list, since an empty list could not show whether the clearing
        // button was pressed.
        add(QStringLiteral("Ab"), QStringLiteral("1990"));
        const QString listed = memo()->toPlainText();
        QVERIFY(!listed.isEmpty());
        QWidget *target = form->findChild<QWidget *>(focus);
        // Keys typed into an editable combo box go to its inner line edit, so that is the widget
        // to focus.
        if (auto *c = qobject_cast<QComboBox *>(target))
            target = c->lineEdit();
        target->setFocus();
        QVERIFY(target->hasFocus());
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(memo()->toPlainText().isEmpty(), presses);
        QCOMPARE(form->osoby().vsetky().size(), std::size_t{1}); // Pridaj was not pressed
        QVERIFY(reported->errors.isEmpty());
    }

    // Each button answers Enter with its own command.
    void enterPressesEachButton_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Button1", "Button2", "Button3", "Button4", "Button5"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void enterPressesEachButton()
    {
        QFETCH(QString, name);
        auto *b = form->findChild<QPushButton *>(name);
        QVERIFY(b);
        // Counts the clicks themselves, so the result does not depend on what a command does. The
        // commands still run, and in this empty folder the complaints of Save and Load go to the
        // hooks instead of a box that would wait for an answer.
        QSignalSpy clicked(b, &QPushButton::clicked);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
        QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicked.count(), 2);
    }

    void noDefaultButton()
    {
        // Both flags must be off, because in a dialog an auto-default button takes the default
        // role as soon as it has the focus.
        for (auto *b : form->findChildren<QPushButton *>()) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
    }

    void saveWithoutTheFileSaysSoAndCreatesNothing()
    {
        add("A", "1993");
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        // For Save a missing file is a plain message and not an error, whereas Load reports the
        // same situation as an error.
        QCOMPARE(reported->messages, QStringList{"Subor nenajdeny"});
        QVERIFY(reported->errors.isEmpty());
        QVERIFY(!QFile::exists(file("zorv.txt")));
        // Null means that no override cursor is left in force after the command.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void saveThenLoadInANewRun()
    {
        write("zorv.txt", "");
        QTest::mouseClick(button("RadioButton2"), Qt::LeftButton);
        QTest::mouseClick(button("CheckBox2"), Qt::LeftButton);
        add("Eva", "1993");
        add("", "-7");
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QVERIFY(reported->messages.isEmpty());
        QVERIFY2(reported->errors.isEmpty(), qPrintable(reported->errors.join('|')));
        QCOMPARE(read("zorv.txt"), QByteArray("Eva\r\n1993\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n"
                                              "\r\n-7\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n"));

        newRun();
        QTest::keyClicks(edit(), "typed");
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        QVERIFY2(reported->errors.isEmpty(), qPrintable(reported->errors.join('|')));
        QCOMPARE(memo()->toPlainText(),
                 QStringLiteral("Eva 1993 zena priatelia\n -7 zena priatelia"));
        QCOMPARE(edit()->text(), QString());
        QCOMPARE(form->osoby().pocet(), 2u);
        add("Ina", "1994");
        QCOMPARE(form->osoby().pocet(), 3u);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void clearThenExportStillExportsEveryone()
    {
        add("A;B", "1993");
        add("\"C\"", "1994");
        QTest::mouseClick(button("Button4"), Qt::LeftButton);
        // Unlike Save, Export creates its file when there is none.
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        QVERIFY(reported->errors.isEmpty());
        // Names are written as they are: the semicolon in "A;B" and the quotes around C get no
        // escaping, and a semicolon also closes every line.
        QCOMPARE(
            read("zorv.csv"),
            QByteArray("A;B;1993;muz;false;false;false;\r\n\"C\";1994;muz;false;false;false;\r\n"));
        QCOMPARE(memo()->toPlainText(), QString());
        QCOMPARE(form->osoby().pocet(), 2u);
    }

    // Copies of the register the user keeps beside it, and names shaped like the program's
    // temporary files: Pridaj, Ulozit, Export leave every one as it was.
    void userFilesBesideTheRegisterAreKept()
    {
        const auto &names = zorv::test::vstupy::suborySusedne();
        QMap<QString, QByteArray> kept;
        for (const char *name : names) {
            const QByteArray bytes =
                QByteArray::fromStdString(zorv::test::vstupy::obsahSuseda(name));
            write(name, bytes);
            kept.insert(QString::fromLatin1(name), bytes);
        }
        write("zorv.txt", "");
        add("Ab Cd", "1994");
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QTest::mouseClick(button("Button5"), Qt::LeftButton);
        QVERIFY2(reported->errors.isEmpty(), qPrintable(reported->errors.join('|')));
        QVERIFY(reported->messages.isEmpty());
        QCOMPARE(read("zorv.txt"),
                 QByteArray("Ab Cd\r\n1994\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n"));
        QCOMPARE(read("zorv.csv"), QByteArray("Ab Cd;1994;muz;false;false;false;\r\n"));
        QStringList all = kept.keys();
        all << "zorv.csv"
            << "zorv.txt";
        all.sort();
        QStringList there = QDir(folder->path()).entryList(QDir::Files | QDir::Hidden);
        there.sort();
        QCOMPARE(there, all);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it)
            QCOMPARE(read(qPrintable(it.key())), it.value());
    }

    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        // The first record is good and only the second has a bad year, so X must not be kept: a
        // load takes either the whole file or nothing.
        QTest::newRow("bad year") << QByteArray("X\r\n1990\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n"
                                                "Y\r\nabc\r\nmuz\r\ntrue\r\ntrue\r\ntrue\r\n")
                                  << "Invalid input";
        QTest::newRow("missing file") << QByteArray() << "File not found";
    }

    void failedLoadChangesNothing()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        // Empty contents stand for no file at all, so none is written.
        if (!contents.isEmpty())
            write("zorv.txt", contents);
        add("Kept", "1993");
        QTest::keyClicks(edit(), "typed");
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        QCOMPARE(reported->errors, QStringList{error});
        // The list box is emptied even by a failed load, while the typed name and the register
        // stay as they were.
        QCOMPARE(memo()->toPlainText(), QString());
        QCOMPARE(edit()->text(), QStringLiteral("typed"));
        QCOMPARE(form->osoby().pocet(), 1u);
        QCOMPARE(form->osoby().osoba(1).meno, std::string("Kept"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Save asks in the real box before writing over a file this run did not leave there:
    // Yes and No with No the default, so Enter keeps the other program's records.
    void saveAsksBeforeWritingOverAChangedFile_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<QString>("answer");
        QTest::newRow("replaced after Load, Yes") << false << "Yes";
        QTest::newRow("replaced after Load, No") << false << "No";
        QTest::newRow("replaced after Load, Enter") << false << "Enter";
        QTest::newRow("left unread by a failed Load, No") << true << "No";
        QTest::newRow("left unread by a failed Load, Yes") << true << "Yes";
    }

    void saveAsksBeforeWritingOverAChangedFile()
    {
        QFETCH(bool, loadFails);
        QFETCH(QString, answer);
        const QByteArray record("Ab\r\n1990\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n");
        // The failing variant adds a second record that breaks off after a bad year.
        write("zorv.txt", loadFails ? record + "X\r\nabc\r\n" : record);
        QTest::mouseClick(button("Button3"), Qt::LeftButton);
        // Drops the error of the failed load, so the check at the end sees only what Save reports.
        reported->errors.clear();
        add("Cd", "2000");
        if (!loadFails) {
            // The file is replaced by another one and not edited in place, and it is twice as
            // long. std::filesystem::rename overwrites an existing target, which QFile::rename
            // refuses to do.
            write("other.txt", record + record);
            std::filesystem::rename(file("other.txt").toStdString(), file("zorv.txt").toStdString());
        }
        // Taken just before saving, as the contents that must survive a No.
        const QByteArray theirs = read("zorv.txt");

        QString asked, title;
        bool noIsDefault = false;
        QMessageBox::StandardButtons buttons;
        // Queued before the click, because the click returns only after the box is closed; the
        // timer fires in the box's own event loop. If no box appears, the question stays empty and
        // the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->text();
            title = box->windowTitle();
            buttons = box->standardButtons();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            // Return goes to the box and not to a button, so it is the default button that
            // answers.
            if (answer == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
        });
        QTest::mouseClick(button("Button2"), Qt::LeftButton);
        QCOMPARE(asked, QString::fromStdString(loadFails ? zorv::otazkaNenacitany()
                                                         : zorv::otazkaZmeneny()));
        QCOMPARE(title, QStringLiteral("qt_window_tests"));
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(noIsDefault);
        // After Yes the file must hold the whole register as formatted now; after No or Enter it
        // must equal the bytes read before.
        const QByteArray mine = QByteArray::fromStdString(zorv::formatRegister(form->osoby().vsetky()));
        QCOMPARE(read("zorv.txt"), answer == QLatin1String("Yes") ? mine : theirs);
        QCOMPARE(reported->errors, QStringList());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The real box: modal, error icon, application title, OK and Cancel; OK carries on.
    void errorBoxOkCarriesOn()
    {
        // Used after the box has closed only to tell whether one was seen; the pointer must not be
        // followed then. Everything else is copied out before the click.
        QMessageBox *seen = nullptr;
        QString title, text, okText, cancelText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!seen)
                return;
            title = seen->windowTitle();
            text = seen->text();
            icon = seen->icon();
            buttons = seen->standardButtons();
            okText = seen->button(QMessageBox::Ok)->text();
            cancelText = seen->button(QMessageBox::Cancel)->text();
            seen->button(QMessageBox::Ok)->click();
        });
        showErrorBox(form.get(), QStringLiteral("Disk Full"));
        QVERIFY(seen);
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(title, QStringLiteral("qt_window_tests"));
        QCOMPARE(text, QString::fromStdString(zorv::textChyby("Disk Full")));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(okText, QStringLiteral("OK"));
        QCOMPARE(cancelText, QStringLiteral("Cancel"));
    }

    void errorBoxCancelEndsTheProgram()
    {
        // The test runs its own program again as a child, with this variable set, since Cancel
        // ends the process. In the child, Cancel must end everything inside showErrorBox; reaching
        // the line after it prints a failure.
        if (qEnvironmentVariableIsSet("ZORV_ERRORBOX_CHILD")) {
            QTimer::singleShot(0, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Cancel)->click();
            });
            showErrorBox(nullptr, QStringLiteral("boom"));
            QFAIL("the program carried on after Cancel");
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZORV_ERRORBOX_CHILD", "1");
        child.setProcessEnvironment(env);
        // Naming the test function makes Qt Test run only that one in the child.
        child.start(QCoreApplication::applicationFilePath(), {"errorBoxCancelEndsTheProgram"});
        QVERIFY(child.waitForFinished(30000));
        // A crash would not be a normal exit, and a failed test would give a nonzero code. The
        // output is searched as well, in case the child failed a check and still ended with 0.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(!child.readAllStandardOutput().contains("FAIL"));
    }

    void messageBoxIsPlain()
    {
        QString title, text;
        QMessageBox::StandardButtons buttons;
        // Starts with the wrong icon, so the comparison with NoIcon cannot succeed unless a box
        // was really seen.
        QMessageBox::Icon icon = QMessageBox::Critical;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = box->standardButtons();
                box->button(QMessageBox::Ok)->click();
            }
        });
        showMessageBox(form.get(), QStringLiteral("Subor nenajdeny"));
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(text, QStringLiteral("Subor nenajdeny"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        // The single button is wrapped in the flags type because QCOMPARE wants both sides to have
        // the same type.
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

// Supplies main with a QApplication. No application name is set here, so Qt takes it from the
// executable, which is the title the box tests expect. The moc file is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
