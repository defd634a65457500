/*
 * Shows modal boxes through QMessageBox; for an error, the user's answer decides whether the
 * process goes on.
 */
#include "errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdlib>

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

QString errorBoxText(const QString &message)
{
    QString text = message;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    text += QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                           "Press Cancel to kill the program.");
    return text;
}

void showErrorBox(QWidget *parent, const QString &message)
{
    // exec() runs its own event loop, so another handler can fail and come back here before the
    // first call returns; the flag outlives each call to catch that.
    static bool boxOpen = false;
    if (boxOpen)
        std::_Exit(0);
    boxOpen = true;
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    const int answer = box.exec();
    boxOpen = false;
    // Escape counts as Cancel here. _Exit runs no destructors or atexit handlers.
    if (answer != QMessageBox::Ok)
        std::_Exit(0);
}

void showMessageBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}
