// The wait cursor of the file commands: up while the files are read and written, down again
// before any box is shown.

#include "files/os.h"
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
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <optional>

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
            f.write("Ab Cd\r\n1994\r\nmuz\r\ntrue\r\nfalse\r\ntrue\r\n");
        }
        TForm1 form;
        QStringList errors;
        QList<const QCursor *> cursorAtBox;
        form.reportError = [&](QWidget *, const QString &text) {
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

    // Add is quick and keeps the arrow.
    void addShowsNoWaitCursor()
    {
        TForm1 form;
        const QCursor *during = nullptr;
        bool called = false;
        form.reportError = [&](QWidget *, const QString &) {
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
