/*
 * Shows the splash picture and uses a timer count to hand over to the editor window. Creating the
 * window sets its place, labels and timer; Event_Open then loads the picture, tries to make the
 * window translucent and starts the timer. Timer3_Action counts the ticks, waits while start-up is
 * marked as running, and then shows the editor and closes the splash. The bank browser is
 * requested last, through a helper object that watches the editor for its first paint. The
 * start-up flag and the tick length are shared by the whole file and outlive the window.
 */
#include "Intr.h"

#include "AppVersion.h"
#include "core/ViewRegistry.h"
#include "files/SettingsFile.h"
#include "platform/Logging.h"
#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"
#include "platform/SingleWindow.h"
#include "platform/WindowEffects.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

SingleWindow<Intr> instance;
bool startUpRunning = false;
int tickMs = Intr::TickMs;

QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry, const QFont &font, QRgb colour)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
    return label;
}

bool awaitingEditor = false;

// The editor window is on the screen: the hidden bank browser is made.
void windowsOpened()
{
    awaitingEditor = false;
    Views::notify<BankBrowserOpenerView>([](BankBrowserOpenerView &view) { view.createBankBrowser(); });
}

// Runs windowsOpened once the window's first paint is on the screen: the
// queued call runs after that paint's picture went out. A window that is
// not painted within a second (hidden at once, or on a platform that shows
// nothing) is waited for no longer.
constexpr int FirstPaintWaitMs = 1000;

// Owns itself: it is a child of the watched window, so it goes with that window if it is destroyed
// early, and otherwise deletes itself once it has run. The paint and the timeout both lead to
// done().
class AfterFirstPaint : public QObject
{
public:
    explicit AfterFirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(FirstPaintWaitMs, this, [this] { done(); });
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Further paints may arrive before the queued call runs; m_due keeps them from queuing it
        // again.
        if (event->type() == QEvent::Paint && !m_due) {
            m_due = true;
            QMetaObject::invokeMethod(this, [this] { done(); }, Qt::QueuedConnection);
        }
        // False lets every event go on to the window, which must still paint itself.
        return false;
    }

private:
    void done()
    {
        // The paint and the timeout can both get here before the deferred deletion happens; only
        // the first one counts.
        if (m_done)
            return;
        m_done = true;
        windowsOpened();
        deleteLater();
    }
    bool m_due = false;
    bool m_done = false;
};

} // namespace

Intr *Intr::accessor()
{
    return instance.get([] { return new Intr; }, [](Intr &splash) {
        // The picture, the size and the translucency are settled before the window is first shown.
        splash.Event_Open();
        splash.show();
    });
}

Intr *Intr::current()
{
    return instance;
}

void Intr::setStartUpRunning(bool running)
{
    startUpRunning = running;
}

bool Intr::isStartUpRunning()
{
    return startUpRunning;
}

void Intr::setTickIntervalForTiming(int ms)
{
    // A negative value restores the default; 0 is kept and makes the timer fire as soon as the
    // event loop is free. The constructor reads the value once, so a splash that already exists
    // keeps its old interval.
    tickMs = ms < 0 ? TickMs : ms;
}

int Intr::tickInterval()
{
    return tickMs;
}

int Intr::splashLeft(int screenWidth, int windowWidth)
{
    // For example, a 1920 pixel screen and a 557 pixel window give 681.5, so 681; a 500 pixel
    // screen gives -28.
    return static_cast<int>((screenWidth - windowWidth) / 2.0);
}

Intr::Intr()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    resize(557, 276);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }

    Timer3 = new QTimer(this);
    Timer3->setInterval(tickMs);
    connect(Timer3, &QTimer::timeout, this, &Intr::Timer3_Action);

    Labver = makeLabel(this, QStringLiteral("Label:"), QRect(354, 109, 160, 17), Skin::font(QStringLiteral("System"), 11),
                       0xFFE1FFFF);
    JexLab = makeLabel(this, QStringLiteral("Jex"), QRect(431, 47, 106, 50),
                       Skin::font(QStringLiteral("Arial"), 54, true, true), 0xFFFCA503);
    JexLab->setWordWrap(true);
    Label5 = makeLabel(this, QStringLiteral("Editor and librarian for the Rodev synthesizer"), QRect(20, 226, 220, 16),
                       Skin::font(QStringLiteral("Arial"), 11), 0xFFFFFFFF);
}

void Intr::Event_Open()
{
    InitSplash();
    Labver->setText(QStringLiteral("Version ") + Shell::longVersion());
    Timer3->start();
}

void Intr::InitSplash()
{
    const QImage &art = Skin::p08spl();
    Pic = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    resize(Pic.size());
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The picture may differ in width from the size the constructor set, so the left edge is
        // worked out again; the top edge stays as it was.
        move(area.left() + splashLeft(area.width(), width()), y());
    }
    cg = Platform::makeWindowTranslucent(this);
}

void Intr::tellIfOpaque()
{
    if (cg)
        return;
    const QString text = QStringLiteral("Couldn't make window transparent");
    if (ZZZZZ::TransparencyNoticeGiven) {
        qCInfo(lcApp).noquote() << text << "(no compositing manager): the splash is shown opaque";
        return;
    }
    // Set before the box opens, because the box runs its own event loop and this could be called
    // again meanwhile.
    ZZZZZ::TransparencyNoticeGiven = true;
    QMessageBox::information(nullptr, QString(), text);
}

void Intr::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (cg) {
        // Source mode replaces the pixels, alpha included. Painting a transparent colour in the
        // normal mode would change nothing and leave the old contents in place.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPoint(0, 0), Pic);
    } else if (!Pic.isNull()) {
        p.drawImage(QPoint(0, 0), Pic);
    }
    if (!painted_) {
        // Set before the signal goes out, so a slot that causes another paint cannot make it go
        // out twice.
        painted_ = true;
        Q_EMIT firstPainted();
    }
}

void Intr::Timer3_Action()
{
    ++g3;
    // The count skips 4 to 6, so it runs 1, 2, 3, 7, 8, 9 and reaches 9 on the sixth tick, about
    // 1.8 seconds at 300 ms.
    if (g3 == 4)
        g3 = 7;
    if (g3 != 9)
        return;
    if (startUpRunning) {
        g3 = 8; // counted again on the next tick
        return;
    }
    Timer3->stop();
    QWidget *editor = nullptr;
    // editor stays null when no view is registered, and the bank browser is then requested at
    // once.
    Views::notify<EditorWindowOpenerView>([&editor](EditorWindowOpenerView &view) {
        view.showEditorWindow();
        editor = view.editorWindow();
    });
    // The hidden bank browser is made once the editor window is on the
    // screen, so that making it never holds up the editor's first picture.
    if (editor && editor->isVisible()) {
        awaitingEditor = true;
        new AfterFirstPaint(editor);
    } else {
        windowsOpened();
    }
    // The window has WA_DeleteOnClose, so closing also disposes of this object; keep this as the
    // last step.
    close();
}
