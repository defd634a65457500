// What a screen reader hears after each command. The real window runs in a child on a display
// and buses of its own; here a listener registers for events with the accessibility bus's
// registry, as a screen reader does, and takes what arrives on that bus. Qt 6.8 sends each
// text as an announcement; before 6.8 the window shows its notification object again with the
// text as its name, which screen readers speak as they speak a desktop notification.

#include "support/formats.h"
#include "support/screenreaderdesktop.h"
#include "window/qt/unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Qt's bridge sends only what some client registered for with the registry: what a screen
// reader registers for to hear announcements and notifications.
constexpr const char *events[] = {"object:announcement", "object:state-changed:showing"};
// AT-SPI's role of a notification, as a screen reader compares it.
constexpr uint roleNotification = 101;

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");

QDBusMessage call(const QDBusConnection &bus, const QString &service, const QString &path,
                  const QString &interface, const QString &method,
                  const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10000);
}

// The child: "ready" once accessibility is on and the window shows, then for each button's name
// read from stdin, clicks it and says "done"; what the error boxes would show is said as
// "error <text>" before. It answers the bus between commands, as the program does.
int runWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDeadlineTimer deadline(20000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    const auto say = [](const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    if (!QAccessible::isActive()) {
        say(QStringLiteral("no accessibility"));
        return 0;
    }
    TForm1 form;
    const auto box = [&say](QWidget *, const QString &text) {
        say(QStringLiteral("error ") + text);
    };
    form.boxes.reportError = box;
    form.boxes.showMessage = box;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    // The name Pridaj adds.
    form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Ab"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const QString name = QString::fromStdString(pending.substr(0, end));
            pending.erase(0, end + 1);
            auto *button = form.findChild<QAbstractButton *>(name);
            if (button == nullptr) {
                say(QStringLiteral("no button ") + name);
                continue;
            }
            button->click();
            say(QStringLiteral("done"));
        }
    });
    say(QStringLiteral("ready"));
    return app.exec();
}

} // namespace

class SpokenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenReaderDesktop> desktop_;
    std::unique_ptr<QDBusConnection> bus_;
    // The window's connections to the accessibility bus: only what they send is heard.
    QStringList window_;
    QStringList announced_;
    QStringList notified_;

    // The unique names on the accessibility bus of the process `pid`.
    QStringList namesOf(qint64 pid) const
    {
        QStringList names;
        const QDBusReply<QStringList> all = bus_->interface()->registeredServiceNames();
        for (const QString &name : all.value()) {
            if (name.startsWith(QLatin1Char(':')) &&
                bus_->interface()->servicePid(name).value() == static_cast<uint>(pid))
                names << name;
        }
        return names;
    }

    // Everything the window sent before it answers is delivered here once this returns: its
    // answer follows its earlier signals on the bus and through QtDBus's queue.
    void heardAllSoFar()
    {
        for (const QString &name : window_) {
            (void)call(*bus_, name, QStringLiteral("/org/a11y/atspi/accessible/root"),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {accessibleInterface, QStringLiteral("Name")});
        }
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Only a machine without the programs skips; one that has them and cannot start
        // them fails.
        if (const QString missing = ScreenReaderDesktop::missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        desktop_ = std::make_unique<ScreenReaderDesktop>();
        const QString failed = desktop_->start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // Where the accessibility bus is, as every client learns it: from the session bus.
        const QDBusConnection session = QDBusConnection::connectToBus(
            desktop_->environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
            QStringLiteral("zorv_spoken_session"));
        QVERIFY2(session.isConnected(), qPrintable(session.lastError().message()));
        const QDBusMessage address =
            call(session, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                 QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        QVERIFY2(address.type() == QDBusMessage::ReplyMessage, qPrintable(address.errorMessage()));
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            address.arguments().value(0).toString(), QStringLiteral("zorv_spoken_a11y")));
        QVERIFY2(bus_->isConnected(), qPrintable(bus_->lastError().message()));
        for (const char *const event : events) {
            const QDBusMessage registered =
                call(*bus_, QStringLiteral("org.a11y.atspi.Registry"),
                     QStringLiteral("/org/a11y/atspi/registry"),
                     QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"),
                     {QString::fromLatin1(event)});
            QVERIFY2(registered.type() == QDBusMessage::ReplyMessage,
                     qPrintable(registered.errorMessage()));
        }
        QVERIFY(bus_->connect(QString(), QString(), objectEvents, QStringLiteral("Announcement"),
                              this, SLOT(announcement(QDBusMessage))));
        QVERIFY(bus_->connect(QString(), QString(), objectEvents, QStringLiteral("StateChanged"),
                              this, SLOT(stateChanged(QDBusMessage))));
    }

    void cleanupTestCase()
    {
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("zorv_spoken_a11y"));
        QDBusConnection::disconnectFromBus(QStringLiteral("zorv_spoken_session"));
        desktop_.reset();
    }

    void announcement(const QDBusMessage &message)
    {
        if (!window_.contains(message.service()))
            return;
        announced_
            << qvariant_cast<QDBusVariant>(message.arguments().value(3)).variant().toString();
    }

    // What a screen reader speaks of a notification that shows: its name, asked for once the
    // event is in, as a screen reader asks.
    void stateChanged(const QDBusMessage &message)
    {
        const QVariantList arguments = message.arguments();
        if (!window_.contains(message.service()) ||
            arguments.value(0).toString() != QStringLiteral("showing") ||
            arguments.value(1).toInt() != 1)
            return;
        const QDBusMessage role = call(*bus_, message.service(), message.path(),
                                       accessibleInterface, QStringLiteral("GetRole"));
        if (role.arguments().value(0).toUInt() != roleNotification)
            return;
        const QDBusMessage name =
            call(*bus_, message.service(), message.path(),
                 QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {accessibleInterface, QStringLiteral("Name")});
        notified_ << qvariant_cast<QDBusVariant>(name.arguments().value(0)).variant().toString();
    }

    void commandHeard_data()
    {
        // zorv.txt at the start, none for a null array.
        QTest::addColumn<QByteArray>("file");
        // The buttons clicked in turn, the command of the row last.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QStringList>("errors");
        const QByteArray empty("");
        const QString added = QStringLiteral("Pridana osoba: Ab 1994 muz");
        QTest::newRow("Pridaj") << empty << QStringList{"Button1"} << QStringList{added}
                                << QStringList{};
        QTest::newRow("Ulozit") << empty << QStringList{"Button1", "Button2"}
                                << QStringList{added, "Ulozene. Pocet osob: 1"} << QStringList{};
        QTest::newRow("Nacitaj") << QByteArray::fromStdString(zorv::formatRegister(
                                        {{"Cd", 1995, false}, {"Ef Gh", 1996, true}}))
                                 << QStringList{"Button3"} << QStringList{"Nacitane. Pocet osob: 2"}
                                 << QStringList{};
        QTest::newRow("Export") << empty << QStringList{"Button1", "Button5"}
                                << QStringList{added, "Exportovane. Pocet osob: 1"}
                                << QStringList{};
        QTest::newRow("Zmazat") << empty << QStringList{"Button1", "Button4"}
                                << QStringList{added, "Zoznam vymazany. Pocet osob v pamati: 1"}
                                << QStringList{};
        // The same text again is heard again, though nothing about it changed.
        QTest::newRow("Zmazat twice")
            << empty << QStringList{"Button4", "Button4"}
            << QStringList(2, QStringLiteral("Zoznam vymazany. Pocet osob v pamati: 0"))
            << QStringList{};
        // A failed command leaves it to its box and is not heard.
        QTest::newRow("Ulozit without zorv.txt")
            << QByteArray() << QStringList{"Button1", "Button2", "Button4"}
            << QStringList{added, "Zoznam vymazany. Pocet osob v pamati: 1"}
            << QStringList{"Subor nenajdeny"};
    }

    void commandHeard()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, heard);
        QFETCH(QStringList, errors);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!file.isNull()) {
            QFile zorv(folder.filePath(QStringLiteral("zorv.txt")));
            QVERIFY(zorv.open(QIODevice::WriteOnly));
            QCOMPARE(zorv.write(file), file.size());
        }

        QProcess child;
        QProcessEnvironment environment = desktop_->environment();
        // The X11 keymap library under Qt's X11 platform passes strndup a name that ends at its
        // length, not at a NUL; AddressSanitizer's strict string checks take that for an
        // overflow in the system's library.
        if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                   QStringLiteral(":strict_string_checks=0"));
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(folder.path());
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window")});
        QStringList boxes;
        const auto line = [&child, &boxes]() -> QString {
            QDeadlineTimer deadline(20000);
            for (;;) {
                while (!child.canReadLine() && !deadline.hasExpired() &&
                       child.state() != QProcess::NotRunning)
                    child.waitForReadyRead(100);
                const QString said = QString::fromUtf8(child.readLine()).trimmed();
                if (!said.startsWith(QStringLiteral("error ")))
                    return said;
                boxes << said.mid(6);
            }
        };
        const QString ready = line();
        QVERIFY2(ready != QStringLiteral("no accessibility"),
                 "accessibility did not turn on with the accessibility bus running");
        QVERIFY2(ready == QStringLiteral("ready"),
                 qPrintable(ready + QLatin1Char(' ') + child.readAllStandardError()));
        window_ = namesOf(child.processId());
        QVERIFY2(!window_.isEmpty(), "the window is not on the accessibility bus");
        announced_.clear();
        notified_.clear();

        for (const QString &button : clicks) {
            child.write(button.toUtf8() + '\n');
            const QString done = line();
            QVERIFY2(done == QStringLiteral("done"),
                     qPrintable(button + QLatin1String(": ") + done + QLatin1Char(' ') +
                                child.readAllStandardError()));
            // The next command cannot change the name before it is asked for.
            heardAllSoFar();
        }
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        window_.clear();

        QCOMPARE(boxes, errors);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(announced_, heard);
        QCOMPARE(notified_, QStringList{});
#else
        QCOMPARE(notified_, heard);
        QCOMPARE(announced_, QStringList{});
#endif
    }
};

int main(int argc, char *argv[])
{
    if (argc == 2 && std::string(argv[1]) == "--window")
        return runWindow(argc, argv);
    QCoreApplication app(argc, argv);
    SpokenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_spoken.moc"
