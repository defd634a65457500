#include "window/qt/unit1.h"

#include <QTest>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>

#include <memory>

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
