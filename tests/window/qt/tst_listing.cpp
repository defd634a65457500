// What Load puts in the list area: each person's line as the UTF-8 of the whole list decodes,
// whatever bytes the names hold, and an area the user can still edit and undo in.

#include "support/formats.h"
#include "window/qt/unit1.h"

#include <QTest>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <string>
#include <vector>

class ListingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder;
    // Taken when the test object is constructed, before init() first changes the working
    // directory, so cleanup() has a folder to go back to.
    QString startFolder = QDir::currentPath();
    std::unique_ptr<TForm1> form;

    QPlainTextEdit *memo() { return form->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")); }
    QAbstractButton *button(const char *name)
    {
        return form->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
    void load() { button("Button3")->click(); }

    // Each visual line of the list area, in order, as the area has laid it out.
    QStringList shownLines()
    {
        QStringList lines;
        QTextDocument *doc = memo()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // Called for its side effect: the plain text layout lays out blocks lazily, and a
            // block not yet laid out has no lines to count. The rectangle itself is not needed.
            doc->documentLayout()->blockBoundingRect(b);
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                // textStart() counts from the start of the block, so the text is cut from the
                // block's own text. Block ends leave no trace in the result: a line split over
                // several blocks compares equal to an undivided one if the wraps agree.
                lines << b.text().mid(line.textStart(), line.textLength());
            }
        }
        return lines;
    }

    // The lines the area's wrap makes of `text` laid out as one paragraph.
    QStringList wrapped(const QString &text)
    {
        QTextLayout layout(text, memo()->document()->defaultFont());
        layout.setTextOption(memo()->document()->defaultTextOption());
        layout.beginLayout();
        // The width left for text: the document margin is taken off on both sides. Font, wrap
        // option and width must match the area's, or the two lists of lines would differ for
        // reasons unrelated to splitting.
        const qreal width = memo()->viewport()->width() - 2 * memo()->document()->documentMargin();
        // Setting the width decides how many characters a line takes, so it must happen before the
        // next createLine(), which starts where that line ended and returns an invalid line once
        // the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        QStringList lines;
        for (int i = 0; i < layout.lineCount(); ++i)
            lines << text.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
        return lines;
    }
    void save(const std::vector<zorv::Osoba> &osoby)
    {
        // A relative name, resolved in the folder init() made current. The file is closed when f
        // goes out of scope, so the bytes are written out before load() clicks.
        QFile f(QStringLiteral("zorv.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::string bytes = zorv::formatRegister(osoby);
        QCOMPARE(f.write(bytes.data(), static_cast<qint64>(bytes.size())),
                 static_cast<qint64>(bytes.size()));
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        form = std::make_unique<TForm1>();
        form->boxes.reportError = [](QWidget *, const QString &text) { QFAIL(qPrintable(text)); };
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The window goes first, then the process leaves the folder, and only then is the folder
        // deleted. Resetting an already empty form, as after longNameStopsTheBlinking(), does
        // nothing.
        form.reset();
        QDir::setCurrent(startFolder);
        folder.reset();
    }

    void linesDecodeAsTheWholeList_data()
    {
        // Byte arrays rather than QString, because some rows are not valid UTF-8 and would be
        // altered by a conversion.
        QTest::addColumn<QByteArrayList>("names");
        QTest::newRow("plain") << QByteArrayList{"Ab Cd", "Ef"};
        QTest::newRow("two- and four-byte letters")
            << QByteArrayList{"\xc5\xbd\x6f\x66\x69\x61", "\xf0\x9f\x98\x80 smile"};
        // The literals are split because a hex escape swallows all hex digits that follow:
        // "\xbfAb" would be read as one escape.
        QTest::newRow("byte order mark first") << QByteArrayList{"\xef\xbb\xbf"
                                                                 "Ab",
                                                                 "Cd"};
        QTest::newRow("byte order mark after an ASCII line") << QByteArrayList{"Ab", "\xef\xbb\xbf"
                                                                                     "Cd"};
        // 0xff occurs nowhere in UTF-8, and ed a0 80 would encode the surrogate U+D800, so both
        // are malformed.
        QTest::newRow("invalid bytes") << QByteArrayList{"A\xff"
                                                         "B",
                                                         "\xed\xa0\x80"};
        // c5 opens a two-byte letter that bd would complete, but at least the newline stands
        // between them, so they must not join into one letter.
        QTest::newRow("letter cut at the end of a name") << QByteArrayList{"Ab\xc5", "\xbd"};
        QTest::newRow("empty names") << QByteArrayList{"", ""};
    }

    void linesDecodeAsTheWholeList()
    {
        QFETCH(QByteArrayList, names);
        std::vector<zorv::Osoba> osoby;
        std::string lines;
        for (const QByteArray &n : names) {
            osoby.push_back({n.toStdString(), 1994, true, false, true, false});
            if (!lines.empty() || osoby.size() > 1)
                lines += '\n';
            zorv::pripojRiadok(lines, osoby.back());
        }
        save(osoby);
        load();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QCOMPARE(memo()->toPlainText(), QString(utf8(lines)));
        QCOMPARE(memo()->blockCount(), static_cast<int>(names.size()));
    }

    // A line too long to lay out as one paragraph in good time is listed in pieces that
    // wrap exactly as the whole line would; the register keeps the name whole.
    void longLineReadsAsOneWrappedLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("add");
        QByteArray words;
        // Whole units are appended, so no letter is cut and the size ends just past the bound: 639
        // units of 47 bytes make 30033.
        while (words.size() < 30000)
            words += "Ab Cdefgh ijklmnopqrstuvwxyzabcdefghijklmnopqr ";
        QByteArray letters;
        while (letters.size() < 30000)
            letters += "\xc5\xbd\xf0\x9f\x98\x80x";
        QByteArray lettersAndDigits;
        while (lettersAndDigits.size() < 30000)
            lettersAndDigits += "Ab9\xc3\x81\xc5\xbe";
        // One place to break, deep in a run of letters.
        const QByteArray hyphen = QByteArray(10000, 'x') + '-' + QByteArray(20000, 'y');
        // Five names, each by both routes: typed and added, or saved and loaded.
        for (const bool add : {false, true}) {
            const char *how = add ? "added" : "loaded";
            QTest::addRow("%s, no spaces", how) << QByteArray(30000, 'x') << add;
            QTest::addRow("%s, Latin letters and digits", how) << lettersAndDigits << add;
            QTest::addRow("%s, one hyphen", how) << hyphen << add;
            QTest::addRow("%s, words", how) << words << add;
            QTest::addRow("%s, letters outside ASCII", how) << letters << add;
        }
    }

    void longLineReadsAsOneWrappedLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, add);
        if (add) {
            form->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QString::fromUtf8(name));
            button("Button1")->click();
        } else {
            save({{name.toStdString(), 1994, true}});
            load();
        }
        QCOMPARE(form->osoby().osoba(1).meno, name.toStdString());
        const QString line = QString::fromUtf8(name) + QStringLiteral(" 1994 muz");
        // Proves the line really was split; a single block would pass the comparisons below
        // without testing any pieces.
        QVERIFY(memo()->blockCount() > 1);
        QCOMPARE(memo()->toPlainText().remove(QLatin1Char('\n')), line);
        // Holds only if each piece ends exactly where the undivided line would wrap.
        QCOMPARE(shownLines(), wrapped(line));
    }

    // A name of megabytes goes into the list area in pieces; Add is still one step that
    // Ctrl+Z takes back, and the view follows the end as it does for a short line.
    void megabyteNameIsOneUndoStep_data()
    {
        QTest::addColumn<bool>("after");
        QTest::newRow("into an empty list") << false;
        QTest::newRow("after a person") << true;
    }

    void megabyteNameIsOneUndoStep()
    {
        QFETCH(bool, after);
        auto *edit = form->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        if (after) {
            edit->setText(QStringLiteral("Ab"));
            button("Button1")->click();
        }
        const QString before = memo()->toPlainText();
        QString name;
        // Ten characters a turn, so the loop stops at exactly 2,500,000 after 250,000 turns; in
        // UTF-8 that is 3,000,000 bytes.
        while (name.size() < 2'500'000)
            name += QStringLiteral("Nov\u00e1k J\u00e1n ");
        edit->setText(name);
        button("Button1")->click();
        QCOMPARE(form->osoby().osoba(form->osoby().pocet()).meno, name.toStdString());
        const QString listed = memo()->toPlainText();
        QVERIFY(listed.startsWith(before));
        // After a person, the remainder begins with the newline that separates the two; removing
        // newlines drops it along with those between pieces, so one comparison serves both rows.
        QCOMPARE(listed.sliced(before.size()).remove(QLatin1Char('\n')),
                 name + QStringLiteral(" 1994 muz"));
        const QScrollBar *bar = memo()->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        // A single undo: if the pieces were separate steps, most of the name would still be
        // listed.
        memo()->undo();
        QCOMPARE(memo()->toPlainText(), before);
    }

    // Whatever a name holds, a person is one line, the same after Add and after Load, and the
    // file keeps the name's bytes.
    void onePersonOneLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // QTextDocument::toPlainText() returns newlines for U+2028, U+2029, U+FDD0 and U+FDD1, so
        // one left in the list would show up as an extra line.
        QTest::newRow("line separator") << QStringLiteral("Ab\u2028Cd") << QStringLiteral("Ab Cd");
        QTest::newRow("paragraph separator") << QStringLiteral("Ab\u2029Cd") << QStringLiteral("Ab Cd");
        QTest::newRow("Qt's frame marks") << QStringLiteral("Ab\uFDD0Cd\uFDD1") << QStringLiteral("Ab Cd ");
        QTest::newRow("vertical tab, form feed") << QStringLiteral("Ab\vCd\f") << QStringLiteral("Ab Cd ");
        QTest::newRow("next line") << QStringLiteral("Ab\u0085Cd") << QStringLiteral("Ab Cd");
        QTest::newRow("byte order mark first") << QStringLiteral("\uFEFFAb") << QStringLiteral("\uFEFFAb");
        QTest::newRow("byte order mark inside") << QStringLiteral("A\uFEFFb") << QStringLiteral("A\uFEFFb");
    }

    void onePersonOneLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QString line = shown + QStringLiteral(" 1994 muz");

        form->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(name);
        button("Button1")->click();
        QCOMPARE(form->osoby().pocet(), std::size_t{1});
        QCOMPARE(memo()->toPlainText(), line);
        // Checks the layout too, since a visual break inside a block need not appear in the plain
        // text.
        QCOMPARE(shownLines(), QStringList{line});

        const std::string bytes = name.toStdString();
        save({{bytes, 1994, true}});
        load();
        // The spaces are for display only: the register still holds the original bytes.
        QCOMPARE(form->osoby().osoba(1).meno, bytes);
        QCOMPARE(memo()->toPlainText(), line);
        QCOMPARE(shownLines(), QStringList{line});
    }

    // A cursor blinking in megabytes of name would keep a core busy: it stays on instead,
    // and blinks again once the name is short or the window is gone.
    void longNameStopsTheBlinking()
    {
        QStyleHints *hints = QGuiApplication::styleHints();
        const int blink = hints->cursorFlashTime();
        // With blinking already off, the checks for 0 below would prove nothing.
        QVERIFY(blink > 0);
        auto *name = form->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        name->setText(QString(200000, QLatin1Char('x')));
        QCOMPARE(hints->cursorFlashTime(), 0);
        name->setText(QStringLiteral("Ab"));
        QCOMPARE(hints->cursorFlashTime(), blink);
        // Stops the blinking again, so that destroying the window has something to restore. The
        // setting is application-wide and would otherwise outlive it.
        name->setText(QString(200000, QLatin1Char('x')));
        form.reset();
        QCOMPARE(hints->cursorFlashTime(), blink);
    }

    // The listed lines are no edit of the user's; what the user types afterwards is.
    void typingAfterLoadCanBeUndone()
    {
        save({{"Ab", 1994, true}, {"Cd", 1995, false}});
        load();
        const QString listed = memo()->toPlainText();
        QVERIFY(!memo()->document()->isUndoAvailable());
        memo()->setFocus();
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo(), "typed");
        QCOMPARE(memo()->toPlainText(), listed + "typed");
        // Characters typed in a row merge into one undo step, so a single undo removes the whole
        // word and must leave the loaded lines alone.
        memo()->undo();
        QCOMPARE(memo()->toPlainText(), listed);
        QVERIFY(!memo()->isReadOnly());
    }
};

QTEST_MAIN(ListingTest)
#include "tst_listing.moc"
