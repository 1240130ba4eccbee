#pragma once

// A one-line status label on a coloured background. Setting the caption fills
// the whole label with BackColor and draws the text from x = 3 with its
// baseline at y = 12, in ForeColor at FontSize pixels.

#include <QString>
#include <QWidget>

class LabelClass : public QWidget
{
    Q_OBJECT
public:
    explicit LabelClass(QWidget *parent = nullptr);

    QString mCaption;
    int FontSize = 11;
    int ForeColor = 0;  // 0xRRGGBB
    int BackColor = 0;  // 0xRRGGBB

    QString Caption() const { return mCaption; }
    void Caption(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool drawn_ = false; // nothing shows until a caption was first set
};
