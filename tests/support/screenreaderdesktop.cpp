/*
 * Brings up a private X server, a session bus and the accessibility bus launcher, in that order,
 * and builds up the environment a client needs to reach them. The first two report where they
 * listen on standard output, which is read back and put into env_ before the next step depends on
 * it. Each process is kept in processes_ from its launch, so the destructor also ends what a
 * start() that failed halfway had begun.
 */
#include "screenreaderdesktop.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace {

// The launcher lives outside PATH, so fixed places are tried in turn; the result is empty when
// neither holds an executable.
QString findLauncher()
{
    for (const char *const path :
         {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"}) {
        if (QFileInfo(QString::fromLatin1(path)).isExecutable())
            return QString::fromLatin1(path);
    }
    return {};
}

} // namespace

// Each process leads a group of its own, so that whatever it started ends with it.
ScreenReaderDesktop::~ScreenReaderDesktop()
{
    // Last started goes first, so the launcher ends before the bus and display it uses. The
    // negative id addresses the whole group. The state check matters: a process that has ended has
    // id 0, and kill with 0 would signal the tests' own group.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        if ((*it)->state() != QProcess::NotRunning)
            ::kill(-static_cast<pid_t>((*it)->processId()), SIGTERM);
        (*it)->waitForFinished(5000);
    }
}

QString ScreenReaderDesktop::missing()
{
    QStringList missing;
    for (const char *const program : {"Xvfb", "dbus-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing << QString::fromLatin1(program);
    }
    if (findLauncher().isEmpty())
        missing << QStringLiteral("at-spi-bus-launcher");
    // With Xvfb and dbus-daemon both absent the text is "Xvfb, dbus-daemon not installed".
    if (missing.isEmpty())
        return {};
    return missing.join(QLatin1String(", ")) + QStringLiteral(" not installed");
}

QString ScreenReaderDesktop::start()
{
    if (const QString why = missing(); !why.isEmpty())
        return why;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // The buses' sockets go in a folder of this run's, not in the user's home.
    if (!runtime_.isValid())
        return QStringLiteral("no temporary folder");
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // Xvfb writes the display number it picked to its -displayfd.
    const QString display =
        firstLine({xvfb, QStringLiteral("-displayfd"), QStringLiteral("1"),
                   QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                  env_);
    if (display.isEmpty())
        return QStringLiteral("Xvfb did not start");
    // Without --nofork the daemon could go on under another process id, out of reach of the
    // destructor.
    const QString bus = firstLine({dbus, QStringLiteral("--session"), QStringLiteral("--nofork"),
                                   QStringLiteral("--print-address=1")},
                                  env_);
    if (bus.isEmpty())
        return QStringLiteral("the session bus did not start");
    // Both must be set before the launcher starts, as launch() hands over a copy of the
    // environment. Xvfb printing 99 gives ":99".
    env_.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    auto &started = launch({findLauncher()}, env_);
    if (!started.waitForStarted(10000))
        return QStringLiteral("at-spi-bus-launcher did not start");
    // A screen reader sets the accessibility bus's status to enabled; Qt also takes this.
    env_.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return {};
}

// The command must hold at least the program's name. The returned reference stays good when
// processes_ grows, since the vector moves only the owning pointers.
QProcess &ScreenReaderDesktop::launch(QStringList command, const QProcessEnvironment &env)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setStandardErrorFile(QProcess::nullDevice());
    // The leader of a group of its own, and ended with this process should it die first.
    process->setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    const QString program = command.takeFirst();
    process->start(program, command);
    processes_.push_back(std::move(process));
    return *processes_.back();
}

QString ScreenReaderDesktop::firstLine(QStringList command, const QProcessEnvironment &env)
{
    QProcess &process = launch(std::move(command), env);
    QDeadlineTimer deadline(20000);
    // Waits in slices of 100 ms, up to 20 seconds in all, and stops early when the process ends.
    // With nothing printed the result is empty, which start() takes as failure; otherwise the
    // process runs on.
    while (!process.canReadLine() && !deadline.hasExpired() &&
           process.state() != QProcess::NotRunning)
        process.waitForReadyRead(100);
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}
