// The floor of the start-up benchmark: the least Qt program that shows the same controls as
// zorv's window, built in code from the window's design (navrh.h) at its designed places,
// with no form file, no icon, no register and no fitting to the font or the screen.

#include "window/navrh.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <string_view>

namespace {

namespace navrh = zorv::navrh;

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget *makeControl(const navrh::Ovladac &o)
{
    const QString text = fromUtf8(o.text);
    switch (o.druh) {
    case navrh::Druh::Zoznam: {
        // Empty, as the window's list area is once it has started.
        auto *memo = new QPlainTextEdit;
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return memo;
    }
    case navrh::Druh::Pole:
        return new QLineEdit(text);
    case navrh::Druh::Popis:
        return new QLabel(text);
    case navrh::Druh::Tlacidlo:
        return new QPushButton(text);
    case navrh::Druh::Rozbalovaci: {
        auto *year = new QComboBox;
        year->setEditable(true);
        for (const std::string_view rok : navrh::roky)
            year->addItem(fromUtf8(rok));
        year->setCurrentIndex(static_cast<int>(navrh::rok));
        return year;
    }
    case navrh::Druh::Prepinac: {
        auto *radio = new QRadioButton(text);
        radio->setChecked(o.zapnuty);
        return radio;
    }
    case navrh::Druh::Zaskrtavac:
        return new QCheckBox(text);
    }
    return new QWidget;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(fromUtf8(navrh::titulok));
    window.setGeometry(navrh::poloha.x, navrh::poloha.y, navrh::plocha.sirka, navrh::plocha.vyska);
    for (const navrh::Ovladac &o : navrh::ovladace) {
        QWidget *w = makeControl(o);
        w->setParent(&window);
        const navrh::Obdlznik &r = o.obdlznik;
        w->setGeometry(r.x, r.y, r.sirka, r.vyska);
    }
    window.show();
    return app.exec();
}
