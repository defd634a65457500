// The floor of the start-up benchmark: the least Qt program that shows the same controls as
// zorv's window, built in code, with no form file, no icon and no register.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(732, 198, 539, 514);
    auto place = [&window](QWidget *w, int x, int y, int width, int height) {
        w->setParent(&window);
        w->setGeometry(x, y, width, height);
    };
    auto *memo = new QPlainTextEdit;
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(memo, 304, 8, 222, 424);
    place(new QLineEdit, 120, 33, 80, 21);
    place(new QLabel(QStringLiteral("Meno priezvisko")), 40, 40, 77, 14);
    place(new QPushButton(QStringLiteral("Pridaj")), 120, 392, 75, 25);
    auto *year = new QComboBox;
    year->setEditable(true);
    year->addItems({"1993", "1994", "1995", "1996", "1997"});
    year->setCurrentIndex(1);
    place(year, 120, 64, 100, 21);
    place(new QLabel(QStringLiteral("Rok narodenia")), 47, 71, 70, 14);
    auto *man = new QRadioButton(QStringLiteral("Muz"));
    man->setChecked(true);
    place(man, 120, 104, 37, 17);
    place(new QRadioButton(QStringLiteral("Zena")), 120, 130, 42, 17);
    place(new QLabel(QStringLiteral("Pohlavie")), 76, 104, 41, 14);
    place(new QCheckBox(QStringLiteral("Rodina")), 120, 168, 51, 17);
    place(new QCheckBox(QStringLiteral("Priatelia")), 121, 192, 56, 17);
    place(new QCheckBox(QStringLiteral("Skola")), 120, 216, 43, 17);
    place(new QLabel(QStringLiteral("Skupina")), 79, 171, 38, 14);
    place(new QPushButton(QStringLiteral("Ulozit")), 120, 424, 75, 25);
    place(new QPushButton(QStringLiteral("Nacitaj")), 121, 456, 75, 25);
    place(new QPushButton(QStringLiteral("Zmazat")), 304, 456, 75, 25);
    place(new QPushButton(QStringLiteral("Export")), 121, 488, 75, 25);
    window.show();
    return app.exec();
}
