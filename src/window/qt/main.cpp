#include "unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a terse line when it finds no display; say what to do instead.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const auto set = [](const char *name) {
        const char *v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true; // Windows and macOS have no display variables: there is always one.
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        // The command as typed: ./build/zorv from the source folder, zorv once installed.
        std::fprintf(stderr,
                     "zorv is a desktop program and needs a graphical display, but none was "
                     "found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Start it from a desktop session, or try it without one under a virtual "
                     "display:\n  xvfb-run -a %s\n",
                     argc > 0 && argv[0] ? argv[0] : "zorv");
        return 1;
    }
    QApplication app(argc, argv);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
