#include "unit1.h"

#include "errorbox.h"
#include "files/export.h"
#include "files/registerfile.h"
#include "ui_unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QStringDecoder>
#include <QTextDocument>

#include <exception>
#include <limits>
#include <string>
#include <vector>

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    // Qt's default cuts a name at 32767 characters; the name field has no limit.
    ui->Edit1->setMaxLength(std::numeric_limits<int>::max());
    // The combo box's own line edit is what has focus; name it like its label too.
    ui->ComboBox1->lineEdit()->setAccessibleName(ui->Label2->text());
    // The PNG stands in where Qt's SVG support is not installed.
    QIcon icon(QStringLiteral(":/icons/zorv.svg"));
    icon.addFile(QStringLiteral(":/icons/zorv-256.png"));
    setWindowIcon(icon);
    fitCaptions();
    placeOnScreen();

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    ui->Memo1->clear();
}

void TForm1::Button1Click()
{
    run([this] { vypisOsobu(zorv::pridajOsobu(osoby_, vstup())); }, Busy::No);
}

void TForm1::Button2Click()
{
    bool missing = false;
    run([this,
         &missing] { missing = zorv::ulozRegister(osoby_.vsetky()) == zorv::SaveResult::Missing; },
        Busy::Yes);
    if (missing)
        showMessage(this, QStringLiteral("Subor nenajdeny"));
}

void TForm1::Button3Click()
{
    ui->Memo1->clear();
    run(
        [this] {
            osoby_.nahrad(zorv::nacitajRegister());
            vypisVsetky();
        },
        Busy::Yes);
}

void TForm1::Button4Click()
{
    ui->Memo1->clear();
}

void TForm1::Button5Click()
{
    run([this] { zorv::exportuj(osoby_.vsetky()); }, Busy::Yes);
}

void TForm1::vypisOsobu(const zorv::Osoba &osoba)
{
    ui->Memo1->appendPlainText(QString::fromStdString(zorv::riadok(osoba)));
    ui->Edit1->clear();
}

// All lines go in with one insertion: one per person would take minutes for a large list.
// The text is decoded straight into one preallocated string, without a UTF-8 copy of the
// whole list first: with a million persons every fresh page of memory counts.
void TForm1::vypisVsetky()
{
    const std::vector<zorv::Osoba> &osoby = osoby_.vsetky();
    if (osoby.empty())
        return;
    // A line is its name and at most 41 bytes more, and UTF-8 never decodes to more UTF-16
    // units than it has bytes. Room not written to is never touched, so costs nothing.
    constexpr qsizetype restOfLine = 48;
    qsizetype room = 0;
    for (const zorv::Osoba &osoba : osoby)
        room += static_cast<qsizetype>(osoba.meno.size()) + restOfLine;
    QString text(room, Qt::Uninitialized);
    // Decoding line by line gives what decoding the whole list at once would: every line
    // ends in ASCII, so no letter is left half decoded between lines.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QChar *end = text.data();
    std::string line;
    for (const zorv::Osoba &osoba : osoby) {
        line.clear();
        if (&osoba != &osoby.front())
            line += '\n';
        zorv::pridajRiadok(line, osoba);
        end = utf8.appendToBuffer(end, line);
    }
    text.truncate(end - text.constData());

    // The list is empty here (Load clears it first), so there is no history to keep; taking
    // no undo record of a million lines saves their time and memory.
    QTextDocument *doc = ui->Memo1->document();
    doc->setUndoRedoEnabled(false);
    ui->Memo1->appendPlainText(text);
    doc->setUndoRedoEnabled(true);
    ui->Edit1->clear();
}

zorv::Vstup TForm1::vstup() const
{
    return {ui->Edit1->text().toStdString(), ui->ComboBox1->currentText().toStdString(),
            ui->RadioButton1->isChecked(),   ui->CheckBox1->isChecked(),
            ui->CheckBox2->isChecked(),      ui->CheckBox3->isChecked()};
}

void TForm1::run(const std::function<void()> &command, Busy busy)
{
    QString error;
    bool failed = false;
    if (busy == Busy::Yes)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        command();
    } catch (const zorv::Error &e) {
        failed = true;
        const std::string &message = e.message();
        error = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    } catch (const std::exception &e) {
        failed = true;
        error = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        error = QStringLiteral("Unknown error");
    }
    if (busy == Busy::Yes)
        QApplication::restoreOverrideCursor();
    if (failed)
        reportError(this, error);
}

// The designed sizes assume a smaller font than most desktops use. A control whose
// caption would be clipped grows: labels to the left, so they still end at their field;
// everything else to the right and down.
void TForm1::fitCaptions()
{
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const bool isLabel = qobject_cast<QLabel *>(w) != nullptr;
        if (!isLabel && !qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLineEdit *>(w) &&
            !qobject_cast<QComboBox *>(w))
            continue;
        const QSize need = w->sizeHint();
        QRect r = w->geometry();
        if (need.width() > r.width()) {
            if (isLabel)
                r.setLeft(r.right() + 1 - need.width());
            else if (qobject_cast<QAbstractButton *>(w))
                r.setWidth(need.width());
        }
        if (need.height() > r.height())
            r.setHeight(need.height());
        w->setGeometry(r);
    }
}

// The designed place, unless the screen cannot show the whole window there.
void TForm1::placeOnScreen()
{
    const QPoint designed(732, 198);
    const QScreen *s = screen();
    if (!s) {
        move(designed);
        return;
    }
    const QRect avail = s->availableGeometry();
    // The frame is not known before the window is shown; allow for a usual title bar.
    const QSize outer = size() + QSize(8, 40);
    QPoint p = designed;
    if (p.x() + outer.width() > avail.right() + 1)
        p.setX(avail.right() + 1 - outer.width());
    if (p.y() + outer.height() > avail.bottom() + 1)
        p.setY(avail.bottom() + 1 - outer.height());
    p.setX(std::max(p.x(), avail.left()));
    p.setY(std::max(p.y(), avail.top()));
    move(p);
}
