#include "errorbox.h"

#include "utf8.h"
#include "window/prikazy.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTextEdit>

namespace {

// A box that shows only the start of a long message has the whole behind "Show Details...",
// where it scrolls and can be copied. A run with no place to break would take Qt's wrap a time
// that grows with its square, so such a text breaks anywhere.
void showWhole(QMessageBox &box, const zorv::TextBoxu &text)
{
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (text.podrobnosti.empty())
        return;
    const QString whole = fromUtf8(text.podrobnosti);
    box.setDetailedText(whole);
    if (auto *details = box.findChild<QTextEdit *>()) {
        qsizetype run = 0;
        bool longRun = false;
        for (const QChar c : whole) {
            run = c.isSpace() ? 0 : run + 1;
            longRun = longRun || run > 200;
        }
        if (longRun)
            details->setWordWrapMode(QTextOption::WrapAnywhere);
    }
}

} // namespace

QString applicationTitle()
{
    return fromUtf8(zorv::nazovProgramu(QCoreApplication::applicationFilePath().toStdString()));
}

void showErrorBox(QWidget *parent, const QString &message)
{
    zorv::ohlasChybu(message.toStdString(), [parent](const zorv::TextBoxu &text) {
        QMessageBox box(QMessageBox::Critical, applicationTitle(), fromUtf8(text.zobrazeny),
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Ok);
        showWhole(box, text);
        return box.exec() == QMessageBox::Ok ? zorv::Odpoved::Pokracuj : zorv::Odpoved::Koniec;
    });
}

void showMessageBox(QWidget *parent, const QString &message)
{
    const zorv::TextBoxu text = zorv::boxSpravy(message.toStdString());
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), fromUtf8(text.zobrazeny),
                    QMessageBox::Ok, parent);
    showWhole(box, text);
    box.exec();
}

bool showQuestionBox(QWidget *parent, const QString &question)
{
    const zorv::TextBoxu text = zorv::boxOtazky(question.toStdString());
    QMessageBox box(QMessageBox::Question, applicationTitle(), fromUtf8(text.zobrazeny),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter must not write over someone else's file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Boxes::sprava(const std::string &text)
{
    showMessage(&parent_, fromUtf8(text));
}

bool Boxes::otazka(const std::string &text)
{
    return askQuestion(&parent_, fromUtf8(text));
}

void Boxes::chyba(const std::string &text)
{
    reportError(&parent_, fromUtf8(text));
}
