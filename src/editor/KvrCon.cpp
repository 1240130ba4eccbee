#include "KvrCon.h"

#include "ControlOwner.h"
#include "ControlViews.h"

#include "controls/ControlEvents.h"
#include "controls/ControlPreferences.h"
#include "controls/DrawnScale.h"
#include "core/ParameterRoads.h"
#include "core/Stores.h"
#include "core/ValueCaptions.h"
#include "core/ViewRegistry.h"
#include "platform/SkinFonts.h"
#include "platform/SkinPictures.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb Background = 0xFF221E1E;
constexpr QRgb CaptionColour = 0xFFFFFFFF;
constexpr QRgb MenuTextColour = 0xFFFDC7BD;
constexpr QRgb KnobTextColour = 0xFFE8E8E8;
constexpr int CaptionSize = 11;
constexpr int KnobTextSize = 10;
constexpr int KnobTextBaseline = 47;
constexpr int ValueBoxHeight = 18;
constexpr int LastKnobFrame = 56;
constexpr double KnobSweep = 290.0;
constexpr double DegreesPerFrame = 5.18;
constexpr double DeadZone = 35.0;
constexpr int LayerB = 200;
constexpr int ComboBase = 0x200;
constexpr int VoiceSpan = 0x100;
constexpr int PushItNote = 96;
constexpr int PickerWidthFromRight = 680;
constexpr int NoteCaptions = 111;

// Value texts of knobs are placed by an estimate, not measured: 5 pixels a
// character.
int estimatedWidth(const QString &text)
{
    return 5 * static_cast<int>(text.toLatin1().size());
}

const QFont &captionFont()
{
    static const QFont font = Skin::font(QStringLiteral("Arial"), CaptionSize);
    return font;
}

// The width of a caption in its font, measured once for each text (the four
// rows share their captions).
int captionWidth(const QString &caption)
{
    static QHash<QString, int> widths;
    auto found = widths.constFind(caption);
    if (found == widths.constEnd())
        found = widths.insert(caption, QFontMetrics(captionFont()).horizontalAdvance(caption));
    return *found;
}

const QFont &knobTextFont()
{
    static const QFont font = Skin::font(QStringLiteral("Arial"), KnobTextSize);
    return font;
}

// The value box of a value menu, w x 18: black, framed dark above and left,
// light below and right, with the small arrow at its right end. One picture
// per width, shared by every control of that width.
const QImage &valueBox(int w)
{
    static QHash<int, QImage> boxes;
    auto found = boxes.constFind(w);
    if (found != boxes.constEnd())
        return *found;
    const int h = ValueBoxHeight;
    QImage box(std::max(w, 1), h, QImage::Format_ARGB32_Premultiplied);
    box.fill(Background);
    auto pixel = [&](int x, int y, QRgb colour) {
        if (x >= 0 && x < box.width() && y >= 0 && y < h)
            box.setPixel(x, y, colour);
    };
    constexpr QRgb dark = 0xFF4F4648;
    constexpr QRgb light = 0xFF9B8E92;
    constexpr QRgb corner = 0xFF221E1F;
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x)
            pixel(x, y, 0xFF000000);
    for (int x = 0; x <= w; ++x)
        pixel(x, 0, dark);
    for (int y = 0; y <= h; ++y)
        pixel(0, y, dark);
    for (int x = 0; x <= w; ++x)
        pixel(x, h - 1, light);
    for (int y = 0; y <= h; ++y)
        pixel(w - 1, y, light);
    pixel(1, 1, dark);
    pixel(w - 2, 1, dark);
    pixel(1, h - 2, dark);
    pixel(w - 2, h - 2, light);
    pixel(0, 0, corner);
    pixel(w - 1, 0, corner);
    pixel(w - 1, h - 1, corner);
    pixel(0, h - 1, corner);
    {
        QPainter p(&box);
        p.drawImage(w - 14, 5, Skin::SmallArr());
    }
    return *boxes.insert(w, box);
}

