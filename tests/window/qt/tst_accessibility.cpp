#include "window/qt/unit1.h"

#include <QTest>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// What the window told screen readers: Qt 6.8's announcements as the platform's bridge gets
// them.
QStringList *told = nullptr;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void listen(QAccessibleEvent *event)
{
    if (told && event->type() == QAccessible::Announcement)
        told->append(static_cast<QAccessibleAnnouncementEvent *>(event)->message());
}
#endif

} // namespace

// What a screen reader gets for each control of the window.
class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    static QAccessibleInterface *accessible(QWidget *w)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface)
            qFatal("no accessible interface for %s", qPrintable(w->objectName()));
        return iface;
    }

    // Qt on Unix gives a combo box its current value as the name and leaves the caption to
    // the label relation; the accessible name set for it is the name only on Windows.
    static QString ownName(QWidget *w)
    {
#ifdef Q_OS_UNIX
        if (qobject_cast<QComboBox *>(w))
            return w->accessibleName();
#endif
        return accessible(w)->text(QAccessible::Name);
    }

private slots:
    void initTestCase()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanupTestCase()
    {
        form.reset();
    }

    void names_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // The label read together with the control, where it has one.
        QTest::addColumn<QString>("label");
        // The group's label, read as the control's description.
        QTest::addColumn<QString>("group");
        QTest::newRow("list") << "Memo1"
                              << "Zoznam osob"
                              << "" << "";
        QTest::newRow("name field") << "Edit1"
                                    << "Meno priezvisko"
                                    << "Label1" << "";
        QTest::newRow("year field") << "ComboBox1"
                                    << "Rok narodenia"
                                    << "Label2" << "";
        QTest::newRow("man") << "RadioButton1"
                             << "Muz"
                             << "" << "Pohlavie";
        QTest::newRow("woman") << "RadioButton2"
                               << "Zena"
                               << "" << "Pohlavie";
        QTest::newRow("family") << "CheckBox1"
                                << "Rodina"
                                << "" << "Skupina";
        QTest::newRow("friends") << "CheckBox2"
                                 << "Priatelia"
                                 << "" << "Skupina";
        QTest::newRow("school") << "CheckBox3"
                                << "Skola"
                                << "" << "Skupina";
        QTest::newRow("add") << "Button1"
                             << "Pridaj"
                             << "" << "";
        QTest::newRow("save") << "Button2"
                              << "Ulozit"
                              << "" << "";
        QTest::newRow("load") << "Button3"
                              << "Nacitaj"
                              << "" << "";
        QTest::newRow("clear") << "Button4"
                               << "Zmazat"
                               << "" << "";
        QTest::newRow("export") << "Button5"
                                << "Export"
                                << "" << "";
    }

    void names()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, group);
        auto *w = form->findChild<QWidget *>(control);
        QVERIFY2(w, qPrintable(control));
        QCOMPARE(ownName(w), name);
        QCOMPARE(accessible(w)->text(QAccessible::Description), group);
        if (label.isEmpty())
            return;
        auto *labelWidget = form->findChild<QLabel *>(label);
        QVERIFY2(labelWidget, qPrintable(label));
        QAccessibleInterface *labelling = nullptr;
        for (const auto &[other, relation] : accessible(w)->relations(QAccessible::Label)) {
            if (other->object() == labelWidget)
                labelling = other;
        }
        QVERIFY2(labelling, "the label is not tied to its field");
        QCOMPARE(labelling->text(QAccessible::Name), name);
    }

    // Each command tells what it did; a failed one leaves it to its box. Nothing of it shows:
    // the window looks the same after Zmazat of an empty list as before.
    void commandsTellWhatTheyDid()
    {
        QTemporaryDir folder;
        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        QStringList errors;
        form->boxes.reportError = [&errors](QWidget *, const QString &text) { errors << text; };
        form->boxes.showMessage = [&errors](QWidget *, const QString &text) { errors << text; };
        QStringList heard;
        told = &heard;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // As when a screen reader runs: Qt sends its events only then.
        const bool wasActive = QAccessible::isActive();
        QAccessible::setActive(true);
        if (!QAccessible::isActive())
            QSKIP("this platform keeps accessibility off");
        QAccessible::installUpdateHandler(listen);
        const auto heardNow = [] {};
#else
        // Before 6.8 the window's notification object, shown again with each text as its name.
        QAccessibleInterface *notification = nullptr;
        for (int i = 0; i < accessible(form.get())->childCount(); ++i) {
            QAccessibleInterface *child = accessible(form.get())->child(i);
            if (child->role() == QAccessible::Notification)
                notification = child;
        }
        QVERIFY(notification);
        QCOMPARE(notification->rect().size(), QSize(0, 0));
        // Each text once: taken off once it was heard.
        const auto heardNow = [&heard, notification] {
            const QString name = notification->text(QAccessible::Name);
            if (!notification->state().invisible && !name.isEmpty())
                heard << name;
            static_cast<QWidget *>(notification->object())->setAccessibleName(QString());
        };
#endif
        const auto press = [this, &heardNow](const char *name) {
            form->findChild<QPushButton *>(QString::fromLatin1(name))->click();
            heardNow();
        };
        const auto combo = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));

        form->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Ab"));
        press("Button1");
        combo->lineEdit()->setText(QStringLiteral("x"));
        press("Button1");
        combo->setCurrentIndex(1);
        press("Button2"); // no zorv.txt: the box says so
        QFile(QStringLiteral("zorv.txt")).open(QIODevice::WriteOnly);
        press("Button2");
        press("Button5");
        press("Button3");
        press("Button4");
        const QImage before = form->grab().toImage();
        press("Button4");
        const QImage after = form->grab().toImage();

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(wasActive);
#endif
        told = nullptr;
        form->boxes.reportError = showErrorBox;
        form->boxes.showMessage = showMessageBox;
        QVERIFY(QDir::setCurrent(start));
        QCOMPARE(errors, (QStringList{"\"x\" is an invalid integer", "Subor nenajdeny"}));
        QCOMPARE(heard, (QStringList{"Pridana osoba: Ab 1994 muz", "Ulozene. Pocet osob: 1",
                                     "Exportovane. Pocet osob: 1", "Nacitane. Pocet osob: 1",
                                     "Zoznam vymazany. Pocet osob v pamati: 1",
                                     "Zoznam vymazany. Pocet osob v pamati: 1"}));
        QVERIFY(before == after);
    }

    // A control added later without a name would be announced only by its role.
    void everyControlNamed()
    {
        for (QWidget *w : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            QVERIFY2(!ownName(w).trimmed().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
