#pragma once

// A small pair of arrows, one above the other: a press on the upper half
// raises Up, on the lower half Down. Held down, the press repeats.

#include <QTimer>
#include <QWidget>

class LittleArrows : public QWidget
{
    Q_OBJECT
public:
    explicit LittleArrows(QWidget *parent = nullptr);

    // Which half is pressed now: 1 up, -1 down, 0 none.
    int pressed() const { return m_pressed; }

Q_SIGNALS:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fire();

    int m_pressed = 0;
    QTimer m_repeat;
};
