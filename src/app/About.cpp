/*
 * Builds the about box as a frameless, fixed-size dialog whose parts sit at hand-set pixel
 * positions, and keeps one of it through `instance`. The constructor only lays things out; opening
 * then goes through Event_Open, which writes the version line before the box is shown. OK closes
 * it at once, while losing the activation starts a short timer that closes it. A press on the link
 * label arrives through the event filter and ends in openProductPage, which needs no box and can
 * be called without one.
 */
#include "About.h"

#include "controls/ButtonClass.h"
#include "dialogs/AppVersion.h"
#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"
#include "platform/SingleWindow.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

SingleWindow<About> instance;

// The splash artwork as the backdrop of a canvas.
class SplashCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Draws the picture unscaled from the top left corner, so what lies beyond the canvas is cut
    // off. Labels that are children of the canvas are painted on top of it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), Skin::p08spl());
    }
};

QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry, const QFont &font, QRgb colour,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    // Callers give the horizontal part only; the text always starts at the top of its rectangle.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    // fromRgb drops the alpha byte, so the leading FF in the callers' colours has no effect and
    // the text is opaque.
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
    return label;
}

} // namespace

QUrl About::productPage()
{
    return QUrl(QStringLiteral("https://rodev.example.org/"));
}

bool About::openProductPage(const QString &command)
{
    const QUrl page = productPage();
    // True means that the desktop took the request, not that the page was loaded.
    if (QDesktopServices::openUrl(page))
        return true;
    QMessageBox::warning(nullptr, command,
                         QStringLiteral("%1 could not open %2: no web browser could be started on this computer. "
                                        "Open the address in a web browser yourself.")
                             .arg(command, page.toString()));
    return false;
}

About *About::accessor()
{
    // The first function only constructs; the second sets the version text before show, so the
    // placeholder is never seen.
    return instance.get([] { return new About; }, [](About &box) {
        box.Event_Open();
        box.show();
    });
}

void About::showModal()
{
    QPointer<About> box = accessor();
    // Runs its own event loop until the box closes. Delete-on-close then destroys the box, so
    // nothing may use it after this call.
    box->exec();
}

About *About::current()
{
    return instance;
}

About::About()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(570, 356);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x37, 0x3C));
    setPalette(palette);
    setAutoFillBackground(true);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres on the whole screen, panels included: at 1920 x 1080 from 0,0 the corner lands
        // at (1920 - 570) / 2 = 675 and (1080 - 356) / 2 = 362. Adding left and top keeps this
        // right for a screen that does not start at 0,0.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }

    Canvas1 = new SplashCanvas(this);
    Canvas1->setGeometry(6, 4, 563, 278);
    // A child of the canvas, so its position counts from there: 437,55 is 443,59 in the box.
    JexLab = makeLabel(Canvas1, QStringLiteral("Jex"), QRect(437, 55, 106, 50),
                       Skin::font(QStringLiteral("Arial"), 54, true, true), 0xFFFCA503, Qt::AlignLeft);
    JexLab->setWordWrap(true);

    Labver = makeLabel(this, QStringLiteral("Label:"), QRect(15, 286, 240, 20),
                       Skin::font(QStringLiteral("MS Sans Serif"), 9, true), 0xFFEFAE8F, Qt::AlignLeft);
    StaticText1 = makeLabel(this, QStringLiteral("For software help and updates visit:"), QRect(297, 282, 257, 21),
                            Skin::font(QStringLiteral("System"), 12), 0xFFFFFFFF, Qt::AlignHCenter);
    QFont linkFont = Skin::font(QStringLiteral("System"), 14, true);
    linkFont.setUnderline(true);
    StaticText2 = makeLabel(this, productPage().host(),
                            QRect(276, 299, 299, 21), linkFont, 0xFF00FFFF, Qt::AlignHCenter);
    StaticText2->setCursor(Qt::CrossCursor);
    // A plain QLabel has no click signal, so the box watches the label's events itself.
    StaticText2->installEventFilter(this);
    Label5 = makeLabel(this, QStringLiteral("An editor and librarian for the Rodev."), QRect(-7, 334, 296, 17),
                       Skin::font(QStringLiteral("MS Sans Serif"), 9, true), 0xFFFFFFFF, Qt::AlignHCenter);
    Label5->setWordWrap(true);

    Butt = new ButtonClass(this);
    Butt->setGeometry(408, 332, 60, 18);
    Butt->Caption(QStringLiteral("OK"));
    Butt->TextColor = 0xFFFFFF;
    Butt->Bold = true;
    Butt->NotCentered = false;
    Butt->RC = Butt->GC = Butt->BC = 96;
    Butt->mValue = false;
    Butt->FUNCT = 0;
    Butt->TextSize = 11;
    Butt->Offset = 0;
    Butt->ButtonType = 0;
    Butt->altTextColor = 0x000000;
    connect(Butt, &ButtonClass::Click, this, &About::Butt_Click);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &About::Timer1_Action);
}

void About::Event_Open()
{
    Labver->setText(QStringLiteral("Oskavell Version: ") + Shell::longVersion());
}

void About::Event_Deactivate()
{
    // A second start while the timer runs begins the 100 ms again. Nothing stops it when the box
    // becomes active once more, so the box still closes.
    Timer1->start();
}

void About::StaticText2_MouseDown()
{
    openProductPage(QStringLiteral("About"));
}

void About::Butt_Click()
{
    close();
}

void About::Timer1_Action()
{
    close();
}

void About::changeEvent(QEvent *event)
{
    // The event comes for gaining and for losing the activation; the last test picks the loss, and
    // isVisible leaves out a box that is hidden.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        Event_Deactivate();
    QDialog::changeEvent(event);
}

bool About::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StaticText2 && event->type() == QEvent::MouseButtonPress) {
        StaticText2_MouseDown();
        // The press ends here and the label never sees it. The button is not looked at, so a right
        // press opens the page too.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
