#include "navrh.h"

#include <algorithm>

namespace zorv::navrh {

namespace {

// The Qt window ties a label to its field by name, the Win32 window by order: both hold only
// while each label that names a field comes just before it.
constexpr bool popisyPredPolami()
{
    for (std::size_t i = 0; i < ovladace.size(); ++i) {
        const Ovladac &o = ovladace[i];
        if (o.pomenuva.empty())
            continue;
        if (o.druh != Druh::Popis || i + 1 == ovladace.size() || ovladace[i + 1].meno != o.pomenuva)
            return false;
    }
    return true;
}
static_assert(popisyPredPolami());

// The numbers count the controls: each from 1 to their count, once.
constexpr bool cislaPoRade()
{
    std::array<bool, ovladace.size()> videne{};
    for (const Ovladac &o : ovladace) {
        const auto i = static_cast<std::size_t>(o.cislo - 1);
        if (o.cislo < 1 || i >= videne.size() || videne[i])
            return false;
        videne[i] = true;
    }
    return true;
}
static_assert(cislaPoRade());
static_assert(rok < roky.size());

// A click runs something on a button only, and each button runs its own handler: a button
// that ran nothing, or another's, would be a dead or a doubled command.
constexpr bool kazdeTlacidloObsluzene()
{
    for (const Ovladac &o : ovladace) {
        if ((o.druh == Druh::Tlacidlo) != (o.klik != Obsluha::Ziadna) || o.klik == vytvorenie)
            return false;
        for (const Ovladac &iny : ovladace) {
            if (&iny != &o && o.klik != Obsluha::Ziadna && iny.klik == o.klik)
                return false;
        }
    }
    return true;
}
static_assert(kazdeTlacidloObsluzene());

} // namespace

Obdlznik rozlozenie(const Obdlznik &navrhnuty, Rozmer potreba, Druh druh)
{
    Obdlznik r = navrhnuty;
    if (druh == Druh::Zoznam)
        return r;
    if (potreba.sirka > r.sirka) {
        switch (druh) {
        case Druh::Popis:
            r.x = navrhnuty.pravy() - potreba.sirka;
            r.sirka = potreba.sirka;
            break;
        case Druh::Tlacidlo:
        case Druh::Prepinac:
        case Druh::Zaskrtavac:
            r.sirka = potreba.sirka;
            break;
        case Druh::Zoznam:
        case Druh::Pole:
        case Druh::Rozbalovaci:
            break;
        }
    }
    r.vyska = std::max(r.vyska, potreba.vyska);
    return r;
}

Bod umiestnenie(Bod navrhnuta, Rozmer vonkajsi, const Obdlznik &pracovnaPlocha)
{
    const Obdlznik &a = pracovnaPlocha;
    return {std::max(std::min(navrhnuta.x, a.pravy() - vonkajsi.sirka), a.x),
            std::max(std::min(navrhnuta.y, a.spodny() - vonkajsi.vyska), a.y)};
}

} // namespace zorv::navrh