bool isComboVoiceBase(int base)
{
    return base >= ComboBase && base <= ComboBase + 3 * VoiceSpan && (base - ComboBase) % VoiceSpan == 0;
}

} // namespace

void KvrCon::Constructor(int part)
{
    VoiceX = part;
}

void KvrCon::InitBounds(int left, int top, int width_, int height, bool visible)
{
    Left = mLeft = left;
    Top = mTop = top;
    width = width_;
    Height = height;
    Visible = visible;
}

void KvrCon::InitParams(int offset, const QString &caption, int min, int max, int kind, int param,
                        int valueLabWidth, int, int)
{
    xIndex = offset;
    Caption = caption;
    Min = min;
    Max = max;
    CntType = kind;
    Param = param;
    ValueLabWidth = valueLabWidth;
    E_Open();
    SetCaption(Caption);
}

void KvrCon::E_Open()
{
    mValue = NotShown;
    Value = Min;
    SetMinMax(Min, Max);
    // The parts of the look that never change with the value. A caption is
    // centred by its width in the font it is drawn in, so that it stands
    // whole within the control.
    const int centred = (width - captionWidth(Caption.trimmed())) / 2;
    switch (CntType) {
    case KindMenu:
        CapLeft = xIndex == 92 ? 7 : (xIndex == 43 || xIndex == 48 || xIndex == 53) ? 47 : centred;
        valueBox(ValueLabWidth);
        break;
    case KindKnob:
        CapLeft = centred;
        KnLeft = static_cast<int>(width / 2.0 - Skin::KnobFrameSize.width() / 2);
        break;
    case KindLedUnder:
        CapLeft = centred;
        break;
    default:
        break;
    }
}

void KvrCon::SetMinMax(int min, int max)
{
    Min = min;
    Max = max;
    Offset = width / 2 - ValueLabWidth / 2;
    if (CntType == KindLed || CntType == KindLedUnder) {
        Min = 0;
        Max = 1;
    } else if (CntType == KindKnob) {
        Range = static_cast<float>(Max - Min);
    }
}

bool KvrCon::SetValue(int value)
{
    Value = value;
    if (value < 0 || value == mValue)
        return false;
    mValue = value;
    switch (CntType) {
    case KindMenu:
        ValueLab(Module_ValCaps::PARAM_LAB(Param, value));
        break;
    case KindLed:
    case KindLedUnder:
        PaintSwitch();
        break;
    case KindKnob:
        PaintKnob();
        ValueLab(knobText(value));
        break;
    default:
        break;
    }
    return true;
}

QString KvrCon::knobText(int value) const
{
    switch (Param) {
    case 0:
    case 5:
        // The note name of entry value + 24; past the end of the note list
        // the text is empty.
        return Module_ValCaps::PARAM_LAB(111, value);
    case 1:
    case 6:
        return QString::number(value - 50);
    case 2:
    case 7:
        return Module_ValCaps::PARAM_LAB(2, value);
    case 20: case 58: case 66: case 69: case 72: case 75: case 81: case 83: case 85: case 87: case 89:
        return QString::number(value - 127);
    case 91:
        return QString::number(value) + QStringLiteral(" bpm");
    case 37: case 42: case 47: case 52:
        return Module_ValCaps::PARAM_LAB(37, value);
    default:
        return QString::number(value);
    }
}

void KvrCon::Increment(int delta)
{
    // A value that came from the synth or a file may lie outside the range:
    // a step from there, either way, moves into it. At an end of the range
    // a step outward does nothing. A value menu steps through the values it
    // lists, so a step from a value it leaves out (the knob assignments
    // 111-119) lands on the nearest listed one in the step's direction.
    const int next = CntType == KindMenu ? ControlEvents::nextListed(Value, delta, listedValues())
                                         : inRange(Value + delta);
    if (next == Value || next == mValue)
        return;
    Value = next;
    A_ValueChanged(next);
}

