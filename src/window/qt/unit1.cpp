#include "unit1.h"

#include "errorbox.h"
#include "utf8.h"
#include "window/navrh.h"
#include "zoznam.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Enter and keypad Enter press the focused button, as Space does and as native buttons do.
// Qt's push buttons take Enter only as a dialog's default, and the window has none, so Enter
// in a field still does nothing.
class EnterPresses final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                static_cast<QAbstractButton *>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement. What a command tells screen readers goes instead into an
// empty widget of no size that screen readers take for a notification: each time it is shown
// again with a new name, the reader speaks that name, as it speaks a desktop notification.
constexpr const char *announcerName = "Oznam";

class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Notification) {}
};

QAccessibleInterface *announcerFactory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (w && w->objectName() == QLatin1String(announcerName) && w->parentWidget() &&
        w->parentWidget()->inherits("TForm1"))
        return new AnnouncerAccessible(w);
    return nullptr;
}
#endif

// What a control needs so that nothing of its caption or text is cut: the text at the
// font's size and the style's margins around it. A push button's sizeHint() is more than
// that: it has the style's minimum width (80 pixels in Fusion) in it.
QSize captionNeeds(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        // Without the caption in the option the style adds its margins but no minimum.
        const QSize text = fm.size(Qt::TextShowMnemonic, button->text());
        return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
    }
    // The text of a field scrolls sideways; only its height has to fit inside the frame.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return {0, fm.height() + 2 * combo->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth,
                                                                 nullptr, combo)};
    if (qobject_cast<QLineEdit *>(w))
        return {0, fm.height() +
                       2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w)};
    // Labels, check boxes and radio buttons: their hint is their content and no minimum.
    return w->sizeHint();
}

QRect qRect(const zorv::navrh::Obdlznik &r)
{
    return {r.x, r.y, r.sirka, r.vyska};
}

// A control of the design as the Qt window makes its kind, at its designed rectangle.
QWidget *makeControl(const zorv::navrh::Ovladac &o, QWidget *form)
{
    using zorv::navrh::Druh;
    const QString text = fromUtf8(o.text);
    QWidget *w = nullptr;
    switch (o.druh) {
    case Druh::Zoznam: {
        auto *memo = new QPlainTextEdit(form);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setTabChangesFocus(true);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setPlainText(text);
        w = memo;
        break;
    }
    case Druh::Pole: {
        auto *edit = new QLineEdit(form);
        if (!text.isEmpty())
            edit->setText(text);
        w = edit;
        break;
    }
    case Druh::Popis:
        w = new QLabel(text, form);
        break;
    case Druh::Tlacidlo:
        w = new QPushButton(text, form);
        break;
    case Druh::Rozbalovaci: {
        // Typing a year picks nothing and adds no item.
        auto *combo = new QComboBox(form);
        for (const std::string_view year : zorv::navrh::roky)
            combo->addItem(fromUtf8(year));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The year is what was typed: the editable box's own completer would fill "1" out to
        // "1993" inline, and Add would read that.
        combo->setCompleter(nullptr);
        combo->setCurrentIndex(static_cast<int>(zorv::navrh::rok));
        w = combo;
        break;
    }
    case Druh::Prepinac: {
        auto *radio = new QRadioButton(text, form);
        if (o.zapnuty)
            radio->setChecked(true);
        w = radio;
        break;
    }
    case Druh::Zaskrtavac:
        w = new QCheckBox(text, form);
        break;
    }
    w->setObjectName(fromUtf8(o.meno));
    w->setGeometry(qRect(o.obdlznik));
    if (!o.pristupneMeno.empty())
        w->setAccessibleName(fromUtf8(o.pristupneMeno));
    if (const std::string_view group = zorv::navrh::skupina(o.meno); !group.empty())
        w->setAccessibleDescription(fromUtf8(group));
    return w;
}

} // namespace

