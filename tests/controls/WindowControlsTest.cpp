/*
 * Drives the LED, label and progress strip as real Qt widgets and checks their signals, state and
 * grabbed pixels. Each test makes its control as a child of the fixture's window, which owns and
 * deletes it, and shows the window before clicking or grabbing. The window is filled with black,
 * so a black pixel in a grab means that the control has painted nothing there.
 */
#include "controls/LabelClass.h"
#include "controls/LedClass.h"
#include "controls/PBarClass.h"
#include "platform/SkinPictures.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Controls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 100);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0, 0, 0));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }

    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
};

TEST_F(Controls, LedFlipsOnEachClick)
{
    auto *led = new LedClass(&window);
    led->setGeometry(5, 5, 20, 11);
    showWindow();
    QSignalSpy changes(led, &LedClass::ChangeValue);
    QTest::mouseClick(led, Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(led->Value());
    EXPECT_EQ(led->grab().toImage().pixel(10, 5), Skin::IledR1().pixel(10, 5));
    // The two pictures must differ at the sampled pixel, or the comparison above could not tell
    // lit from unlit.
    EXPECT_NE(Skin::IledR0().pixel(10, 5), Skin::IledR1().pixel(10, 5));
    QTest::mouseClick(led, Qt::LeftButton);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(changes.at(1).at(0).toBool());

    // The LED is off here, so both writes change its value, yet the count stays at two:
    // ChangeValue reports clicks, not writes by code.
    led->SetValue(true);
    led->Value(false);
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(Controls, LedHitTestUsesItsOwnRectangle)
{
    auto *led = new LedClass(&window);
    led->Constructor(100, 50, 20, 11, QStringLiteral("ignored"), 3, 0xFF0000, true, nullptr, true);
    showWindow();
    // The rectangle starts at (100, 50) and is 20 by 11. Its left edge 100 is no hit, nor are 120
    // (100 + 20) and 61 (50 + 11).
    EXPECT_FALSE(led->IsMe(100, 55));
    EXPECT_TRUE(led->IsMe(101, 55));
    EXPECT_FALSE(led->IsMe(120, 55));
    EXPECT_FALSE(led->IsMe(110, 61));
    led->setVisible(false);
    EXPECT_FALSE(led->IsMe(110, 55));
}

TEST_F(Controls, LabelFillsItsBackgroundWhenTheCaptionIsSet)
{
    auto *label = new LabelClass(&window);
    label->setGeometry(10, 10, 125, 16);
    label->FontSize = 11;
    label->ForeColor = 0xFFFFFF;
    label->BackColor = 0x1F4345;
    showWindow();
    // Setting BackColor alone paints nothing; the fill comes with the caption.
    EXPECT_EQ(label->grab().toImage().pixel(124, 15), QColor(0, 0, 0).rgb());
    label->Caption(QStringLiteral("Send (12)  Chn: 1 Value: 64"));
    const QImage shot = label->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 0), QColor(0x1F, 0x43, 0x45).rgb());
    EXPECT_EQ(shot.pixel(124, 15), QColor(0x1F, 0x43, 0x45).rgb());
    EXPECT_EQ(label->Caption(), QStringLiteral("Send (12)  Chn: 1 Value: 64"));
}

TEST_F(Controls, ProgressStripColumns)
{
    auto *bar = new PBarClass(&window);
    bar->setGeometry(10, 10, 256, 10);
    bar->Forecolor = 0x00FFFF;
    bar->BAckColor = 0x004080;
    bar->Multip = 2;
    showWindow();

    bar->SetValue(0);
    EXPECT_TRUE(bar->columns().empty());
    bar->SetValue(1);
    bar->SetValue(127);
    EXPECT_EQ(bar->columns(), (std::set<int>{1, 127}));
    const QImage shot = bar->grab().toImage();
    // With Multip 2, value 1 lands on x 2 and 3 and value 127 reaches x 255, while x 4 stays
    // unpainted.
    EXPECT_EQ(shot.pixel(2, 0), QColor(0, 255, 255).rgb());
    EXPECT_EQ(shot.pixel(3, 2), QColor(0, 0x40, 0x80).rgb());
    EXPECT_EQ(shot.pixel(2, 5), QColor(0, 255, 255).rgb());
    EXPECT_EQ(shot.pixel(255, 3), QColor(0, 0x40, 0x80).rgb());
    EXPECT_EQ(shot.pixel(4, 3), QColor(0, 0, 0).rgb());

    // Reset leaves VAlue at 127, so setting 127 again is no change and adds no column, while 64
    // does.
    bar->Reset();
    EXPECT_EQ(bar->VAlue, 127);
    bar->SetValue(127);
    EXPECT_TRUE(bar->columns().empty());
    bar->SetValue(64);
    EXPECT_EQ(bar->columns(), (std::set<int>{64}));
}

} // namespace
