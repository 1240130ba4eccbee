#pragma once

// A skinned push button placed on a window (the mode buttons, the toolbar's
// command and menu buttons, the sequencer page's buttons, the about box's OK).
// It shows the up look at rest (the down look while its toggle state is on),
// the down look while pressed and, with a hover colour set, the alternate look
// while the pointer is over it. The window handles Click and reads FUNCT.

#include <QString>
#include <QWidget>
#include <functional>

class ButtonClass : public QWidget
{
    Q_OBJECT
public:
    explicit ButtonClass(QWidget *parent = nullptr);

    QString mCaption;
    int TextColor = 0;     // 0xRRGGBB
    bool Bold = false;
    int CapLeft = 0;       // not read
    bool NotCentered = false; // not read
    int RC = 96;           // not read
    int GC = 96;           // not read
    int BC = 96;           // not read
    bool mValue = false;
    int FUNCT = 0;
    int TextSize = 11;
    int Offset = 0;
    int ButtonType = 0;    // 0: edge pictures; else the caption only
    int altTextColor = 0;  // 0 switches the hover look off

    // Raised by a press; true means the handler dealt with it (no look change).
    std::function<bool(int x, int y)> MenuSet;

    QString Caption() const { return mCaption; }
    // Stores the caption; the window repaints when it wants the change shown.
    void Caption(const QString &text) { mCaption = text; }

    void SetValue(bool value);
    void PicUp();
    void PicDn();
    void PicAlt();

    enum class Shown { Up, Down, Alternate };
    // The look the button shows now.
    Shown shown() const { return shown_; }

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showLook(Shown look);
    void showResting();

    Shown shown_ = Shown::Up;
    bool pressed_ = false;
};