// The design's control `name`; the design and this window are built together, so it is there.
template <class T> T *TForm1::control(std::string_view name) const
{
    auto *w = findChild<T *>(fromUtf8(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(w);
    return w;
}

// The window and its controls as designed (navrh.h).
void TForm1::buildControls()
{
    namespace navrh = zorv::navrh;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TForm1"));
    resize(navrh::plocha.sirka, navrh::plocha.vyska);
    setWindowTitle(fromUtf8(navrh::titulok));
    // Made in the order they were placed on the form, the order screen readers list them in.
    std::array<const navrh::Ovladac *, navrh::ovladace.size()> placed{};
    std::transform(navrh::ovladace.begin(), navrh::ovladace.end(), placed.begin(),
                   [](const navrh::Ovladac &o) { return &o; });
    std::sort(placed.begin(), placed.end(),
              [](const navrh::Ovladac *a, const navrh::Ovladac *b) { return a->cislo < b->cislo; });
    for (const navrh::Ovladac *o : placed)
        makeControl(*o, this);
    QWidget *previous = nullptr;
    for (const navrh::Ovladac &o : navrh::ovladace) {
        if (!o.zastavka)
            continue;
        QWidget *w = control<QWidget>(o.meno);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    for (const navrh::Ovladac &o : navrh::ovladace) {
        if (o.pomenuva.empty())
            continue;
        auto *label = control<QLabel>(o.meno);
        QWidget *field = control<QWidget>(o.pomenuva);
        label->setBuddy(field);
        // Qt on Unix names a combo box by its value: the combo box, and its own line edit,
        // which is what has focus, are named like their label too.
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            combo->setAccessibleName(label->text());
            combo->lineEdit()->setAccessibleName(label->text());
        }
    }
}

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    // The icons are compiled into the static window library, whose resources the linker
    // drops unless something refers to them.
    Q_INIT_RESOURCE(resources);
    buildControls();
    // Qt's default cuts a name at 32767 characters; the name field has no limit.
    control<QLineEdit>("Edit1")->setMaxLength(std::numeric_limits<int>::max());
    // A name of megabytes is laid out whole in the field and in pieces in the list. Shaping
    // Latin text, for ligatures and the like, triples that time. Text that needs shaping
    // (needsShaping) gets it: the field as a whole, the list line by line.
    for (const std::string_view name : {"Edit1", "Memo1"}) {
        QWidget *names = control<QWidget>(name);
        QFont font = names->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        names->setFont(font);
    }
    // The PNG stands in where Qt's SVG support is not installed.
    QIcon icon(QStringLiteral(":/icons/zorv.svg"));
    icon.addFile(QStringLiteral(":/icons/zorv-256.png"));
    setWindowIcon(icon);
    fitCaptions();
    placeOnScreen();

    // Each button runs what the design names for its click.
    for (const zorv::navrh::Ovladac &o : zorv::navrh::ovladace) {
        if (o.klik != zorv::navrh::Obsluha::Ziadna)
            connect(control<QAbstractButton>(o.meno), &QAbstractButton::clicked, this,
                    [this, handler = o.klik] { prikazy_.obsluz(handler); });
    }
    auto *enterPresses = new EnterPresses(this);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->installEventFilter(enterPresses);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    static const bool factory = (QAccessible::installFactory(announcerFactory), true);
    Q_UNUSED(factory);
    announcer_ = new QWidget(this);
    announcer_->setObjectName(QLatin1String(announcerName));
    announcer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer_->setGeometry(0, 0, 0, 0);
    announcer_->hide();
#endif
    connect(control<QLineEdit>("Edit1"), &QLineEdit::textChanged, this, &TForm1::nameChanged);
    connect(control<QPlainTextEdit>("Memo1")->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                listArea_.changed(position, removed, added);
            });

    prikazy_.obsluz(zorv::navrh::vytvorenie);
}

TForm1::~TForm1()
{
    if (longName_)
        holdLongName(false);
}

