// The rows both windows run (tests/support/vstupy.h), here against the Qt window: loaded
// names with NULs and scripts that need shaping, pasted line breaks, files that are not
// regular files, and error texts too long for a box. Also that such scripts are shaped
// while Latin is not.

#include "support/vstupy.h"
#include "window/prikazy.h"
#include "window/qt/errorbox.h"
#include "window/qt/unit1.h"

#include <QTest>
#include <QAbstractButton>
#include <QClipboard>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGlyphRun>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextLayout>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vstupy = zorv::test::vstupy;

// QVariant carries the values of test columns, so a type used with addColumn and QFETCH has to be
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(vstupy::Druh)

namespace {

// Finds a control by type and object name together, so a control of that name but another type
// counts as missing. qFatal ends the program, which is why callers use the result without a null
// check.
template <class T> T *control(QWidget *form, const char *name)
{
    auto *w = form->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("control %s missing", name);
    return w;
}

// The size is passed along because a constructor given only the pointer would stop at the first
// NUL, and some loaded names contain one.
QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Makes the special file under a name relative to the current folder, which init() has set to the
// temporary one. False means it could not be made, and the test is then skipped.
bool makeSpecial(vstupy::Druh druh, const char *name)
{
    switch (druh) {
    case vstupy::Druh::Fifo:
        return ::mkfifo(name, 0600) == 0;
    case vstupy::Druh::Socket: {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array; snprintf keeps the name within it and terminated.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name);
        // bind() is what creates the socket's file, and it runs only with a valid descriptor.
        // Closing the descriptor afterwards leaves the file in place.
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address),
                                             sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    case vstupy::Druh::OdkazNaZariadenie:
        return ::symlink("/dev/null", name) == 0;
    }
    return false;
}

// The glyphs a layout of `text` in `font` draws, sorted: the order of the runs of a line
// with both directions is Qt's own.
QList<quint32> glyphs(const QString &text, const QFont &font)
{
    // The line gets no width, so the text is not wrapped and all its glyphs are on the one line.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> out;
    for (const QGlyphRun &run : layout.glyphRuns())
        out += run.glyphIndexes();
    std::sort(out.begin(), out.end());
    return out;
}

