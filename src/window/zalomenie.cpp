#include "zalomenie.h"

#include <algorithm>

namespace zorv {

namespace {

// Each step lays out a stretch (usek) of the line on its own and keeps the whole lines that
// start it but not its last, which the stretch's end may have cut short: a line's break
// depends only on the text from its start to the first place it may break past the width,
// and a run without such a place breaks anywhere at the width anyway. A short stretch keeps
// the search for a break place cheap; a run with no place to break needs no search, so its
// stretch is long. These are their lengths.
constexpr std::size_t dlzkaUseku = 256;
constexpr std::size_t dlzkaDlhehoUseku = 4096;

bool medzi(char16_t u, char16_t od, char16_t po)
{
    return u >= od && u <= po;
}

bool vysokaPolovica(char16_t u)
{
    return medzi(u, 0xD800, 0xDBFF);
}

bool nizkaPolovica(char16_t u)
{
    return medzi(u, 0xDC00, 0xDFFF);
}

// Combining marks of the common blocks, joiners and variation selectors.
bool znacka(char16_t u)
{
    if (u < 0x300)
        return false;
    return medzi(u, 0x300, 0x36F) || medzi(u, 0x483, 0x489) || medzi(u, 0x591, 0x5BD) ||
           u == 0x5BF || medzi(u, 0x5C1, 0x5C2) || medzi(u, 0x5C4, 0x5C5) || u == 0x5C7 ||
           medzi(u, 0x610, 0x61A) || medzi(u, 0x64B, 0x65F) || u == 0x670 ||
           medzi(u, 0x6D6, 0x6DC) || medzi(u, 0x6DF, 0x6E4) || medzi(u, 0x6E7, 0x6E8) ||
           medzi(u, 0x6EA, 0x6ED) || medzi(u, 0x900, 0x903) || medzi(u, 0x93A, 0x93C) ||
           medzi(u, 0x93E, 0x94F) || medzi(u, 0x951, 0x957) || medzi(u, 0x962, 0x963) ||
           medzi(u, 0x1AB0, 0x1AFF) || medzi(u, 0x1DC0, 0x1DFF) || medzi(u, 0x200C, 0x200D) ||
           medzi(u, 0x20D0, 0x20FF) || medzi(u, 0x3099, 0x309A) || medzi(u, 0xFE00, 0xFE0F) ||
           medzi(u, 0xFE20, 0xFE2F);
}

} // namespace

bool patriKPredoslemu(std::u16string_view text, std::size_t i)
{
    if (i == 0 || i >= text.size())
        return false;
    const char16_t u = text[i];
    const char16_t pred = text[i - 1];
    if (nizkaPolovica(u) && vysokaPolovica(pred))
        return true;
    if (pred == 0x200D || znacka(u))
        return true;
    if (vysokaPolovica(u) && i + 1 < text.size() && nizkaPolovica(text[i + 1])) {
        const char32_t c = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        // Skin tones, tags, the supplementary variation selectors.
        return (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
               (c >= 0xE0100 && c <= 0xE01EF);
    }
    return false;
}

std::vector<std::size_t> rezyRiadku(std::u16string_view riadok, Zalamovanie &miera,
                                    std::size_t najkratsi, const std::function<void()> &prestavka)
{
    najkratsi = std::clamp<std::size_t>(najkratsi, 1, dlzkaUseku);
    std::vector<std::size_t> rezy;
    if (riadok.size() <= dlhyRiadok)
        return rezy;
    // The first place to break found past `pozicia` serves every step up to it, and the stretch
    // searched before it had none: each unit is searched once.
    std::size_t zlom = 0;
    std::size_t hladaneDo = 0;
    std::size_t pozicia = 0;
    while (pozicia < riadok.size()) {
        const std::size_t siroke = std::min(riadok.size() - pozicia, dlzkaDlhehoUseku);
        if (zlom <= pozicia)
            zlom = 0;
        // Searched in stretches that grow from a short one, each from one unit before the
        // last (a break place depends on the letter before it): where there are places to
        // break, the next is near.
        for (std::size_t dlzka = najkratsiKus;
             siroke > dlzkaUseku && zlom == 0 && hladaneDo < pozicia + siroke; dlzka *= 2) {
            const std::size_t od = std::max(pozicia, hladaneDo > 0 ? hladaneDo - 1 : 0);
            const std::size_t po = std::min(pozicia + siroke, od + dlzka);
            const std::size_t z = miera.zlom(riadok.substr(od, po - od));
            zlom = z > 0 ? od + z : 0;
            hladaneDo = z > 0 ? zlom + 1 : po;
        }
        const bool kdekolvek = siroke > dlzkaUseku && (zlom == 0 || zlom >= pozicia + siroke);
        const std::u16string_view kus = riadok.substr(pozicia, kdekolvek ? siroke : dlzkaUseku);
        std::size_t berie = miera.celeRiadky(kus, kdekolvek);
        if (berie < najkratsi || berie > kus.size()) {
            // The end of the line, in one line or lines too short to make a piece.
            if (pozicia + kus.size() == riadok.size())
                break;
            // Without a width (an area never shown) or with lines too short to bound the
            // count of cuts, the piece is the stretch; the wrap then looks the same but for
            // its ends.
            berie = kus.size();
        }
        std::size_t rez = pozicia + berie;
        while (rez > pozicia + najkratsi && patriKPredoslemu(riadok, rez))
            --rez;
        if (patriKPredoslemu(riadok, rez)) {
            rez = pozicia + berie;
            while (rez < riadok.size() && patriKPredoslemu(riadok, rez))
                ++rez;
        }
        if (rez >= riadok.size())
            break;
        rezy.push_back(rez);
        pozicia = rez;
        if (prestavka)
            prestavka();
    }
    return rezy;
}

std::size_t najviacRezov(std::size_t jednotky, std::size_t najkratsi)
{
    return jednotky / std::clamp<std::size_t>(najkratsi, 1, dlzkaUseku) + 1;
}

} // namespace zorv
