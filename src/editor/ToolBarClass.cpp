/*
 * Builds the toolbar's buttons and scroll bar, wires their signals to handlers, and passes each
 * action on to the command router, the mode switch or the host's callbacks. The view arrow is
 * drawn by the toolbar and is no child widget, so the toolbar tracks its press and release through
 * m_arrowPressed. The arrow and the scroll bar both go by the first panel's H_O_R flag, and both
 * do nothing while Panel_Mode is 1. The host must be set before the BANKS and menu buttons have
 * any effect.
 */
#include "ToolBarClass.h"

#include "EditX.h"
#include "EditorCommands.h"
#include "EditorSwitching.h"
#include "Voice_Class.h"

#include "controls/ButtonClass.h"
#include "controls/ModeButtons.h"
#include "core/Stores.h"
#include "platform/SkinPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int ModeColour = 0xE8BC39;
constexpr int BanksColour = 0xFFFFFF;
constexpr int CommandColour = 0x96E1FE;
constexpr int CommandHoverColour = 0xCDF0FE;

// Gives a button the look and the neutral state the toolbar's buttons share. FUNCT is reset to 0
// here, so a command button's code has to be set after this call.
void styleButton(ButtonClass *button, const QString &caption, int left, int width, int textColour, bool bold,
           int altColour, int offset)
{
    button->setGeometry(left, 2, width, 18);
    button->Caption(caption);
    button->TextColor = textColour;
    button->Bold = bold;
    button->altTextColor = altColour;
    button->Offset = offset;
    button->TextSize = 11;
    button->RC = button->GC = button->BC = 96;
    button->NotCentered = false;
    button->mValue = false;
    button->ButtonType = 0;
    button->FUNCT = 0;
    button->setFocusPolicy(Qt::NoFocus);
}

} // namespace

ToolBarClass::ToolBarClass(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBarC"));
    resize(BarWidth, BarHeight);
    setFocusPolicy(Qt::NoFocus);

    static const char *const modes[3] = {"PROGRAM", "COMBO", "MULTI"};
    static const int modeOffsets[3] = {12, 16, 22};
    for (int i = 0; i < 3; ++i) {
        auto *button = new ButtonClass(this);
        button->setObjectName(QStringLiteral("ButtM%1").arg(i));
        // Buttons 80 wide at a step of 84 leave gaps of 4: they start at 9, 93 and 177, and the
        // last ends at 257, short of BANKS at 265.
        styleButton(button, QString::fromLatin1(modes[i]), 9 + 84 * i, 80, ModeColour, true, 0, modeOffsets[i]);
        // The index is captured by value because the loop variable is gone by the time of a click.
        connect(button, &ButtonClass::Click, this, [this, i] { ButtM_Click(i); });
        ButtM[static_cast<size_t>(i)] = button;
    }

    MBarB = new ButtonClass(this);
    MBarB->setObjectName(QStringLiteral("MBarB"));
    styleButton(MBarB, QStringLiteral("BANKS"), 265, 60, BanksColour, false, 0, 0);
    connect(MBarB, &ButtonClass::Click, this, [this] { MBarB_Click(); });

    // From left to right; the index belongs to the caption, not the place.
    struct CommandButton
    {
        bool menu;
        int index;
        const char *caption;
        int funct;
    };
    // The funct field is used for the command entries alone; a menu entry is known by its index.
    static const CommandButton commands[] = {
        {true, 0, "File", 0},     {true, 1, "Edit", 0},      {true, 6, "MIDI", 0},  {false, 3, "Write", 700},
        {true, 3, "Genetics", 0}, {true, 5, "Morpher", 0},   {false, 7, "Piano", 504}, {true, 4, "View", 0},
        {true, 2, "Snap", 0},
    };
    // Nine buttons of 60 run from 334 to 874, just short of the arrow at 880. Another button, or a
    // wider one, would run into it.
    int left = 334;
    for (const CommandButton &spec : commands) {
        auto *button = new ButtonClass(this);
        styleButton(button, QString::fromLatin1(spec.caption), left, 60, CommandColour, false, CommandHoverColour, 0);
        const int index = spec.index;
        if (spec.menu) {
            button->setObjectName(QStringLiteral("MBar%1").arg(index));
            connect(button, &ButtonClass::Click, this, [this, index] { MBar_Click(index); });
            MBar[static_cast<size_t>(index)] = button;
        } else {
            button->setObjectName(QStringLiteral("TBar%1").arg(index));
            button->FUNCT = spec.funct;
            connect(button, &ButtonClass::Click, this, [this, index] { TBar_Click(index); });
            // The slots of TBar not filled here stay null, which TBar_Click checks for.
            TBar[static_cast<size_t>(index)] = button;
        }
        left += 60;
    }

    // The view arrow: drawn by the toolbar itself (the open event).
    TBarArr.Constructor(880, 2, 18, 18, QString(), 0, ModeColour, 0, 96, 96, 96, 150, true);
    TBarArr.Set_Picture(Skin::ButArrBlueRt());

    SeeMore = new QScrollBar(Qt::Horizontal, this);
    SeeMore->setObjectName(QStringLiteral("SeeMore"));
    SeeMore->setGeometry(918, 3, 178, 17);
    // The range must match the eight entries of the table in seeMoreOffset.
    SeeMore->setRange(0, 7);
    SeeMore->setValue(0);
    SeeMore->setSingleStep(1);
    // A page step larger than the range makes a click beside the slider jump to that end.
    SeeMore->setPageStep(20);
    SeeMore->setTracking(true);
    SeeMore->hide();
    connect(SeeMore, &QScrollBar::valueChanged, this, [this] { SeeMore_ValueChanged(); });
}

