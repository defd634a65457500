// Load when memory runs out: under address-space limits from just above what the window
// already uses to plenty, a child process with the real window loads a large register. Each
// Load either lists every person or says "Out of memory" with the register and its list as
// they were; the child never crashes, and goes on working once memory is back. Millions of
// one-letter persons make Qt grow its arrays of paragraphs past hundreds of megabytes at once,
// which it does not check; their limits are close enough that no crashing gap hides between
// two rows. Each row runs again with accessibility on, as with a screen reader: on a display
// of its own with a session bus and the accessibility bus, as a screen reader's user has.

#include "support/formats.h"
#include "support/screenreaderdesktop.h"
#include "window/qt/unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::size_t addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').front().toULongLong() * 1024;
    }
    return 0;
}

void setLimit(rlim_t soft)
{
    rlimit r{};
    ::getrlimit(RLIMIT_AS, &r);
    r.rlim_cur = soft;
    ::setrlimit(RLIMIT_AS, &r);
}

// Qt paints large areas on threads of a pool and waits for them for ever when one cannot be
// started, as under a limit; the window paints during Load. Qt 6.4 uses its global pool; from
// Qt 6.6 on it has a pool of its own for painting, reached by a private call that is looked up
// here so that the test builds against either. Each pool starts its threads only as a fill
// finds none idle, so how many exist depends on timing. The window is shown and painted, and
// every thread of both pools started and kept, before any limit.
QThreadPool *paintingPool()
{
    using Pool = QThreadPool *(*)();
    for (const char *const name : {"_ZN18QThreadPoolPrivate13qtGuiInstanceEv",
                                   "_ZN22QGuiApplicationPrivate15qtGuiThreadPoolEv"}) {
        if (const auto pool = reinterpret_cast<Pool>(::dlsym(RTLD_DEFAULT, name)))
            return pool();
    }
    return nullptr;
}

void allThreadsKept(QThreadPool &pool)
{
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    QSemaphore started;
    QSemaphore go;
    QSemaphore done;
    // Each task waits until all have started, so none is idle to take the next.
    for (int i = 0; i < threads; ++i) {
        pool.start([&started, &go, &done] {
            started.release();
            go.acquire();
            done.release();
        });
    }
    started.acquire(threads);
    go.release(threads);
    // Not waitForDone(), which ends the threads.
    done.acquire(threads);
}

void paintedWithThreadsKept(TForm1 &form)
{
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    QCoreApplication::processEvents();
    allThreadsKept(*QThreadPool::globalInstance());
    if (QThreadPool *const painting = paintingPool())
        allThreadsKept(*painting);
}

void add(TForm1 &form, const QString &name)
{
    form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(name);
    form.findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();
}

// What a screen reader is sent, looked at as one would: the text inserted and removed.
qsizetype readerSaw = 0;
qsizetype interfaces = 0;
void screenReader(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    if (iface == nullptr)
        return;
    ++interfaces;
    (void)iface->text(QAccessible::Name);
    if (event->type() == QAccessible::TextInserted)
        readerSaw += static_cast<QAccessibleTextInsertEvent *>(event)->textInserted().size();
    else if (event->type() == QAccessible::TextRemoved)
        readerSaw += static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved().size();
}

// The child: exit code 0 and "loaded" or "refused" on stdout, anything else is a fault.
int loadUnderLimit(int argc, char *argv[])
{
    const std::size_t over = std::stoull(argv[2]) << 20;
    const std::size_t persons = std::stoull(argv[3]);
    const bool accessible = std::string(argv[4]) == "accessible";
    QApplication app(argc, argv);
    if (accessible) {
        // Every accessibility event reaches the handler and makes the widget's interface, as
        // for a screen reader. Qt sends none unless the platform's bridge is active.
        // The bridge turns on once it has reached the accessibility bus, which takes a few
        // round trips.
        QDeadlineTimer deadline(20000);
        while (!QAccessible::isActive() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        if (!QAccessible::isActive()) {
            std::printf("no accessibility\n");
            return 0;
        }
        QAccessible::installUpdateHandler(screenReader);
    }
    TForm1 form;
    QString error;
    form.boxes.reportError = [&error](QWidget *, const QString &text) { error = text; };
    paintedWithThreadsKept(form);
    auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    auto *load = form.findChild<QAbstractButton *>(QStringLiteral("Button3"));
    add(form, QStringLiteral("Ab"));
    add(form, QStringLiteral("Cd"));

    setLimit(addressSpace() + over);
    load->click();
    // Painting needs memory too: Qt 6.4 splits a large fill over threads of a pool and waits
    // for them, for ever if one cannot be started. The window paints once memory is back.
    setLimit(RLIM_INFINITY);
    QCoreApplication::processEvents();

    const bool loaded = error.isEmpty();
    if (loaded && (form.osoby().pocet() != persons ||
                   memo->document()->blockCount() < static_cast<int>(persons)))
        return 3;
    if (!loaded && (error != QStringLiteral("Out of memory") || form.osoby().pocet() != 2 ||
                    form.osoby().osoba(2).meno != "Cd" || !memo->toPlainText().isEmpty())) {
        std::fprintf(stderr, "after a failed Load: %.200s\n", qPrintable(error));
        return 4;
    }
    // Memory back, the program works as before: what was refused now loads, and what was
    // loaded can be cleared from the list (a screen reader is told all of it) and added to.
    error.clear();
    if (loaded) {
        form.findChild<QAbstractButton *>(QStringLiteral("Button4"))->click();
        add(form, QStringLiteral("Ef"));
        QCoreApplication::processEvents();
        if (!error.isEmpty() || form.osoby().pocet() != persons + 1 ||
            memo->toPlainText() != QStringLiteral("Ef 1994 muz"))
            return 5;
    } else {
        add(form, QStringLiteral("Ef"));
        // Millions of persons take seconds to list; that they can is shown by the rows that load.
        if (persons <= 300000)
            load->click();
        QCoreApplication::processEvents();
        if (!error.isEmpty() || form.osoby().pocet() != (persons <= 300000 ? persons : 3))
            return 5;
    }
    if (readerSaw + interfaces == 0 && accessible)
        return 7;
    std::printf(loaded ? "loaded\n" : "refused\n");
    return 0;
}

// AddressSanitizer maps terabytes of shadow memory up front, so no address-space limit can
// leave it room to run; its run skips these cases.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

// Where each thread of a process that hangs is, if gdb is at hand.
QString threadStacks(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return QStringLiteral("(no gdb to show where it stands)");
    QProcess process;
    process.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                        QStringLiteral("-ex"), QStringLiteral("thread apply all bt 30")});
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

