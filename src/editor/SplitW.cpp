#include "SplitW.h"

#include "ControlViews.h"

#include "core/ParameterRoads.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace Declaration_Module {
int Win_split = 0;
} // namespace Declaration_Module

namespace {

QPointer<SplitW> instance;

constexpr int WhiteKeys = 75; // 10 octaves of 7 and C-G of the eleventh
constexpr int WhiteWidth = SplitW::PickerWidth / WhiteKeys;
constexpr int BlackWidth = 5;

bool isBlack(int key)
{
    switch (key % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

// The number of white keys left of key k.
int whitesBefore(int key)
{
    static const int inOctave[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    return key / 12 * 7 + inOctave[key % 12];
}

struct PickerView : SplitPointPickerView
{
    void ShowMe(int parameter, int left, int top) override { SplitW::accessor()->ShowMe(parameter, left, top); }
};

} // namespace

SplitW *SplitW::accessor()
{
    if (!instance)
        instance = new SplitW;
    return instance;
}

SplitW *SplitW::current()
{
    return instance;
}

void SplitW::closePicker()
{
    if (instance)
        instance->close();
}

void SplitW::install()
{
    static PickerView view;
    static Views::Registration<SplitPointPickerView> registration;
    if (!registration.active())
        registration.reset(&view);
}

SplitW::SplitW()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SplitW"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Split Point"));
    setFixedSize(PickerWidth, PickerHeight);
    GrandPiano_Cl1 = new SplitKeyboard(this);
    GrandPiano_Cl1->setObjectName(QStringLiteral("GrandPiano_Cl1"));
    GrandPiano_Cl1->setGeometry(0, 0, PickerWidth, PickerHeight);
    connect(GrandPiano_Cl1, &SplitKeyboard::KeyON, this, &SplitW::GrandPiano_Cl1_KeyON);
    connect(GrandPiano_Cl1, &SplitKeyboard::KeyOFF, this, &SplitW::GrandPiano_Cl1_KeyOFF);
    Declaration_Module::Win_split = 1;
}

SplitW::~SplitW()
{
    if (instance == this)
        Declaration_Module::Win_split = 0;
}

void SplitW::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Discarded: the next use makes a new picker.
    Declaration_Module::Win_split = 0;
    if (instance == this)
        instance = nullptr;
}

void SplitW::ShowMe(int parameter, int left, int top)
{
    ParAdj = parameter;
    move(left, top);
    show();
}

void SplitW::GrandPiano_Cl1_KeyON(int key)
{
    int value = key;
    if (ParAdj == 99 && key > 120)
        value = 120;
    Program_Module::PRG_Parameter(Program_Module::CUR_CHANNEL, ParAdj, value);
}

void SplitW::GrandPiano_Cl1_KeyOFF(int key)
{
    const bool again = key == mValue && Declaration_Module::Win_split == 1;
    mValue = key;
    if (again)
        close();
}

SplitKeyboard::SplitKeyboard(QWidget *parent)
    : QWidget(parent)
{
}

QRect SplitKeyboard::keyRect(int key) const
{
    if (isBlack(key))
        return {whitesBefore(key) * WhiteWidth - BlackWidth / 2 - 1, 0, BlackWidth, height() * 3 / 5};
    return {whitesBefore(key) * WhiteWidth, 0, WhiteWidth, height()};
}

int SplitKeyboard::keyAt(QPoint at) const
{
    for (int key = 0; key < 128; ++key) {
        if (isBlack(key) && keyRect(key).contains(at))
            return key;
    }
    for (int key = 0; key < 128; ++key) {
        if (!isBlack(key) && keyRect(key).contains(at))
            return key;
    }
    return -1;
}

void SplitKeyboard::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x2E3335));
    for (int key = 0; key < 128; ++key) {
        if (isBlack(key))
            continue;
        const QRect r = keyRect(key).adjusted(0, 0, -1, -1);
        g.fillRect(r, key == m_pressed ? QColor(0xE8BC39) : QColor(0xF4F1EA));
        g.setPen(QColor(0x6A6A6A));
        g.drawRect(r);
    }
    for (int key = 0; key < 128; ++key) {
        if (isBlack(key))
            g.fillRect(keyRect(key), key == m_pressed ? QColor(0xE8BC39) : QColor(0x1A1A1A));
    }
}

void SplitKeyboard::mousePressEvent(QMouseEvent *event)
{
    const int key = keyAt(event->position().toPoint());
    if (key < 0)
        return;
    m_pressed = key;
    update();
    Q_EMIT KeyON(key);
}

void SplitKeyboard::mouseReleaseEvent(QMouseEvent *)
{
    const int key = m_pressed;
    m_pressed = -1;
    update();
    if (key >= 0)
        Q_EMIT KeyOFF(key);
}
