// The wait cursor of the file commands: up while the files are read and written, down again
// before any box is shown. During a long command the window keeps answering the system, and
// nothing the user does starts another command before it ends.

#include "files/os.h"
#include "support/formats.h"
#include "support/forwarding.h"
#include "window/qt/unit1.h"

#include <QTest>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace os = zorv::os;

namespace {

// Passes every call on to the real system and notes the cursor shown while files are read
// or written; fails the first write when asked to.
class CursorWatch final : public zorv::test::Forwarding {
public:
    explicit CursorWatch(bool failWrite) : failWrite_(failWrite) {}

    QList<std::optional<Qt::CursorShape>> seen;

    int read(os::Handle handle, char *buffer, std::size_t size, std::size_t &done) override
    {
        note();
        return Forwarding::read(handle, buffer, size, done);
    }
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        note();
        return failWrite_ ? ENOSPC : Forwarding::write(handle, data, size, done);
    }
    int sync(os::Handle handle) override
    {
        note();
        return Forwarding::sync(handle);
    }

private:
    void note()
    {
        const QCursor *c = QApplication::overrideCursor();
        seen << (c ? std::optional(c->shape()) : std::nullopt);
    }

    bool failWrite_;
};

// Passes every call on, each write a little late: Save and Export of a few megabytes then
// take long enough, on any machine, for the window to be asked to answer meanwhile.
class SlowWrites final : public zorv::test::Forwarding {
public:
    int write(os::Handle handle, const char *data, std::size_t size, std::size_t &done) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Forwarding::write(handle, data, size, done);
    }
};

