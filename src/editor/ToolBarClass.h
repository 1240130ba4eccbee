#pragma once

// The editor toolbar (ToolBarC): the 23-pixel strip across the top of the
// editor window. Three mode buttons (ButtM 0 PROGRAM, 1 COMBO, 2 MULTI), the
// BANKS button (MBarB), seven menu buttons (MBar 0 File, 1 Edit, 2 Snap,
// 3 Genetics, 4 View, 5 Morpher, 6 MIDI), two command buttons (TBar 3
// "Write", FUNCT 700; TBar 7 "Piano", FUNCT 504), the drawn view arrow
// (TBarArr) and the scroll bar of the wide view (SeeMore, 0-7).

#include "ButtonClass_V.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <functional>

class ButtonClass;
class QScrollBar;

class ToolBarClass : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BarWidth = 1148;
    static constexpr int BarHeight = 23;

    // What the toolbar reaches above itself; an empty callback does nothing.
    struct Host
    {
        // Brings the bank browser forward (BANKS).
        std::function<void()> showBankBrowser;
        // Pops up the menu of button MBar(index) at a screen point (its
        // lower-left corner) and runs the chosen item.
        std::function<void(int index, QPoint at)> popUpMenu;
    };

    explicit ToolBarClass(QWidget *parent = nullptr);

    void setHost(Host host) { m_host = std::move(host); }

    std::array<ButtonClass *, 3> ButtM{};
    ButtonClass *MBarB = nullptr;
    std::array<ButtonClass *, 7> MBar{};
    std::array<ButtonClass *, 8> TBar{}; // indices 3 and 7 exist
    ButtonClass_V TBarArr;
    QScrollBar *SeeMore = nullptr;

    // The wide view's panel offsets for SeeMore values 0-7.
    static int seeMoreOffset(int value);
    // The code TBar_Click hands the router for a button's FUNCT: 700 (write)
    // becomes 701 while a program layer is edited (Layer_ID 0 or 200).
    static int commandFor(int funct, int layerId);

    void TBar_Click(int index);
    void ButtM_Click(int index);
    void MBarB_Click();
    void MBar_Click(int index);
    void SeeMore_ValueChanged();
    // Between the full and the wide view; nothing on the sequencer page.
    void TBarArr_Click();
    // True while the arrow shows ButArrBlueDn (set after going to the full view).
    bool arrowPointsDown() const { return m_arrowDown; }

    // The toolbar's own mouse handling of the drawn arrow (toolbar points).
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintArrow();

    Host m_host;
    bool m_arrowDown = false;
    bool m_arrowPressed = false;
};
