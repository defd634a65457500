#pragma once

// A window without a toolkit, for the commands' tests, the soak and the fuzz targets: it hands
// the commands what the test typed, by the design's control names, and keeps everything they
// showed. The list area's text is built as both windows build theirs, each line appended with
// pripojZobrazenyRiadok.

#include "window/prikazy.h"

#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace zorv::test {

class StandInWindow : public Okno, public Zoznam, public Boxy {
public:
    // What each field and drop-down holds, and each radio button and check box, by the
    // design's names; a control not set is empty or unchecked.
    std::map<std::string, std::string, std::less<>> fields;
    std::map<std::string, bool, std::less<>> checked;
    // The list area: one line per person listed, separated by '\n'.
    std::string text;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<bool> busy;
    // What screen readers were told.
    std::vector<std::string> spoken;
    // The next listing runs out of memory, as a window's can, after this many lines went in.
    bool listingFails = false;
    std::size_t listedBeforeFailing = 0;
    // What was asked, and the answer every question gets.
    std::vector<std::string> questions;
    bool answer = true;
    // How often a command let the window answer the system, and what to do then.
    std::size_t answered = 0;
    std::function<void()> meanwhile;

    // Every chance to answer is taken, so that tests see each one.
    StandInWindow() { dychInterval = {}; }

    // The entry controls set as the user would set them for `vstup`.
    void type(const Vstup &vstup)
    {
        fields["Edit1"] = vstup.meno;
        fields["ComboBox1"] = vstup.rok;
        checked["RadioButton1"] = vstup.muz;
        checked["RadioButton2"] = !vstup.muz;
        checked["CheckBox1"] = vstup.rodina;
        checked["CheckBox2"] = vstup.kamarat;
        checked["CheckBox3"] = vstup.skola;
    }
    // The name field.
    std::string &name() { return fields["Edit1"]; }
    std::string name() const
    {
        const auto it = fields.find("Edit1");
        return it == fields.end() ? std::string() : it->second;
    }

    // The list area's lines; a line break inside a shown line would make two.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        if (text.empty())
            return out;
        for (std::size_t from = 0;;) {
            const std::size_t end = text.find('\n', from);
            out.push_back(text.substr(from, end == std::string::npos ? end : end - from));
            if (end == std::string::npos)
                return out;
            from = end + 1;
        }
    }

    std::string obsah(std::string_view control) override
    {
        const auto it = fields.find(control);
        return it == fields.end() ? std::string() : it->second;
    }
    bool zapnuty(std::string_view control) override
    {
        const auto it = checked.find(control);
        return it != checked.end() && it->second;
    }
    void vymazMeno() override { fields.erase("Edit1"); }
    std::size_t koniecZoznamu() override { return text.size(); }
    void pripis(const Riadky &riadky) override
    {
        for (std::size_t i = 0; i < riadky.pocet(); ++i) {
            if (listingFails && i == listedBeforeFailing)
                throw std::bad_alloc();
            if (!text.empty())
                text += '\n';
            riadky.pripoj(text, i);
        }
    }
    void vratZoznam(std::size_t end) override { text.resize(end); }
    void vymazZoznam() override { text.clear(); }
    void zaneprazdnene(bool ano) override { busy.push_back(ano); }
    void oznam(const std::string &said) override { spoken.push_back(said); }
    void sprava(const std::string &message) override { messages.push_back(message); }
    bool otazka(const std::string &question) override
    {
        questions.push_back(question);
        return answer;
    }
    void chyba(const std::string &message) override { errors.push_back(message); }
    void zatvor() override { ++closed; }
    // How often a close held while a command ran was made.
    std::size_t closed = 0;

protected:
    void odpovedaj() override
    {
        ++answered;
        if (meanwhile)
            meanwhile();
    }
};

} // namespace zorv::test
