/*
 * Shows a short status text in a small frameless window that closes itself. A status reaches it
 * through the registered Popup view, which fetches the window with accessor() and calls
 * showStatus(). The window is deleted when its timer closes it, so a pointer to it must not be
 * kept; ask accessor() or current() each time.
 */
#include "piano/StatWin.h"

#include "controls/NoteKeys.h"
#include "core/ViewRegistry.h"
#include "midi/Key_Piano_Module.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

SingleWindow<StatWin> instance;

constexpr int PopupWidth = 275;
constexpr int PopupHeight = 20;
constexpr int ShownMs = 1000;

struct Popup : KeyStatusPopupView
{
    void showStatus(const QString &text) override { StatWin::accessor()->showStatus(text); }
};

} // namespace

StatWin *StatWin::accessor()
{
    return instance.get([] { return new StatWin; }, [](StatWin &popup) { popup.show(); });
}

StatWin *StatWin::current()
{
    return instance;
}

void StatWin::install()
{
    // Both objects are static because the registration keeps pointing at the view after install()
    // returns. No window is created until the first status arrives.
    static Popup popup;
    static Views::Registration<KeyStatusPopupView> registration;
    registration.reset(&popup);
}

StatWin::StatWin()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    NoteKeys::playIn(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The keys stay with the window the user plays in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("StatWin"));
    setFixedSize(PopupWidth, PopupHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(51, 51, 51));
    setPalette(colours);
    // Adding the area's origin keeps the centring right on a screen that does not start at 0,0. On
    // 1920 x 1080 at the origin, the corner lands at 822,530.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - PopupWidth) / 2, area.y() + (area.height() - PopupHeight) / 2);
    }

    Stat = new QLabel(QStringLiteral("Label:"), this);
    Stat->setGeometry(15, 1, 240, 20);
    Stat->setAlignment(Qt::AlignCenter);
    Stat->setFont(Skin::font(QStringLiteral("System"), 12, true));
    QPalette text = Stat->palette();
    text.setColor(QPalette::WindowText, QColor(128, 255, 0));
    Stat->setPalette(text);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(ShownMs);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
}

StatWin::~StatWin() = default;

void StatWin::showStatus(const QString &text)
{
    Stat->setText(text);
    // Restarting the count lets a text shown 600 ms after another stay its full second.
    Timer1->stop();
    Timer1->start();
    show();
    raise();
}