// What the user did before asking to close goes first, as it would have; what it ran may
// itself have closed the window meanwhile.
void TForm1::zatvor()
{
    QCoreApplication::processEvents();
    if (isVisible())
        close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!prikazy_.mozeZavriet()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

std::string TForm1::obsah(std::string_view name)
{
    QWidget *w = control<QWidget>(name);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText().toStdString();
    return qobject_cast<QLineEdit *>(w)->text().toStdString();
}

bool TForm1::zapnuty(std::string_view name)
{
    return control<QAbstractButton>(name)->isChecked();
}

// While the name field holds a name of megabytes:
// - Each blink of the cursor paints the field's whole text again, which keeps a core busy
//   while nothing happens. The cursor stays on instead, as for users who turned blinking off.
// - Each keystroke lays the whole text out again in arrays of some 30 bytes a letter. Above
//   the allocator's threshold each is mapped anew and the kernel zeroes its pages every time,
//   most of what a keystroke costs; freed memory is kept for the next one instead.
// Once the name is short again, both go back and the kept memory is given back.
void TForm1::nameChanged(const QString &text)
{
    const bool isLong = static_cast<std::size_t>(text.size()) > zorv::dlheMeno;
    if (isLong != longName_)
        holdLongName(isLong);
    const bool shaped = needsShaping(text);
    if (shaped != shapedName_) {
        shapedName_ = shaped;
        QFont font = control<QLineEdit>("Edit1")->font();
        font.setStyleStrategy(shaped ? QFont::PreferDefault : QFont::PreferNoShaping);
        control<QLineEdit>("Edit1")->setFont(font);
    }
}

void TForm1::holdLongName(bool hold)
{
    longName_ = hold;
    QStyleHints *hints = QGuiApplication::styleHints();
    if (hold) {
        blinkTime_ = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else {
        hints->setCursorFlashTime(blinkTime_);
    }
#ifdef __GLIBC__
    // glibc's defaults are 128 KiB for both.
    const int threshold = hold ? 1 << 30 : 128 << 10;
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
    if (!hold)
        malloc_trim(0);
#endif
}

void TForm1::vymazMeno()
{
    // Qt's clear takes an undo record for every character removed: seconds for a name of
    // megabytes. Such a name goes without one.
    if (static_cast<std::size_t>(control<QLineEdit>("Edit1")->text().size()) > zorv::dlheMeno)
        control<QLineEdit>("Edit1")->setText(QString());
    else
        control<QLineEdit>("Edit1")->clear();
}

void TForm1::zaneprazdnene(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Not the user's input, which is handled after the command, in order; nor socket
// notifiers, whose handlers could start anything.
void TForm1::odpovedaj()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

void TForm1::oznam(const std::string &text)
{
    const QString said = fromUtf8(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, said);
    QAccessible::updateAccessibility(&event);
#else
    announcer_->hide();
    announcer_->setAccessibleName(said);
    announcer_->show();
#endif
}

// Each control at its designed rectangle, grown where its caption or text would be clipped
// (with a larger font than the design's, say), by the rule of navrh.h.
void TForm1::fitCaptions()
{
    namespace navrh = zorv::navrh;
    for (const navrh::Ovladac &o : navrh::ovladace) {
        if (o.druh == navrh::Druh::Zoznam)
            continue;
        QWidget *w = control<QWidget>(o.meno);
        const QSize need = captionNeeds(w);
        w->setGeometry(qRect(navrh::rozlozenie(o.obdlznik, {need.width(), need.height()}, o.druh)));
    }
}

// The designed place, unless the screen cannot show the whole window there (navrh.h).
void TForm1::placeOnScreen()
{
    namespace navrh = zorv::navrh;
    const QScreen *s = screen();
    if (!s) {
        move(navrh::poloha.x, navrh::poloha.y);
        return;
    }
    const QRect avail = s->availableGeometry();
    // The frame is not known before the window is shown; allow for a usual title bar.
    const QSize outer = size() + QSize(8, 40);
    const navrh::Bod p = navrh::umiestnenie(navrh::poloha, {outer.width(), outer.height()},
                                            {avail.x(), avail.y(), avail.width(), avail.height()});
    move(p.x, p.y);
}
