#pragma once

// A small drawn LCD that a host widget owns and paints into its own painter:
// kind 0 the full LCD (bank and number, category, name), kind 1 the one-line
// LCD (name only). The host passes mouse positions in its own coordinates and
// asks which text field a click hit.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

class LCDClass_V
{
public:
    // Field codes of MouseDown / MouseUp.
    static constexpr int NoField = 0;
    static constexpr int NumberField = 5;
    static constexpr int NameField = 10;
    static constexpr int CategoryField = 15;

    LCDClass_V(int left, int top, int width, int height, int kind, bool visible);

    int Width = 188;
    int Height = 41;
    int Top = 0;
    bool Visible = true;
    QColor TextColor;  // kept for the hosts; the text colour is fixed
    int Left = 0;
    QString NamePrgX;  // the name line
    QString NameCatX;  // the category line
    QString NameBankX; // the bank and number line
    int TypeX = 0;     // 0 full LCD, 1 one-line LCD
    int Down = 0;      // field of the last press

    // Draws the LCD at the scale into the host's painter (nothing when hidden).
    void Paint(QPainter &g, double scale) const;
    bool IsMe(int x, int y) const;
    // Each text other than "*" replaces its line; the host repaints.
    void Set_Names(const QString &bank, const QString &name, const QString &category);
    bool MouseDown(int x, int y);
    int MouseUp(int x, int y) const;
    void Set_Prg(const QString &name) { NamePrgX = name; }
    void Set_Cat(const QString &category) { NameCatX = category; }
    void Set_Num(const QString &bankAndNumber) { NameBankX = bankAndNumber; }

    // The LCD drawn at its own size (the picture Paint scales).
    QImage picture() const;
    // The host rectangle the LCD covers at a scale.
    QRect hostRect(double scale) const;

private:
    int fieldAt(int rx, int ry) const;
    // The picture as last drawn, made again when a text, the kind or the
    // size changed.
    const QImage &shownPicture() const;
    mutable QImage shown_;
    mutable QString shownTexts_[3];
    mutable int shownKind_ = -1;
};