int ToolBarClass::seeMoreOffset(int value)
{
    static const int offsets[8] = {0, -590, -1140, -1710, -2280, -2860, -3420, -3815};
    return value >= 0 && value <= 7 ? offsets[value] : 0;
}

int ToolBarClass::commandFor(int funct, int layerId)
{
    // While layer 200 is edited, 700 becomes 701; with 0x200 it stays 700. Other codes, such as
    // 504, pass through unchanged.
    if (funct == 700 && (layerId == 0 || layerId == 200))
        return 701;
    return funct;
}

void ToolBarClass::TBar_Click(int index)
{
    const ButtonClass *button = index >= 0 && index < 8 ? TBar[static_cast<size_t>(index)] : nullptr;
    if (!button)
        return;
    EditorCommands::run(commandFor(button->FUNCT, Program_Module::Layer_ID));
}

void ToolBarClass::ButtM_Click(int index)
{
    Module_Conf::modeButtonClicked(index, window());
}

void ToolBarClass::MBarB_Click()
{
    // Calling an empty std::function throws, so an unset callback has to be tested for.
    if (m_host.showBankBrowser)
        m_host.showBankBrowser();
}

void ToolBarClass::MBar_Click(int index)
{
    const ButtonClass *button = index >= 0 && index < 7 ? MBar[static_cast<size_t>(index)] : nullptr;
    // The point is the button's lower-left corner in screen coordinates, so the menu can open
    // right beneath it.
    if (button && m_host.popUpMenu)
        m_host.popUpMenu(index, button->mapToGlobal(QPoint(0, button->height())));
}

void ToolBarClass::SeeMore_ValueChanged()
{
    if (Declarations::Panel_Mode == 1)
        return;
    EditX *editor = EditX::current();
    if (!editor)
        return;
    Voice_Class *first = editor->firstPanel();
    // The panels are shifted only in the wide view, which H_O_R marks.
    if (!first || !first->H_O_R)
        return;
    const int offset = seeMoreOffset(SeeMore->value());
    // Each panel of the mode gets the same left edge and keeps its own top; scroll value 3 puts
    // them at -1710.
    for (Voice_Class *panel : editor->modePanels())
        panel->move(offset, panel->y());
}

void ToolBarClass::TBarArr_Click()
{
    if (Declarations::Panel_Mode == 1)
        return;
    EditX *editor = EditX::current();
    Voice_Class *first = editor ? editor->firstPanel() : nullptr;
    if (!first)
        return;
    // The flag is read before the switch and its opposite is requested: from the wide view the
    // arrow takes the Dn picture and Switch_View gets false.
    const bool wide = first->H_O_R;
    m_arrowDown = wide;
    TBarArr.Set_Picture(wide ? Skin::ButArrBlueDn() : Skin::ButArrBlueRt());
    update(QRect(TBarArr.LEFT, TBarArr.TOP, TBarArr.width, TBarArr.Height));
    Module_Conf::Switch_View(!wide);
}

bool ToolBarClass::Event_MouseDown(int x, int y)
{
    // False tells mousePressEvent that the press was not on the arrow.
    if (!TBarArr.IsMe(x, y))
        return false;
    m_arrowPressed = true;
    update(QRect(TBarArr.LEFT, TBarArr.TOP, TBarArr.width, TBarArr.Height));
    return true;
}

void ToolBarClass::Event_MouseUp(int x, int y)
{
    // The pressed state is copied before it is cleared. A click needs both press and release on
    // the arrow, but a release elsewhere must still end the pressed look.
    const bool wasPressed = m_arrowPressed;
    m_arrowPressed = false;
    update(QRect(TBarArr.LEFT, TBarArr.TOP, TBarArr.width, TBarArr.Height));
    if (wasPressed && TBarArr.IsMe(x, y))
        TBarArr_Click();
}

void ToolBarClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (m_arrowPressed)
        TBarArr.PicDn(g, 1.0f);
    else
        TBarArr.Paint(g, 1.0f);
}

void ToolBarClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // An ignored press is passed on by Qt to the parent widget.
    if (!Event_MouseDown(at.x(), at.y()))
        event->ignore();
}

void ToolBarClass::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Event_MouseUp(at.x(), at.y());
}
