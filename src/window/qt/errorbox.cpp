#include "errorbox.h"

#include "prikazy.h"

#include <QCoreApplication>
#include <QMessageBox>

QString applicationTitle()
{
    return QString::fromStdString(
        zorv::nazovProgramu(QCoreApplication::applicationFilePath().toStdString()));
}

void showErrorBox(QWidget *parent, const QString &message)
{
    zorv::ohlasChybu(message.toStdString(), [parent](const std::string &text) {
        QMessageBox box(QMessageBox::Critical, applicationTitle(), QString::fromStdString(text),
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok ? zorv::Odpoved::Pokracuj : zorv::Odpoved::Koniec;
    });
}

void showMessageBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}
