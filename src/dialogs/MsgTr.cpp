/*
 * Builds the one notice window and places it once, at creation. accessor asks the shared holder
 * for it, giving a maker that takes the window active at that moment as anchor and a step that
 * shows the notice; current reads the same holder without a maker.
 */
#include "MsgTr.h"

#include "platform/SkinFonts.h"
#include "platform/SingleWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {
SingleWindow<MsgTr> instance;
}

MsgTr *MsgTr::accessor()
{
    return instance.get([] { return new MsgTr(QApplication::activeWindow()); }, [](MsgTr &notice) { notice.show(); });
}

MsgTr *MsgTr::current()
{
    return instance;
}

// The parent serves only for centring: QWidget gets null, so the notice is not owned by that
// window and does not die with it.
MsgTr::MsgTr(QWidget *parent)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("-"));
    resize(265, 64);
    // Centred over the window in front when it was made.
    QRect over;
    if (parent)
        over = parent->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        over = screen->geometry();
    // With neither parent nor screen the rectangle stays invalid and no position is set. A frame
    // 1000 wide at left 100 gives 100 + (1000 - 265) / 2 = 467.
    if (over.isValid())
        move(over.left() + (over.width() - width()) / 2, over.top() + (over.height() - height()) / 2);

    Stat = new QLabel(QStringLiteral("-"), this);
    Stat->setGeometry(42, 14, 196, 20);
    Stat->setAlignment(Qt::AlignCenter);
    Stat->setTextFormat(Qt::PlainText);
    Stat->setFont(Skin::font(QStringLiteral("System"), 12));
    QPalette palette = Stat->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    Stat->setPalette(palette);
}
