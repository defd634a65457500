#include "errorbox.h"

#include "window/prikazy.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTextEdit>

namespace {

// The box shows the start of a long message (zorv::skratenaSprava); the whole is behind
// "Show Details...", where it scrolls and can be copied.
bool cutShort(const QString &message)
{
    return zorv::dlhaSprava(message.toStdString());
}

QString shortened(const QString &message)
{
    return QString::fromStdString(zorv::skratenaSprava(message.toStdString()));
}

// A long message goes behind the details button whole. A run with no place to break would
// take Qt's wrap a time that grows with its square, so such a text breaks anywhere.
void showWhole(QMessageBox &box, const QString &message)
{
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!cutShort(message))
        return;
    box.setDetailedText(message);
    if (auto *details = box.findChild<QTextEdit *>()) {
        qsizetype run = 0;
        bool longRun = false;
        for (const QChar c : message) {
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
    return QString::fromStdString(
        zorv::nazovProgramu(QCoreApplication::applicationFilePath().toStdString()));
}

void showErrorBox(QWidget *parent, const QString &message)
{
    zorv::ohlasChybu(message.toStdString(), [parent, &message](const std::string &text) {
        const QString shown = cutShort(message) ? QString::fromStdString(zorv::textChyby(
                                                      zorv::skratenaSprava(message.toStdString())))
                                                : QString::fromStdString(text);
        QMessageBox box(QMessageBox::Critical, applicationTitle(), shown,
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Ok);
        showWhole(box, message);
        return box.exec() == QMessageBox::Ok ? zorv::Odpoved::Pokracuj : zorv::Odpoved::Koniec;
    });
}

void showMessageBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), shortened(text), QMessageBox::Ok,
                    parent);
    showWhole(box, text);
    box.exec();
}

bool showQuestionBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter must not write over someone else's file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