// The glyphs of a line of the list area, laid out with its formats as the area lays it out.
QList<quint32> glyphs(const QTextBlock &block)
{
    QTextLayout layout(block.text(), block.document()->defaultFont());
    // The formats carry the font settings of single stretches of the line. Without them a shaped
    // line would be laid out in the document's default font and look unshaped.
    layout.setFormats(block.textFormats());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> out;
    for (const QGlyphRun &run : layout.glyphRuns())
        out += run.glyphIndexes();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class InputsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    std::unique_ptr<QTemporaryDir> folder;
    QStringList errors;
    QStringList questions;

    QPlainTextEdit *memo() { return control<QPlainTextEdit>(form.get(), "Memo1"); }
    QLineEdit *edit() { return control<QLineEdit>(form.get(), "Edit1"); }
    QComboBox *combo() { return control<QComboBox>(form.get(), "ComboBox1"); }
    void click(const char *name) { control<QAbstractButton>(form.get(), name)->click(); }
    // A file that cannot be opened gives "(missing)" and not an empty array, so it is not mistaken
    // for an empty file.
    QByteArray read(const char *name)
    {
        QFile f(folder->filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // The file is closed when f goes out of scope, so the content is on disk before the next click
    // reads it.
    void write(const char *name, const std::string &content)
    {
        QFile f(folder->filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes(content)), qsizetype(content.size()));
    }

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        errors.clear();
        questions.clear();
        form = std::make_unique<TForm1>();
        form->boxes.reportError = [this](QWidget *, const QString &text) { errors << text; };
        form->boxes.askQuestion = [this](QWidget *, const QString &text) {
            questions << text;
            return true;
        };
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void loadListsEveryoneWholeAndKeepsTheBytes_data()
    {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::vector<std::string>>("lines");
        for (const vstupy::Nacitanie &row : vstupy::nacitania())
            QTest::newRow(row.nazov) << row.subor << row.riadky;
    }
    void loadListsEveryoneWholeAndKeepsTheBytes()
    {
        QFETCH(std::string, file);
        QFETCH(std::vector<std::string>, lines);
        write("zorv.txt", file);
        click("Button3");
        QCOMPARE(errors, QStringList());
        QStringList expected;
        for (const std::string &line : lines)
            expected << QString::fromStdString(line);
        QCOMPARE(memo()->toPlainText().split(QLatin1Char('\n')), expected);
        QCOMPARE(form->osoby().pocet(), lines.size());
        // Another file in its place, so that what Save writes is seen; Save asks first.
        std::filesystem::rename(folder->filePath(QStringLiteral("zorv.txt")).toStdString(),
                                folder->filePath(QStringLiteral("loaded.txt")).toStdString());
        write("zorv.txt", "");
        click("Button2");
        QCOMPARE(errors, QStringList());
        QCOMPARE(questions, QStringList{QString::fromStdString(zorv::otazkaZmeneny())});
        QCOMPARE(read("zorv.txt"), bytes(file));
    }

    void pastedNameKeepsEveryLine_data()
    {
        QTest::addColumn<std::string>("pasted");
        QTest::addColumn<std::string>("name");
        for (const vstupy::Vlozenie &row : vstupy::vlozenia())
            QTest::newRow(row.nazov) << row.vlozene << row.meno;
    }
    void pastedNameKeepsEveryLine()
    {
        QFETCH(std::string, pasted);
        QFETCH(std::string, name);
        QGuiApplication::clipboard()->setText(QString::fromStdString(pasted));
        // Reading the clipboard back shows whether it works here; without it the paste would bring
        // nothing.
        if (QGuiApplication::clipboard()->text() != QString::fromStdString(pasted))
            QSKIP("no clipboard on this platform");
        edit()->setFocus();
        edit()->paste();
        click("Button1");
        QCOMPARE(errors, QStringList());
        QCOMPARE(form->osoby().pocet(), std::size_t{1});
        // Persons are numbered from 1, so this is the one just added. The single block checked
        // next shows that a line break in the pasted text did not split the list entry.
        QCOMPARE(form->osoby().osoba(1).meno, name);
        QCOMPARE(memo()->blockCount(), 1);
    }

    void specialFileIsDenied_data()
    {
        QTest::addColumn<vstupy::Druh>("druh");
        for (const vstupy::Specialny &row : vstupy::specialne())
            QTest::newRow(row.nazov) << row.druh;
    }
    void specialFileIsDenied()
    {
        QFETCH(vstupy::Druh, druh);
        for (const char *name : {"zorv.txt", "zorv.csv"}) {
            if (!makeSpecial(druh, name))
                QSKIP("cannot make it here");
        }
        // One person is in the register before the commands run, so the count of 1 at the end
        // shows that the denied Load neither emptied the register nor added to it.
        edit()->setText(QStringLiteral("A"));
        click("Button1");
        for (const char *button : {"Button2", "Button3", "Button5"}) {
            errors.clear();
            click(button);
            QCOMPARE(errors, QStringList{QString::fromLatin1(vstupy::odopreny)});
        }
        QCOMPARE(form->osoby().pocet(), std::size_t{1});
        // isFile() follows links, so a link to a device is not a regular file either. It would be
        // true if Save or Export had put an ordinary file in place of the special one.
        for (const char *name : {"zorv.txt", "zorv.csv"})
            QVERIFY(!QFileInfo(QString::fromLatin1(name)).isFile());
    }

    // The real box, shown: within the screen, the start of the message with "...", and the
    // whole behind its details.
    void longErrorFitsAndShowsTheWhole_data()
    {
        QTest::addColumn<std::string>("year");
        for (const vstupy::DlhaChyba &row : vstupy::dlheChyby())
            QTest::newRow(row.nazov) << row.rok;
    }
    void longErrorFitsAndShowsTheWhole()
    {
        QFETCH(std::string, year);
        const std::string message = "\"" + year + "\" is an invalid integer";
        form->boxes.reportError = showErrorBox;
        QString shown, details;
        bool fits = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            fits = box->screen()->availableGeometry().contains(box->frameGeometry());
            shown = box->text();
            details = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        edit()->setText(QStringLiteral("Ab"));
        combo()->lineEdit()->setText(QString::fromStdString(year));
        click("Button1");
        QVERIFY(fits);
        QCOMPARE(shown, QString::fromStdString(zorv::textChyby(zorv::skratenaSprava(message))));
        QVERIFY(shown.contains(QChar(0x2026)));
        QCOMPARE(details, QString::fromStdString(message));
        QCOMPARE(form->osoby().pocet(), std::size_t{0});
    }

    // Arabic is drawn joined, in the list and in the name field, as a shaping font draws it;
    // Latin keeps the fast path without shaping.
    void scriptsThatNeedShapingAreShaped()
    {
        const QString arabic = QString::fromUtf8("\u0645\u062d\u0645\u062f \u0628\u0646 \u0639\u0644\u064a");
        QFont plain = memo()->document()->defaultFont();
        QFont shaping = plain;
        // Replaces the whole strategy of the copy, so the no-shaping flag of the list's font is
        // gone while family and size stay the same.
        shaping.setStyleStrategy(QFont::PreferDefault);
        // If both fonts give the same glyphs, the comparisons below could not tell a shaped line
        // from an unshaped one.
        if (glyphs(arabic, shaping) == glyphs(arabic, plain))
            QSKIP("no font here draws Arabic differently when shaped");

        edit()->setText(QStringLiteral("Ab"));
        click("Button1");
        edit()->setText(arabic);
        // The field's font drops the flag while it holds Arabic and has it again after Add.
        QCOMPARE(edit()->font().styleStrategy() & QFont::PreferNoShaping, 0);
        click("Button1");
        QCOMPARE(edit()->font().styleStrategy() & QFont::PreferNoShaping, QFont::PreferNoShaping);
        const QTextBlock latin = memo()->document()->firstBlock();
        const QTextBlock shaped = latin.next();
        QCOMPARE(shaped.text(), arabic + QStringLiteral(" 1994 muz"));
        QCOMPARE(glyphs(shaped), glyphs(shaped.text(), shaping));
        // Guards the check above: the shaped line must also differ from what the unshaped font
        // draws.
        QVERIFY(glyphs(shaped) != glyphs(shaped.text(), plain));
        QCOMPARE(glyphs(latin), glyphs(latin.text(), plain));

        // Typed after a shaped line, and loaded, Latin lines stay on the fast path.
        memo()->moveCursor(QTextCursor::End);
        edit()->setText(QStringLiteral("Cd"));
        click("Button1");
        const QTextBlock last = memo()->document()->lastBlock();
        QCOMPARE(last.text(), QStringLiteral("Cd 1994 muz"));
        QCOMPARE(glyphs(last), glyphs(last.text(), plain));
        // Latin can give the same glyphs with and without shaping, so the format itself is
        // checked: the line must not have taken over the strategy of the shaped line where the
        // cursor stood.
        QVERIFY(!last.begin().fragment().charFormat().hasProperty(QTextFormat::FontStyleStrategy));

        // What the user types into the list area is shaped as well.
        memo()->setFocus();
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(memo(), Qt::Key_Return);
        // Sends the text one character per key event, as typing does. The form of an Arabic letter
        // depends on its neighbours, so letters already typed may have to change as the next one
        // arrives.
        for (const QChar c : arabic)
            QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        const QTextBlock typed = memo()->document()->lastBlock();
        QCOMPARE(typed.text(), arabic);
        QCOMPARE(glyphs(typed), glyphs(arabic, shaping));
        QCOMPARE(glyphs(last), glyphs(last.text(), plain));
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(InputsTest)
#include "tst_inputs.moc"
