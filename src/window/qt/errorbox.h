#pragma once

#include "window/prikazy.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

// The program file's name without folder and extension; message boxes bear it.
QString applicationTitle();

// The one error report in a Qt error box with OK and Cancel (see zorv::ohlasChybu).
void showErrorBox(QWidget *parent, const QString &message);

// The plain message dialog: one text and an OK button.
void showMessageBox(QWidget *parent, const QString &text);

// A question with Yes and No, No the default; true for Yes.
bool showQuestionBox(QWidget *parent, const QString &text);

// The boxes the commands show over the window `parent` (zorv::Boxy). Each is replaceable, so
// tests can see what the user would be shown without a modal box.
class Boxes final : public zorv::Boxy {
public:
    using Reporter = std::function<void(QWidget *parent, const QString &text)>;

    explicit Boxes(QWidget &parent) : parent_(parent) {}

    Reporter reportError = showErrorBox;
    Reporter showMessage = showMessageBox;
    std::function<bool(QWidget *parent, const QString &text)> askQuestion = showQuestionBox;

    void sprava(const std::string &text) override;
    bool otazka(const std::string &text) override;
    void chyba(const std::string &text) override;

private:
    QWidget &parent_;
};
