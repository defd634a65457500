#pragma once

#include "errorbox.h"
#include "window/navrh.h"
#include "window/prikazy.h"

#include <QWidget>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QCloseEvent;

// The one window, built from its design (navrh.h). Each click runs what the design names for
// it through the commands, which read the controls and show results through the Okno
// functions below; every failure reaches reportError.
class TForm1 : public QWidget, private zorv::Okno {
    Q_OBJECT

public:
    using Reporter = std::function<void(QWidget *parent, const QString &text)>;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const zorv::Osoby &osoby() const { return prikazy_.osoby(); }
    using zorv::Okno::nastavDych;

    // Replaceable so tests can see what the user would be shown without a modal box.
    Reporter reportError = showErrorBox;
    Reporter showMessage = showMessageBox;
    std::function<bool(QWidget *parent, const QString &text)> askQuestion = showQuestionBox;

protected:
    // A close asked for while a command runs is carried out when it ends.
    void closeEvent(QCloseEvent *event) override;

private:
    zorv::Vstup vstup() override;
    void vypis(const zorv::Riadky &lines) override;
    void vymazZoznam() override;
    void vymazMeno() override;
    void zaneprazdnene(bool on) override;
    void oznam(const std::string &text) override;
    void sprava(const std::string &text) override;
    bool otazka(const std::string &text) override;
    void chyba(const std::string &message) override;
    void odpovedaj() override;
    // Runs what a click runs, then the close that was asked for meanwhile.
    void run(zorv::navrh::Obsluha handler);

    void nameChanged(const QString &text);
    void holdLongName(bool hold);
    void listTyped(int position, int removed, int added);
    void appendInSlices(const QString &text);
    void shape(int at, const std::vector<std::pair<qsizetype, qsizetype>> &ranges);
    void buildControls();
    void fitCaptions();
    void placeOnScreen();

    // The design's control `name` (navrh.h), which the window reads, fills or connects.
    template <class T> T *control(std::string_view name) const;
    // Before Qt 6.8, what is told to screen readers is shown to them alone (unit1.cpp).
    [[maybe_unused]] QWidget *announcer_ = nullptr;
    zorv::Prikazy prikazy_{*this};
    bool longName_ = false;   // the name field holds a name of megabytes
    bool shapedName_ = false; // the name field's text needs shaping
    bool listing_ = false;    // lines are going into the list area
    bool closeLater_ = false; // the window was asked to close while a command ran
    int blinkTime_ = 0;       // the blink interval to go back to, while a long name stops it
};
