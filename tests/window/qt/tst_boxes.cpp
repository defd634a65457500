// The error box and the message box with messages of any length: the box and its buttons
// stay on the screen, with the details shown too, and the whole message can be read and
// copied.

#include "window/prikazy.h"
#include "window/qt/errorbox.h"

#include <QTest>
#include <QAbstractButton>
#include <QClipboard>
#include <QApplication>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

#include <functional>

// Opens the real box through showErrorBox or showMessageBox and inspects it from a timer callback
// that runs inside the box's own event loop, because the call returns only once the box is closed.
// The callback collects its findings in local variables and presses OK, and the checks follow
// after the call. onScreen does the measuring, first for the box as opened and again with its
// details expanded.
class BoxesTest : public QObject {
    Q_OBJECT

    // Everything of the box lies within the screen's available area.
    static bool onScreen(QMessageBox *box, QString &why)
    {
        const QRect avail = box->screen()->availableGeometry();
        // frameGeometry() includes the title bar and borders, so a box whose contents fit but
        // whose frame sticks out still fails.
        if (!avail.contains(box->frameGeometry())) {
            why = QStringLiteral("box %1x%2").arg(box->frameGeometry().width()).arg(
                box->frameGeometry().height());
            return false;
        }
        for (QAbstractButton *b : box->buttons()) {
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            if (!b->isVisible() || !avail.contains(r)) {
                why = QStringLiteral("button ") + b->text();
                return false;
            }
        }
        return true;
    }

private slots:
    void boxFitsAndShowsTheWhole_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("message");
        QString words;
        // The phrase has 13 characters, so the loop ends at 2308 copies, 30,004 characters, which
        // truncate() cuts to exactly 30,000.
        while (words.size() < 30000)
            words += QStringLiteral("slovo dlhsie ");
        words.truncate(30000);
        const QString unbroken(1'000'000, QLatin1Char('x'));
        for (const bool error : {true, false}) {
            const char *which = error ? "error box" : "message box";
            QTest::addRow("%s, short", which) << error << QStringLiteral("Disk Full");
            QTest::addRow("%s, 30,000 characters with spaces", which) << error << words;
            QTest::addRow("%s, 1 MB without a space", which) << error << unbroken;
        }
    }

    void boxFitsAndShowsTheWhole()
    {
        QFETCH(bool, error);
        QFETCH(QString, message);
        QWidget parent;
        parent.show();
        QString why, shown, details, copied;
        // fits starts false so that a box that was not found fails the test; fitsExpanded starts
        // true because a short message has no details button to press.
        bool fits = false, fitsExpanded = true, selectable = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            fits = onScreen(box, why);
            // Zero-width spaces let a run without spaces wrap in the box.
            shown = box->text().remove(QChar(0x200b));
            details = box->detailedText();
            selectable = box->textInteractionFlags() & Qt::TextSelectableByMouse;
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == QMessageBox::ActionRole) {
                    b->click();
                    // Lets the box take its expanded layout before it is measured.
                    QCoreApplication::processEvents();
                    fitsExpanded = onScreen(box, why);
                    if (auto *edit = box->findChild<QTextEdit *>()) {
                        edit->selectAll();
                        edit->copy();
                        copied = QGuiApplication::clipboard()->text();
                    }
                }
            }
            // Ends the box's event loop so that the call below returns. A failed QVERIFY in here
            // would leave only the callback, with the box still open, so the checks wait until
            // after the call.
            box->button(QMessageBox::Ok)->click();
        });
        if (error)
            showErrorBox(&parent, message);
        else
            showMessageBox(&parent, message);
        QVERIFY2(fits, qPrintable(why));
        QVERIFY2(fitsExpanded, qPrintable(why));
        QVERIFY(selectable);
        // "Disk Full" has 9 characters and takes this branch; the messages of 30,000 and 1,000,000
        // characters take the other, where first(100) needs at least 100.
        if (message.size() < 100) {
            QVERIFY(shown.startsWith(message));
            QVERIFY(details.isEmpty());
        } else {
            QVERIFY(shown.size() < 1000);
            QVERIFY(shown.startsWith(message.first(100)));
            QCOMPARE(details, message);
            QCOMPARE(copied, message);
        }
        // The error box always explains its buttons.
        if (error)
            QVERIFY(shown.endsWith(QStringLiteral("Press Cancel to kill the program.")));
    }
};

QTEST_MAIN(BoxesTest)
#include "tst_boxes.moc"
