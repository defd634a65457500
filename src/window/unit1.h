#pragma once

#include "errorbox.h"
#include "register/osoby.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}

// The one window. Its handlers read the controls, call one core function and show the
// result; every failure reaches the user through reportError.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    using Reporter = std::function<void(QWidget *parent, const QString &text)>;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const zorv::Osoby &osoby() const { return osoby_; }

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

    enum class Busy { No, Yes };

    void vypisOsobu(const zorv::Osoba &osoba);
    void vypisVsetky();
    zorv::Vstup vstup() const;
    // The handler boundary: no exception may travel into Qt's event loop. Long commands
    // show a wait cursor, taken down before any box appears.
    void run(const std::function<void()> &command, Busy busy);
    void fitCaptions();
    void placeOnScreen();

    std::unique_ptr<Ui::TForm1> ui;
    zorv::Osoby osoby_;
};
