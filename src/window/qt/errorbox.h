#pragma once

#include <QString>

class QWidget;

// The program file's name without folder and extension; message boxes bear it.
QString applicationTitle();

// The one error report in a Qt error box with OK and Cancel (see zorv::ohlasChybu).
void showErrorBox(QWidget *parent, const QString &message);

// The plain message dialog: one text and an OK button.
void showMessageBox(QWidget *parent, const QString &text);

// A question with Yes and No, No the default; true for Yes.
bool showQuestionBox(QWidget *parent, const QString &text);