// A register of `count` persons in zorv.txt, and the same persons in the window.
void writeRegister(std::size_t count)
{
    std::vector<zorv::Osoba> osoby;
    osoby.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        osoby.push_back({"Osoba " + std::to_string(i), 1950 + static_cast<int>(i % 50), i % 2 == 0,
                         true, false, i % 3 == 0});
    QFile f(QStringLiteral("zorv.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    const std::string bytes = zorv::formatRegister(osoby);
    QCOMPARE(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

constexpr std::size_t largeRegister = 200'000;

// The window over a large register, shown, with the errors it reports.
struct LargeRegisterWindow {
    TForm1 form;
    QStringList errors;

    LargeRegisterWindow()
    {
        writeRegister(largeRegister);
        form.boxes.reportError = [this](QWidget *, const QString &text) { errors << text; };
        form.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&form); }
};

} // namespace

class BusyTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString startFolder = QDir::currentPath();

private slots:
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
    }

    void cleanup()
    {
        QDir::setCurrent(startFolder);
        folder.reset();
    }

    void fileCommandsShowTheWaitCursor_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<QString>("error");
        QTest::newRow("Ulozit") << "Button2" << false << "";
        QTest::newRow("Nacitaj") << "Button3" << false << "";
        QTest::newRow("Export") << "Button5" << false << "";
        QTest::newRow("Ulozit, disk full") << "Button2" << true << "Disk Full";
        QTest::newRow("Export, disk full") << "Button5" << true << "Disk Full";
    }

    void fileCommandsShowTheWaitCursor()
    {
        QFETCH(QString, button);
        QFETCH(bool, failWrite);
        QFETCH(QString, error);
        {
            QFile f(QStringLiteral("zorv.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Empty for Ulozit, as on a first run: a register this run has not read would be
            // asked about first.
            if (button != QLatin1String("Button2"))
                f.write("Ab Cd\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n");
        }
        TForm1 form;
        QStringList errors;
        QList<const QCursor *> cursorAtBox;
        form.boxes.reportError = [&](QWidget *, const QString &text) {
            errors << text;
            cursorAtBox << QApplication::overrideCursor();
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Ef"));
        form.findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();

        CursorWatch watch(failWrite);
        {
            os::Substitute substitute(watch);
            form.findChild<QAbstractButton *>(button)->click();
        }
        QVERIFY(!watch.seen.isEmpty());
        for (const auto &shape : watch.seen)
            QCOMPARE(shape, std::optional(Qt::WaitCursor));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList{error});
        for (const QCursor *c : cursorAtBox)
            QCOMPARE(c, nullptr);
    }

    // A timer stands for what the system sends: it is only delivered when the window takes
    // its events, and its ticks see the wait cursor up all through the command.
    void longCommandsKeepAnswering_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Nacitaj") << "Button3";
        QTest::newRow("Ulozit") << "Button2";
        QTest::newRow("Export") << "Button5";
    }

    void longCommandsKeepAnswering()
    {
        QFETCH(QString, button);
        LargeRegisterWindow window;
        QVERIFY(window.exposed());
        TForm1 &form = window.form;
        const QStringList &errors = window.errors;
        auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        if (button != QLatin1String("Button3")) {
            form.findChild<QAbstractButton *>(QStringLiteral("Button3"))->click();
            QCOMPARE(form.osoby().pocet(), largeRegister);
        }
        QList<std::optional<Qt::CursorShape>> cursors;
        QList<int> listed;
        QTimer tick;
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, &form, [&] {
            const QCursor *c = QApplication::overrideCursor();
            cursors << (c ? std::optional(c->shape()) : std::nullopt);
            listed << memo->document()->blockCount();
        });
        tick.start();
        SlowWrites slow;
        {
            os::Substitute substitute(slow);
            form.findChild<QAbstractButton *>(button)->click();
        }
        tick.stop();
        QCOMPARE(errors, QStringList());
        QVERIFY2(!cursors.isEmpty(), "the window took no events during the command");
        for (const auto &shape : cursors)
            QCOMPARE(shape, std::optional(Qt::WaitCursor));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(form.osoby().pocet(), largeRegister);
        // Load is seen filling: part of the list was in while it ran.
        if (button == QLatin1String("Button3"))
            QVERIFY(std::any_of(listed.begin(), listed.end(), [](int n) {
                return n > 1 && n < static_cast<int>(largeRegister);
            }));
    }

    // What reaches the window during Load starts nothing: a click on a button does nothing,
    // and a close waits for Load to end, which it does whole.
    void nothingStartsDuringLoad_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("close");
        QTest::newRow("Pridaj") << "Button1" << false;
        QTest::newRow("Ulozit") << "Button2" << false;
        QTest::newRow("Nacitaj") << "Button3" << false;
        QTest::newRow("Zmazat") << "Button4" << false;
        QTest::newRow("Export") << "Button5" << false;
        QTest::newRow("close") << "" << true;
        QTest::newRow("Pridaj, then close") << "Button1" << true;
    }

    void nothingStartsDuringLoad()
    {
        QFETCH(QString, button);
        QFETCH(bool, close);
        LargeRegisterWindow window;
        QVERIFY(window.exposed());
        TForm1 &form = window.form;
        const QStringList &errors = window.errors;
        form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Nova"));
        auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        bool done = false;
        bool shownAfterClose = false;
        QTimer during;
        during.setInterval(1);
        connect(&during, &QTimer::timeout, &form, [&] {
            if (done)
                return;
            done = true;
            if (!button.isEmpty())
                form.findChild<QAbstractButton *>(button)->click();
            if (close) {
                form.close();
                shownAfterClose = form.isVisible();
            }
        });
        during.start();
        form.findChild<QAbstractButton *>(QStringLiteral("Button3"))->click();
        during.stop();
        QVERIFY(done);
        QCOMPARE(errors, QStringList());
        QCOMPARE(form.osoby().pocet(), largeRegister);
        QCOMPARE(memo->document()->blockCount(), static_cast<int>(largeRegister));
        QCOMPARE(form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QString());
        QVERIFY(!QFile::exists(QStringLiteral("zorv.csv")));
        if (close) {
            QVERIFY(shownAfterClose);
            QVERIFY(!form.isVisible());
        } else {
            QVERIFY(form.isVisible());
        }
    }

    // One name of megabytes takes seconds to measure for the list area, in Load and in Add
    // alike: the window answers between the steps, before the person is in the register.
    void longNameKeepsAnswering_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Nacitaj") << "Button3";
        QTest::newRow("Pridaj") << "Button1";
    }

    void longNameKeepsAnswering()
    {
        QFETCH(QString, button);
        // Words, so that the list area's wrap searches for its places to break.
        const QString name = QStringLiteral("Novak Jan ").repeated(400'000);
        if (button == QLatin1String("Button3")) {
            QFile f(QStringLiteral("zorv.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toUtf8() + "\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n");
        }
        TForm1 form;
        QStringList errors;
        form.boxes.reportError = [&](QWidget *, const QString &text) { errors << text; };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (button == QLatin1String("Button1"))
            form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(name);
        int ticksBefore = 0;
        QTimer tick;
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, &form, [&] { ticksBefore += form.osoby().pocet() == 0; });
        tick.start();
        form.findChild<QAbstractButton *>(button)->click();
        tick.stop();
        QCOMPARE(errors, QStringList());
        QCOMPARE(form.osoby().pocet(), std::size_t{1});
        QVERIFY2(ticksBefore > 1, "the window took no events while it listed the name");
    }

    // Add is quick and keeps the arrow.
    void addShowsNoWaitCursor()
    {
        TForm1 form;
        const QCursor *during = nullptr;
        bool called = false;
        form.boxes.reportError = [&](QWidget *, const QString &) {
            called = true;
            during = QApplication::overrideCursor();
        };
        form.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("x"));
        form.findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();
        QVERIFY(called);
        QCOMPARE(during, nullptr);
    }
};

QTEST_MAIN(BusyTest)
#include "tst_busy.moc"
