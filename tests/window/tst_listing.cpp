// What Load puts in the list area: each person's line as the UTF-8 of the whole list decodes,
// whatever bytes the names hold, and an area the user can still edit and undo in.

#include "files/registerfile.h"
#include "unit1.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>
#include <string>
#include <vector>

// Drives the Qt form through its own widgets and checks what the list area holds after a load.
// Each test gets a fresh form in a temporary current folder, writes zorv.txt there with save,
// clicks the load button and reads Memo1 back. The order matters: the folder must be current
// before save or load use the relative file name.
class ListingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder;
    // Read once at construction, before init first changes the folder, so cleanup can return there
    // after each test.
    QString startFolder = QDir::currentPath();
    std::unique_ptr<TForm1> form;

    QPlainTextEdit *memo() { return form->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")); }
    void load() { form->findChild<QAbstractButton *>(QStringLiteral("Button3"))->click(); }
    void save(const std::vector<zorv::Osoba> &osoby)
    {
        // The local QFile flushes and closes when save returns, so a following load reads the
        // complete bytes.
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
        // A reported error fails the running test here.
        form->reportError = [](QWidget *, const QString &text) { QFAIL(qPrintable(text)); };
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        form.reset();
        // Leaves the temporary folder before it is removed, since some systems refuse to delete a
        // current directory.
        QDir::setCurrent(startFolder);
        folder.reset();
    }

    void linesDecodeAsTheWholeList_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        QTest::newRow("plain") << QByteArrayList{"Ab Cd", "Ef"};
        QTest::newRow("two- and four-byte letters")
            << QByteArrayList{"\xc5\xbd\x6f\x66\x69\x61", "\xf0\x9f\x98\x80 smile"};
        // The literals are split because A, b, C and d are hex digits and would extend the escape
        // before them.
        QTest::newRow("byte order mark first") << QByteArrayList{"\xef\xbb\xbf"
                                                                 "Ab",
                                                                 "Cd"};
        // Decoding drops a mark only at the very start of the text; here it must survive, which
        // line-by-line decoding would break.
        QTest::newRow("byte order mark after an ASCII line") << QByteArrayList{"Ab", "\xef\xbb\xbf"
                                                                                     "Cd"};
        QTest::newRow("invalid bytes") << QByteArrayList{"A\xff"
                                                         "B",
                                                         "\xed\xa0\x80"};
        // The bytes c5 bd form one letter when adjacent, but the line break between these names
        // keeps both invalid.
        QTest::newRow("letter cut at the end of a name") << QByteArrayList{"Ab\xc5", "\xbd"};
        QTest::newRow("empty names") << QByteArrayList{"", ""};
        QTest::newRow("one long name") << QByteArrayList{QByteArray(100000, 'x') + "\xc4\x8d"};
    }

    void linesDecodeAsTheWholeList()
    {
        QFETCH(QByteArrayList, names);
        std::vector<zorv::Osoba> osoby;
        std::string lines;
        for (const QByteArray &n : names) {
            osoby.push_back({n.toStdString(), 1994, true, false, true, false});
            // Two names give one separator, hence two blocks.
            if (!lines.empty() || osoby.size() > 1)
                lines += '\n';
            zorv::pridajRiadok(lines, osoby.back());
        }
        save(osoby);
        load();
        QCOMPARE(memo()->toPlainText(), QString::fromStdString(lines));
        QCOMPARE(memo()->blockCount(), static_cast<int>(names.size()));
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
        // One undo takes back all five keystrokes, because consecutive typing merges into one
        // step.
        memo()->undo();
        QCOMPARE(memo()->toPlainText(), listed);
        QVERIFY(!memo()->isReadOnly());
    }
};

QTEST_MAIN(ListingTest)
#include "tst_listing.moc"
