#pragma once

#include "errorbox.h"
#include "window/navrh.h"
#include "window/prikazy.h"
#include "zoznam.h"

#include <QWidget>

#include <string>
#include <string_view>

class QCloseEvent;

// The one window, built from its design (navrh.h). Each click runs what the design names for
// it through the commands, which read the controls and show results through the Okno
// functions below, the list area (zoznam.h) and the boxes; every failure reaches
// boxes.reportError.
class TForm1 : public QWidget, private zorv::Okno {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const zorv::Osoby &osoby() const { return prikazy_.osoby(); }
    using zorv::Okno::nastavDych;

    Boxes boxes{*this};

protected:
    // A close asked for while a command runs is carried out when it ends.
    void closeEvent(QCloseEvent *event) override;

private:
    std::string obsah(std::string_view name) override;
    bool zapnuty(std::string_view name) override;
    void vymazMeno() override;
    void zaneprazdnene(bool on) override;
    void oznam(const std::string &text) override;
    void zatvor() override;
    void odpovedaj() override;

    void nameChanged(const QString &text);
    void holdLongName(bool hold);
    void buildControls();
    void fitCaptions();
    void placeOnScreen();

    // The design's control `name` (navrh.h), which the window reads, fills or connects.
    template <class T> T *control(std::string_view name) const;
    // Before Qt 6.8, what is told to screen readers is shown to them alone (unit1.cpp).
    [[maybe_unused]] QWidget *announcer_ = nullptr;
    ListArea listArea_{*this, *this};
    zorv::Prikazy prikazy_{*this, listArea_, boxes};
    bool longName_ = false;   // the name field holds a name of megabytes
    bool shapedName_ = false; // the name field's text needs shaping
    int blinkTime_ = 0;       // the blink interval to go back to, while a long name stops it
};
