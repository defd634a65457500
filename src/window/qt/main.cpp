#include "unit1.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <langinfo.h>
#include <strings.h>
#endif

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

// Qt needs a UTF-8 character type. Where the environment names none (a minimal shell has no
// LANG at all) Qt switches to one itself, and says so in four lines on stderr at every start.
// Switching first, as Qt would, keeps the start quiet; the files are UTF-8 bytes either way.
void useUtf8CharacterType()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    std::setlocale(LC_ALL, "");
    const char *codeset = nl_langinfo(CODESET);
    if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0)
        return;
    // The same language in UTF-8 where it exists ("de_DE@euro" -> "de_DE.UTF-8"), else C.UTF-8.
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@"));
    std::string chosen;
    for (const std::string &candidate : {name + ".UTF-8", std::string("C.UTF-8")}) {
        if (std::setlocale(LC_CTYPE, candidate.c_str())) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.empty())
        return; // no UTF-8 locale at all: Qt's own fallback and its warning
    // Qt reads the environment again. LC_ALL would outrank LC_CTYPE there, so its value goes
    // to each of the other categories instead, which keeps what it meant for them.
    if (const char *all = std::getenv("LC_ALL"); all && *all) {
        const std::string value = all;
        for (const char *category :
             {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_ADDRESS",
              "LC_IDENTIFICATION", "LC_MEASUREMENT", "LC_NAME", "LC_PAPER", "LC_TELEPHONE"})
            setenv(category, value.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", chosen.c_str(), 1);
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
    useUtf8CharacterType();
    QApplication app(argc, argv);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