class MemoryTest : public QObject {
    Q_OBJECT

private slots:
    void loadUnderALimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("persons");
        std::vector<zorv::Osoba> many;
        for (int i = 0; i < 300000; ++i)
            many.push_back({"Nov\xc3\xa1k J\xc3\xa1n " + std::to_string(i), 1990, i % 2 == 0});
        const QByteArray manyBytes = QByteArray::fromStdString(zorv::formatRegister(many));
        const QByteArray longBytes = QByteArray::fromStdString(
            zorv::formatRegister({{std::string(8'000'000, 'x'), 1994, true}, {"Ab", 1995, false}}));
        // Past 2^21 paragraphs, so Qt's two arrays of them grow from 128 to 256 MB each while
        // the last parts go in.
        constexpr int shortPersons = 2'200'000;
        const QByteArray shortBytes = QByteArray("a\n1\n\n\n\n\n").repeated(shortPersons);
        // ctest runs the two kinds of rows as two tests, side by side.
        const QByteArray only = qgetenv("ZORV_MEMORY_ROWS");
        for (const char *const mode : {"plain", "accessible"}) {
            if (!only.isEmpty() && only != mode)
                continue;
            for (const int mb : {0, 4, 16, 48, 96, 160, 320, 1024}) {
                QTest::addRow("300,000 persons, %d MB over, %s", mb, mode) << manyBytes << 300000;
                QTest::addRow("one 8 MB name, %d MB over, %s", mb, mode) << longBytes << 2;
            }
            for (int mb = 448; mb <= 1216; mb += 32)
                QTest::addRow("2.2 M one-letter persons, %d MB over, %s", mb, mode)
                    << shortBytes << shortPersons;
        }
    }

    void loadUnderALimit()
    {
        if (underAddressSanitizer)
            QSKIP("an address-space limit leaves AddressSanitizer no room for its shadow memory");
        QFETCH(QByteArray, bytes);
        QFETCH(int, persons);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        const QString over = row.section(QLatin1Char(' '), -4, -4);
        const QString mode = row.section(QLatin1Char(' '), -1);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("zorv.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        QProcess child;
        child.setWorkingDirectory(folder.path());
        if (mode == QStringLiteral("accessible")) {
            if (!desktop_) {
                desktop_ = std::make_unique<ScreenReaderDesktop>();
                desktopMissing_ = desktop_->start();
            }
            if (!desktopMissing_.isEmpty())
                QSKIP(qPrintable(desktopMissing_));
            child.setProcessEnvironment(desktop_->environment());
        }
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--load-under"), over, QString::number(persons), mode});
        // Well inside QTest's own limit for a row, so that a child that hangs is named.
        if (!child.waitForFinished(200000)) {
            const QString stacks = threadStacks(child.processId());
            child.kill();
            child.waitForFinished(10000);
            QFAIL(qPrintable(QStringLiteral("the child did not end in 200 s\n") + stacks));
        }
        const QByteArray said = child.readAllStandardOutput().trimmed();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("crashed: ") + child.readAllStandardError()));
        QVERIFY2(child.exitCode() == 0, qPrintable(QString::number(child.exitCode()) + QLatin1Char(' ') +
                                                   child.readAllStandardError()));
        QVERIFY2(said != "no accessibility",
                 "accessibility did not turn on with the accessibility bus running");
        QVERIFY(said == "loaded" || said == "refused");
        outcomes << said;
    }

    // The limits reach both ends: some Loads are refused and some list everything.
    void cleanupTestCase()
    {
        if (underAddressSanitizer)
            return;
        QVERIFY(outcomes.contains("loaded"));
        QVERIFY(outcomes.contains("refused"));
    }

private:
    QByteArrayList outcomes;
    std::unique_ptr<ScreenReaderDesktop> desktop_;
    QString desktopMissing_;
};

int main(int argc, char *argv[])
{
    if (argc == 5 && std::string(argv[1]) == "--load-under")
        return loadUnderLimit(argc, argv);
    QApplication app(argc, argv);
    MemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memory.moc"
