#pragma once

// What a screen reader's user runs, for the Qt window's tests that need one: an X display, a
// session bus and the accessibility bus, each private to the test that starts them, so that
// tests running side by side share none of them.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class ScreenReaderDesktop {
public:
    ScreenReaderDesktop() = default;
    ScreenReaderDesktop(const ScreenReaderDesktop &) = delete;
    ScreenReaderDesktop &operator=(const ScreenReaderDesktop &) = delete;
    ~ScreenReaderDesktop();

    // Which of the programs is not installed, or empty when all are.
    static QString missing();
    // Empty when it runs, else why not.
    QString start();

    // For a child on this desktop: its display and buses, accessibility turned on, and the
    // xcb platform.
    QProcessEnvironment environment() const { return env_; }

private:
    QProcess &launch(QStringList command, const QProcessEnvironment &env);
    QString firstLine(QStringList command, const QProcessEnvironment &env);

    QTemporaryDir runtime_;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QProcessEnvironment env_;
};
