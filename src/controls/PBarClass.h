#pragma once

// A thin progress strip: each new position leaves a column 2 pixels wide and
// 6 high at position x Multip, its top and bottom rows in Forecolor and the
// four rows between in BAckColor. Reset wipes the columns.

#include <QWidget>
#include <set>

class PBarClass : public QWidget
{
    Q_OBJECT
public:
    explicit PBarClass(QWidget *parent = nullptr);

    int VAlue = 0;     // the last position drawn
    int Forecolor = 0; // 0xRRGGBB
    int BAckColor = 0; // 0xRRGGBB
    int Multip = 1;    // pixels per step

    void SetValue(int v);
    void Reset();

    // The positions whose columns show now.
    const std::set<int> &columns() const { return columns_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::set<int> columns_;
};
