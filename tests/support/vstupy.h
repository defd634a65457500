#pragma once

// Inputs a hostile but realistic user tries on both windows, and what each must come to. The
// Qt window's tests and the Win32 window's tests run these same rows, so the two programs
// cannot drift apart. Texts are UTF-8.

#include <string>
#include <vector>

namespace zorv::test::vstupy {

// A register file, loaded with "Nacitaj": every person is listed, each as the line given.
struct Nacitanie {
    const char *nazov;
    std::string subor;
    std::vector<std::string> riadky;
};

inline std::string zaznam(const std::string &meno, const char *zvysok)
{
    return meno + "\r\n" + zvysok;
}

inline const std::vector<Nacitanie> &nacitania()
{
    static const std::vector<Nacitanie> rows{
        // A NUL shows as one visible sign and cuts neither the line nor the list.
        {"NUL in a name",
         zaznam(std::string("Ab\0Cd", 5), "1992\r\nzena\r\nfalse\r\ntrue\r\nfalse\r\n") +
             zaznam("Next", "1993\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n"),
         {"Ab\u2400Cd 1992 zena priatelia", "Next 1993 muz"}},
        {"a name of NULs only",
         zaznam(std::string("\0\0", 2), "1994\r\nmuz\r\ntrue\r\nfalse\r\nfalse\r\n") +
             zaznam("Last", "1995\r\nzena\r\nfalse\r\nfalse\r\ntrue\r\n"),
         {"\u2400\u2400 1994 muz rodina", "Last 1995 zena skola"}},
        {"Arabic, Devanagari and an emoji sequence",
         zaznam("\u0645\u062d\u0645\u062f \u0628\u0646 \u0639\u0644\u064a",
                "1994\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n") +
             zaznam("\u0928\u092e\u0938\u094d\u0924\u0947",
                    "1995\r\nzena\r\nfalse\r\nfalse\r\nfalse\r\n") +
             zaznam("\U0001F468\u200D\U0001F469\u200D\U0001F467",
                    "1996\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n"),
         {"\u0645\u062d\u0645\u062f \u0628\u0646 \u0639\u0644\u064a 1994 muz",
          "\u0928\u092e\u0938\u094d\u0924\u0947 1995 zena",
          "\U0001F468\u200D\U0001F469\u200D\U0001F467 1996 muz"}},
    };
    return rows;
}

// Text pasted into the empty name field, then "Pridaj": the name the register keeps.
struct Vlozenie {
    const char *nazov;
    std::string vlozene;
    std::string meno;
};

inline const std::vector<Vlozenie> &vlozenia()
{
    static const std::vector<Vlozenie> rows{
        {"mixed breaks and a tab", "Ab\nCd\r\nEf\tGh\vIj", "Ab Cd Ef\tGh Ij"},
        {"CR", "a\rb", "a b"},
        {"LF", "a\nb", "a b"},
        {"CR LF", "a\r\nb", "a b"},
        {"VT", "a\vb", "a b"},
        {"FF", "a\fb", "a b"},
        {"U+0085",
         "a\xc2\x85"
         "b",
         "a b"},
        {"U+2028", "a\u2028b", "a b"},
        {"U+2029", "a\u2029b", "a b"},
        {"two lines and a last break", "a\r\n\r\nb\n", "a  b "},
        {"Arabic over two lines", "\u0645\u062d\u0645\u062f\n\u0639\u0644\u064a",
         "\u0645\u062d\u0645\u062f \u0639\u0644\u064a"},
    };
    return rows;
}

// Something that is not a regular file named zorv.txt and zorv.csv: "Ulozit", "Nacitaj" and
// "Export" each say "Access denied." and open nothing.
enum class Druh { Fifo, Socket, OdkazNaZariadenie };

struct Specialny {
    const char *nazov;
    Druh druh;
};

inline const std::vector<Specialny> &specialne()
{
    static const std::vector<Specialny> rows{
        {"FIFO", Druh::Fifo},
        {"socket", Druh::Socket},
        {"link to a device", Druh::OdkazNaZariadenie},
    };
    return rows;
}

inline const char *const odopreny = "Access denied";

// A year typed (pasted) into the year field, then "Pridaj": an error whose box must fit the
// screen, show the start of the message with "\u2026", and give the whole message.
struct DlhaChyba {
    const char *nazov;
    std::string rok;
};

inline std::string slova(std::size_t size)
{
    std::string out;
    while (out.size() < size)
        out += "slovo dlhsie ";
    out.resize(size);
    return out;
}

inline const std::vector<DlhaChyba> &dlheChyby()
{
    static const std::vector<DlhaChyba> rows{
        {"30,000 digits", std::string(30000, '9')},
        {"30,000 characters of words", slova(30000)},
    };
    return rows;
}

// A year typed key by key into the year field, then "Pridaj" and "Ulozit": listed and saved as
// typed, also where it begins one of the field's own years.
struct NapisanyRok {
    const char *nazov;
    std::string rok;
};

inline const std::vector<NapisanyRok> &napisaneRoky()
{
    static const std::vector<NapisanyRok> rows{
        {"1, which begins 1993", "1"},
        {"19", "19"},
        {"199", "199"},
        {"1993, an item itself", "1993"},
        {"2, which begins no item", "2"},
    };
    return rows;
}

// The line listed and the record saved for a man "Ab" of `rok` in no group.
inline std::string riadokRoka(const std::string &rok)
{
    return "Ab " + rok + " muz";
}
inline std::string zaznamRoka(const std::string &rok)
{
    return zaznam("Ab", (rok + "\r\nmuz\r\nfalse\r\nfalse\r\nfalse\r\n").c_str());
}

// Copies of the register a user keeps beside it, and names shaped like the program's temporary
// files that it did not make: Pridaj, Ulozit and Export leave every one as it was.
inline const std::vector<const char *> &suborySusedne()
{
    static const std::vector<const char *> names{
        ".zorv.txt.backup",
        ".zorv.txt.kopia1",
        ".zorv.csv.povodny",
        ".zorv.csv.stare2",
        ".zorv.txt.old",
        ".zorv.txt.123456",
        ".zorv.txt.AbC123",
        ".zorv.txt.0123abcd",
        ".zorv.txt.zorv-temporary-0123456789abcdef",
        ".zorv.csv.zorv-temporary-0123456789abcdef01234567"};
    return names;
}

// What each of those files holds: its own name, then bytes a careless copy would change.
inline std::string obsahSuseda(const std::string &name)
{
    return "kept by the user: " + name + std::string("\r\n\0\x1a", 4);
}

} // namespace zorv::test::vstupy
