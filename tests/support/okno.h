#pragma once

// A window without a toolkit, for the commands' tests, the soak and the fuzz targets: it hands
// the commands what the test typed and keeps everything they showed. The list area's text is
// built as both windows build theirs, each line appended with pridajZobrazenyRiadok.

#include "window/prikazy.h"

#include <cstddef>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace zorv::test {

class StandInWindow : public Okno {
public:
    Vstup typed;
    // The list area: one line per person listed, separated by '\n'.
    std::string text;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<bool> busy;
    // What screen readers were told.
    std::vector<std::string> spoken;
    // The next listing runs out of memory, as a window's can.
    bool listingFails = false;
    // What was asked, and the answer every question gets.
    std::vector<std::string> questions;
    bool answer = true;
    // How often a command let the window answer the system, and what to do then.
    std::size_t answered = 0;
    std::function<void()> meanwhile;

    // Every chance to answer is taken, so that tests see each one.
    StandInWindow() { dychInterval = {}; }

    // The list area's lines; a line break inside a shown line would make two.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        if (text.empty())
            return out;
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find('\n', at);
            out.push_back(text.substr(at, end == std::string::npos ? end : end - at));
            if (end == std::string::npos)
                return out;
            at = end + 1;
        }
    }

    Vstup vstup() override { return typed; }
    void vypis(const Riadky &riadky) override
    {
        if (listingFails)
            throw std::bad_alloc();
        for (std::size_t i = 0; i < riadky.pocet(); ++i) {
            if (!text.empty())
                text += '\n';
            riadky.pridaj(text, i);
        }
    }
    void vymazZoznam() override { text.clear(); }
    void vymazMeno() override { typed.meno.clear(); }
    void zaneprazdnene(bool ano) override { busy.push_back(ano); }
    void oznam(const std::string &said) override { spoken.push_back(said); }
    void sprava(const std::string &message) override { messages.push_back(message); }
    bool otazka(const std::string &question) override
    {
        questions.push_back(question);
        return answer;
    }
    void chyba(const std::string &message) override { errors.push_back(message); }

protected:
    void odpovedaj() override
    {
        ++answered;
        if (meanwhile)
            meanwhile();
    }
};

} // namespace zorv::test
