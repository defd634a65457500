#pragma once

#include "errorbox.h"
#include "prikazy.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class TForm1;
}

// The one window. Its handlers call one command each; the commands read the controls and
// show results through the Okno functions below, and every failure reaches reportError.
class TForm1 : public QWidget, private zorv::Okno {
    Q_OBJECT

public:
    using Reporter = std::function<void(QWidget *parent, const QString &text)>;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const zorv::Osoby &osoby() const { return prikazy_.osoby(); }

    // Replaceable so tests can see what the user would be shown without a modal box.
    Reporter reportError = showErrorBox;
    Reporter showMessage = showMessageBox;

private:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    zorv::Vstup vstup() override;
    void vypis(std::span<const zorv::Osoba> osoby) override;
    void vymazZoznam() override;
    void vymazMeno() override;
    void zaneprazdnene(bool ano) override;
    void sprava(const std::string &text) override;
    void chyba(const std::string &message) override;

    void nameChanged(const QString &text);
    void holdLongName(bool hold);
    void listTyped(int position, int removed, int added);
    void shape(int at, const std::vector<std::pair<qsizetype, qsizetype>> &ranges);
    void fitCaptions();
    void placeOnScreen();

    std::unique_ptr<Ui::TForm1> ui;
    zorv::Prikazy prikazy_{*this};
    bool longName_ = false; // the name field holds a name of megabytes
    bool shapedName_ = false; // the name field's text needs shaping
    bool listing_ = false;    // lines are going into the list area
    int blinkTime_ = 0;     // the blink interval to go back to, while a long name stops it
};