void KvrCon::A_ValueChanged(int value)
{
    using Program_Module::PRG_Parameter;
    using Program_Module::SyncV;
    const int part = Program_Module::CUR_CHANNEL;
    if (L_ID == 0) {
        PRG_Parameter(part, xIndex, value);
        if (SyncV[0])
            PRG_Parameter(part, xIndex + LayerB, value);
    } else if (L_ID == LayerB) {
        PRG_Parameter(part, xIndex + LayerB, value);
        if (SyncV[0])
            PRG_Parameter(part, xIndex, value);
    } else if (isComboVoiceBase(L_ID)) {
        const int edited = (L_ID - ComboBase) / VoiceSpan;
        for (int v = 0; v < 4; ++v)
            if (v == edited || SyncV[static_cast<size_t>(v)])
                PRG_Parameter(part, xIndex + ComboBase + VoiceSpan * v, value);
    }
}

int KvrCon::inRange(int value) const
{
    return ControlEvents::nearestInRange(value, Min, Max);
}

bool KvrCon::E_MouseDown(ControlOwner &owner, int layerBase, int x, int y, bool contextual)
{
    if (contextual) {
        PROPERT();
        return false;
    }
    L_ID = layerBase;
    switch (CntType) {
    case KindMenu:
        A_ShowMenu(owner);
        setmenus(owner, x, y);
        return false;
    case KindLed:
        if (x <= Skin::IledR0().width() && y <= Skin::IledR0().height() + 7)
            toggle();
        return false;
    case KindLedUnder:
        if (y <= Skin::IledR0().height())
            toggle();
        return false;
    case KindKnob:
        switch (ControlPreferences::knobMotion()) {
        case ControlPreferences::CircularMotion:
            return true;
        case ControlPreferences::LinearMotion:
            // A value outside the range (from the synth or a file) shows at
            // the nearer end: the drag counts from there.
            BackValue = inRange(mValue);
            sValue = y;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void KvrCon::toggle()
{
    // A lit LED goes out, whatever value outside 0..1 lit it.
    const int next = Value != 0 ? 0 : 1;
    if (next == mValue)
        return;
    Value = next;
    A_ValueChanged(next);
}

void KvrCon::E_MouseDrag(int x, int y)
{
    if (CntType != KindKnob)
        return;
    switch (ControlPreferences::knobMotion()) {
    case ControlPreferences::CircularMotion: {
        const int c = width / 2;
        const int next = inRange(Min + KnobImg_Turn(x, y, c));
        if (next == mValue)
            return;
        // A value outside the range (from the synth or a file) stands at the
        // nearer end, as the knob shows it.
        const int at = inRange(mValue);
        const double middle = (Max + Min) / 2.0;
        if (at == Max && next < middle)
            return;
        if (at == Min && next > middle)
            return;
        A_ValueChanged(next);
        break;
    }
    case ControlPreferences::LinearMotion: {
        const int next = inRange(BackValue + (sValue - y));
        if (next == nValue || next == mValue)
            return;
        nValue = next;
        A_ValueChanged(next);
        mValue = next;
        break;
    }
    default:
        break;
    }
}

int KvrCon::KnobImg_Turn(int x, int y, int c) const
{
    // Degrees clockwise on the screen from straight down. atan2 gives every
    // position an angle, the centre itself included (0: straight down).
    const double dx = x - c;
    const double dy = y - c;
    double angle = std::atan2(-dx, dy) * 180.0 / M_PI;
    if (angle < 0)
        angle += 360.0;
    angle = std::clamp(angle - DeadZone, 0.0, KnobSweep);
    return static_cast<int>(angle * static_cast<double>(Range) / KnobSweep);
}

bool KvrCon::E_MouseWheel(int layerBase, int, int, int, int deltaY)
{
    L_ID = layerBase;
    if (const int step = ControlEvents::wheelStep(deltaY))
        Increment(step);
    return false;
}

void KvrCon::E_KeyDown(const QString &key)
{
    if (CntType != KindLed && CntType != KindKnob && CntType != KindLedUnder)
        return;
    if (const int step = ControlEvents::arrowKeyStep(key))
        Increment(step);
}

void KvrCon::ChBounds(int dx, int dy)
{
    Left = mLeft + dx;
    Top = mTop + dy;
}

void KvrCon::ChBoundsR()
{
    Left = mLeft;
    Top = mTop;
}

bool KvrCon::IsMe(int x, int y) const
{
    return DrawnScale::hits(Visible, Left, Top, width, Height, x, y);
}

void KvrCon::SetCaption(const QString &caption)
{
    Caption = caption;
}

void KvrCon::ValueLab(const QString &text)
{
    ValueLabel = text;
}

void KvrCon::PaintKnob()
{
    const float k = static_cast<float>(KnobSweep / static_cast<double>(Range));
    const double index =
        (KnobSweep - (static_cast<double>(Range) - (Value - Min)) * static_cast<double>(k)) / DegreesPerFrame;
    if (!std::isfinite(index))
        KnobIndex = 0;
    else
        KnobIndex = std::clamp(static_cast<int>(std::clamp(index, -1.0, LastKnobFrame + 1.0)), 0, LastKnobFrame);
}

void KvrCon::PaintSwitch()
{
    ledLit_ = Value != 0;
}

void KvrCon::Repaint()
{
    // The look is drawn from state: only the parts worked out from the value
    // are brought up to date.
    if (CntType == KindKnob)
        PaintKnob();
    else if (CntType == KindLed || CntType == KindLedUnder)
        PaintSwitch();
}

const QImage *KvrCon::knobFrame() const
{
    if (CntType != KindKnob || mValue == NotShown)
        return nullptr;
    return &Skin::knobFrames()[static_cast<size_t>(KnobIndex)];
}

void KvrCon::ImageG(QPainter &g, float scale) const
{
    if (!Visible)
        return;
    g.save();
    if (DrawnScale::mapOnto(g, bounds(), scale)) {
        g.fillRect(QRect(0, 0, width, Height), QColor::fromRgb(Background));
        paintCaption(g);
        paintValue(g);
    }
    g.restore();
}

void KvrCon::ImageCaption(QPainter &g, float scale) const
{
    if (!Visible || Caption.isEmpty())
        return;
    g.save();
    if (DrawnScale::mapOnto(g, bounds(), scale))
        paintCaption(g);
    g.restore();
}

void KvrCon::ImageValue(QPainter &g, float scale) const
{
    if (!Visible || mValue == NotShown)
        return;
    // At natural size the value's look lies within the control (its texts
    // fit their places): no clip to set up, which costs more than the look.
    // The painter's pen and font are left as the look set them.
    if (scale == 1.0f) {
        g.translate(Left, Top);
        paintValue(g);
        g.translate(-Left, -Top);
        return;
    }
    g.save();
    if (DrawnScale::mapOnto(g, bounds(), scale))
        paintValue(g);
    g.restore();
}

void KvrCon::paintCaption(QPainter &p) const
{
    p.setFont(captionFont());
    p.setPen(QColor::fromRgb(CaptionColour));
    switch (CntType) {
    case KindMenu:
    case KindLedUnder:
        Skin::drawText(p, QPoint(CapLeft, 30), Caption);
        break;
    case KindLed:
        Skin::drawText(p, QPoint(30, 12), Caption);
        break;
    case KindKnob:
        Skin::drawText(p, QPoint(CapLeft, 59), Caption);
        break;
    default:
        break;
    }
}

void KvrCon::paintValue(QPainter &p) const
{
    if (mValue == NotShown)
        return;
    switch (CntType) {
    case KindMenu:
        p.drawImage(0, 0, valueBox(ValueLabWidth));
        p.setFont(captionFont());
        p.setPen(QColor::fromRgb(MenuTextColour));
        Skin::drawText(p, QPoint(5, 13), ValueLabel);
        break;
    case KindLed:
        p.drawImage(0, 2, ledLit_ ? Skin::IledR1() : Skin::IledR0());
        break;
    case KindLedUnder:
        p.drawImage((width - Skin::IledR0().width()) / 2, 3, ledLit_ ? Skin::IledR1() : Skin::IledR0());
        break;
    case KindKnob: {
        p.drawImage(KnLeft, 0, *knobFrame());
        p.setFont(knobTextFont());
        p.setPen(QColor::fromRgb(KnobTextColour));
        const int left = Offset + static_cast<int>((ValueLabWidth - estimatedWidth(ValueLabel)) / 2.0);
        Skin::drawText(p, QPoint(left, KnobTextBaseline), ValueLabel);
        break;
    }
    default:
        break;
    }
}

void KvrCon::A_ShowMenu(ControlOwner &owner)
{
    if (xIndex != PushItNote)
        return;
    const QRect window = owner.windowGeometry();
    const int parameter = xIndex + L_ID;
    const int left = window.left() + window.width() - PickerWidthFromRight;
    const int top = window.top() + Top + Height;
    Views::notify<SplitPointPickerView>([&](SplitPointPickerView &picker) { picker.ShowMe(parameter, left, top); });
}

ValueMenuItem KvrCon::valueMenu() const
{
    switch (Param) {
    case 40:
    case 77:
    case 78:
    case 79:
    case 80:
        return ValueMenus::destinations(Param);
    case 105:
        return ValueMenus::assignments();
    default:
        return ValueMenus::flatList(Param);
    }
}

std::vector<int> KvrCon::listedValues() const
{
    std::vector<int> values;
    if (Param != NoteCaptions) {
        for (int value : valueMenu().leafTags())
            if (value >= Min && value <= Max)
                values.push_back(value);
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }
    // The note names (the push-it note and the split point pick from a
    // keyboard) and a list that names nothing within the range: every value
    // of the range.
    if (values.empty())
        for (int value = Min; value <= Max; ++value)
            values.push_back(value);
    return values;
}

void KvrCon::setmenus(ControlOwner &owner, int x, int)
{
    BaseMenu = ValueMenuItem();
    // The note names pop up no menu: a click opens the keyboard picker
    // (A_ShowMenu).
    if (Param == NoteCaptions)
        return;
    BaseMenu = valueMenu();
    popUpAndApply(owner, x);
}

void KvrCon::popUpAndApply(ControlOwner &owner, int x)
{
    const QPoint pointer = owner.pointerScreenPosition();
    const std::optional<int> chosen = owner.popUpMenu(BaseMenu, QPoint(pointer.x() - x, pointer.y()));
    if (chosen)
        A_ValueChanged(*chosen);
}

QList<std::pair<QString, QString>> KvrCon::propertyRows() const
{
    const auto number = [](int n) { return QString::number(n); };
    return {
        {QStringLiteral("Left"), number(Left)},
        {QStringLiteral("Top "), number(Top)},
        {QStringLiteral("Width"), number(width)},
        {QStringLiteral("Height"), number(Height)},
        {QStringLiteral("Visible "), Visible ? QStringLiteral("Y") : QStringLiteral("N")},
        {QStringLiteral("Index "), number(xIndex)},
        {QStringLiteral("Caption "), Caption},
        {QStringLiteral("Min "), number(Min)},
        {QStringLiteral("Max "), number(Max)},
        {QStringLiteral("CntType "), number(CntType)},
        {QStringLiteral("ValueLabWidth "), number(ValueLabWidth)},
        {QStringLiteral("Param "), number(Param)},
    };
}

void KvrCon::PROPERT() const
{
    const QList<std::pair<QString, QString>> rows = propertyRows();
    Views::notify<ControlPropertiesView>([&](ControlPropertiesView &window) { window.showProperties(rows); });
}
