#pragma once

#include <QString>

class QWidget;

// The program file's name without folder and extension; message boxes bear it.
QString applicationTitle();

// The error box's text: the message with a full stop appended unless it is empty or
// already ends with one, then the two lines that explain the buttons.
QString errorBoxText(const QString &message);

// Modal error box with OK and Cancel. OK carries on; any other answer ends the process
// at once with exit code 0. An error raised while the box is open ends it without a box.
void showErrorBox(QWidget *parent, const QString &message);

// The plain message dialog: one text and an OK button.
void showMessageBox(QWidget *parent, const QString &text);
