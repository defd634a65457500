#pragma once

#include "errorbox.h"
#include "window/prikazy.h"

#include <QWidget>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The one window. Its handlers call one command each; the commands read the controls and
// show results through the Okno functions below, and every failure reaches reportError.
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
    void oznam(const std::string &text) override;
    void sprava(const std::string &text) override;
    bool otazka(const std::string &text) override;
    void chyba(const std::string &message) override;
    void odpovedaj() override;
    // Runs the command of a click, then the close that was asked for meanwhile.
    template <class Command> void spusti(Command command);

    void nameChanged(const QString &text);
    void holdLongName(bool hold);
    void listTyped(int position, int removed, int added);
    void appendInSlices(const QString &text);
    void shape(int at, const std::vector<std::pair<qsizetype, qsizetype>> &ranges);
    void buildControls();
    void fitCaptions();
    void placeOnScreen();

    // The controls the window reads, fills and connects, by the design's names.
    template <class T> T *control(std::string_view name) const;
    struct Controls {
        QPlainTextEdit *Memo1 = nullptr;
        QLineEdit *Edit1 = nullptr;
        QComboBox *ComboBox1 = nullptr;
        QRadioButton *RadioButton1 = nullptr;
        QCheckBox *CheckBox1 = nullptr;
        QCheckBox *CheckBox2 = nullptr;
        QCheckBox *CheckBox3 = nullptr;
        QPushButton *Button1 = nullptr;
        QPushButton *Button2 = nullptr;
        QPushButton *Button3 = nullptr;
        QPushButton *Button4 = nullptr;
        QPushButton *Button5 = nullptr;
    };
    Controls ui;
    // Before Qt 6.8, what is told to screen readers is shown to them alone (unit1.cpp).
    [[maybe_unused]] QWidget *oznam_ = nullptr;
    zorv::Prikazy prikazy_{*this};
    bool longName_ = false; // the name field holds a name of megabytes
    bool shapedName_ = false; // the name field's text needs shaping
    bool listing_ = false;    // lines are going into the list area
    bool closeLater_ = false; // the window was asked to close while a command ran
    int blinkTime_ = 0;     // the blink interval to go back to, while a long name stops it
};
