/*
 * Draws one 16-step track and turns mouse presses on it into signals. SetSlider renders a step
 * into its own picture, with its highlight and caption baked in, and paintEvent only copies those
 * pictures over the background, so a change of value, highlight or caption style needs SetSlider
 * again. A press is resolved to a kind (CurCnt) and a step (Cur_Slid), which the move and release
 * handlers then act on. They read the sequence from Seq_Module::SEQ_PARM but never write it.
 */
#include "SeqClass.h"

#include "DrawnText.h"

#include "core/SequencerSteps.h"
#include "platform/SequencerSkin.h"
#include "platform/SkinFonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

using DrawnText::rgb;

constexpr int StepPictureWidth = 27;
constexpr int StepPictureLeft = 5; // within its column
constexpr int ResetTop = 3;
constexpr int ResetHeight = 13;
constexpr int ResetCaptionSize = 10;
constexpr int ResetCaptionBaseline = 13;
constexpr int SliderTop = 17;
constexpr int SliderHeight = 125;
// Added to the 125 of SliderHeight, this ends the slider zone at 17 + 125 + 9 = 151, which is
// BarBottom. It is also the height of the bar for value 0.
constexpr int SliderZoneExtra = 9;
constexpr int LabelTop = 155;
constexpr int LabelHeight = 15;
constexpr int LabelBaseline = 163;
constexpr int BarLeft = 7;
constexpr int BarWidth = 16;
constexpr int BarBottom = 151;
constexpr int PanelHeight = 153;
constexpr int PanelColour = 0x1B496C;
constexpr int DimCaption = 0x009F9F;
constexpr int BrightCaption = 0x00FFFF;
constexpr int White = 0xFFFFFF;
constexpr int Red = 0xFF0000;

// The small reset button at the top of a step with its caption ("RST", or
// "OFF" on a rest) centred on its face; a caption wider than the face is
// drawn a size smaller until it fits.
void drawResetButton(QPainter &p, int colour, const QString &caption)
{
    const QImage &button = Skin::littlbut();
    p.drawImage(QPoint(0, ResetTop), button);
    // Two pixels are left free on either side of the caption. The shrinking stops at size 7, even
    // if the caption is still wider than that.
    const int face = button.width() - 4;
    int size = ResetCaptionSize;
    while (size > 7 && QFontMetrics(DrawnText::font(size)).horizontalAdvance(caption) > face)
        --size;
    const int width = QFontMetrics(DrawnText::font(size)).horizontalAdvance(caption);
    DrawnText::draw(p, (button.width() - width + 1) / 2, ResetCaptionBaseline, size, colour, caption);
}

} // namespace

SeqClass::SeqClass(int seqIndex, QWidget *parent)
    : QWidget(parent)
    , SeqIndex(seqIndex)
{
    // The size must be set before Initialize, which derives the column width (458 / 16 = 28) and
    // the picture heights from it.
    resize(DefaultWidth, DefaultHeight);
    Initialize();
}

void SeqClass::Initialize()
{
    Initialized = true;
    StepWidth = width() / 16;
    SliderWidth = 16;
    for (int k = 0; k < 16; ++k) {
        const auto i = static_cast<size_t>(k);
        ResetBut[i] = LabelObject{};
        ResetBut[i].Top = ResetTop;
        ResetBut[i].Height = ResetHeight;
        Slider[i] = LabelObject{};
        Slider[i].Top = SliderTop;
        Slider[i].Height = SliderHeight;
        Slider[i].SliderBack = QImage(StepPictureWidth, height(), QImage::Format_ARGB32_Premultiplied);
        Slider[i].SliderBack.fill(Qt::transparent);
        Label[i] = LabelObject{};
        Label[i].Top = LabelTop;
        Label[i].Height = LabelHeight;
    }
    ParentBackColor = 0x221E20;

    m_background = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_background.fill(Qt::transparent);
    QPainter p(&m_background);
    // The page colour goes down first, from y 145; the panel drawn next covers it down to its own
    // bottom edge, so only the label row and the corners keep it.
    p.fillRect(0, 145, width(), 120, rgb(ParentBackColor));
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0.5, 0.5, width() - 1, PanelHeight - 1), 2.5, 2.5);
    p.fillPath(panel, rgb(PanelColour));
    p.setPen(rgb(White));
    p.drawPath(panel);
    p.end();
    // Taken at x 10, clear of the rounded corners and the side border, so the same strip fits
    // under all 16 columns.
    m_strip = m_background.copy(10, 0, StepPictureWidth, height());
    update();
}

QRect SeqClass::stepArea(int step) const
{
    // Step 3 starts at 28 * 3 + 5 = 89. Pictures are 27 wide in columns of 28, so neighbours never
    // overlap.
    return {StepWidth * step + StepPictureLeft, 0, StepPictureWidth, height()};
}

void SeqClass::SetSlider(int step, int value)
{
    if (!Initialized)
        Initialize();
    if (step < 0 || step > 15)
        return;
    LabelObject &slider = Slider[static_cast<size_t>(step)];
    QImage &picture = slider.SliderBack;
    // A plain strip of the panel with its border lines and the page below.
    picture = m_strip.copy();
    QPainter p(&picture);

    // Visible serves as the highlight flag here; a step that is not highlighted is still drawn,
    // with the other bar picture and a white label.
    const bool lit = slider.Visible;
    if (value >= 0 && value <= Seq_Module::HighestValue) {
        drawResetButton(p, DimCaption, QStringLiteral("RST"));
        const QImage &bar = lit ? Skin::VLedsm3() : Skin::VLedsm2();
        // The bar grows upwards from BarBottom: value 0 is 9 pixels high, value 125 is 134 and
        // starts at 151 - 134 = 17, the slider's top. The source is cut from the foot of the
        // picture, so its lower part stays in place as the bar grows.
        const int barHeight = value + SliderZoneExtra;
        p.drawImage(QRect(BarLeft, BarBottom - barHeight, BarWidth, barHeight), bar,
                    QRect(0, bar.height() - barHeight, BarWidth, barHeight));
        // Keeps short numbers roughly centred: 7 starts at 8, 42 at 5, 100 at 3. Note names start
        // at 3 whatever the value.
        const int left = Assoc == 1 ? 3 : value < 10 ? 8 : value < 100 ? 5 : 3;
        DrawnText::draw(p, left, LabelBaseline, 11, lit ? BrightCaption : White, labelText(value));
        // Stored only in this branch, so a reset or rest leaves the earlier plain value for the
        // reset button to bring back.
        mValue[static_cast<size_t>(step)] = value;
    } else if (value == Seq_Module::ResetValue) {
        drawResetButton(p, BrightCaption, QStringLiteral("RST"));
        DrawnText::draw(p, 3, LabelBaseline, 11, lit ? BrightCaption : White, labelText(value));
    } else if (value == Seq_Module::RestValue) {
        drawResetButton(p, BrightCaption, QStringLiteral("OFF"));
        DrawnText::draw(p, 3, LabelBaseline, 11, lit ? Red : White, labelText(value));
    } else if (value > Seq_Module::RestValue) {
        // A byte no step should hold: no bar can show it, but its number
        // says what the step holds, and the reset button, which acts on it,
        // is there to be seen.
        drawResetButton(p, DimCaption, QStringLiteral("RST"));
        DrawnText::draw(p, 3, LabelBaseline, 11, lit ? BrightCaption : White, labelText(value));
    }
    p.end();
    PaintSlider(step);
}

QString SeqClass::labelText(int value) const
{
    if (value > Seq_Module::RestValue)
        return QString::number(value);
    return Seq_Module::stepCaption(value, Assoc == 1);
}

void SeqClass::PaintSlider(int step)
{
    update(stepArea(step));
}

void SeqClass::SetAllSliders()
{
    // SEQ_PARM holds the tracks one after another, 16 steps each: step 5 of track 2 is entry 37.
    for (int k = 0; k < 16; ++k)
        SetSlider(k, Seq_Module::SEQ_PARM[static_cast<size_t>(SeqIndex * 16 + k)]);
}

void SeqClass::SelectSliders(int first, int last, bool on)
{
    for (LabelObject &slider : Slider)
        slider.Visible = false;
    for (int k = std::max(first, 0); k <= std::min(last, 15); ++k)
        Slider[static_cast<size_t>(k)].Visible = on;
    // Steps that lost the highlight need new pictures as well, so the whole track is rendered
    // again.
    SetAllSliders();
}

void SeqClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_background);
    for (int k = 0; k < 16; ++k)
        p.drawImage(stepArea(k).topLeft(), Slider[static_cast<size_t>(k)].SliderBack);
}

int SeqClass::FindIndex(int x) const
{
    // Both bounds are strict: x 30 is step 1, but x 28, on the line between two columns, belongs
    // to no step, nor does anything from 448 on.
    for (int k = 0; k < 16; ++k)
        if (StepWidth * k < x && x < StepWidth * (k + 1))
            return k;
    return -1;
}

int SeqClass::findInRow(const LabelObject &row, int extra, int code, int x, int y)
{
    // The first element stands for its whole row, as all 16 share top and height. The rows cover y
    // 4-15 (reset), 18-150 (slider) and from 156 (label), so at most one can match. CurCnt changes
    // only on a hit.
    const int k = FindIndex(x);
    if (k < 0 || !(row.Top < y && y < row.Top + row.Height + extra))
        return -1;
    CurCnt = code;
    return k;
}

int SeqClass::FindSlider(int x, int y)
{
    return findInRow(Slider[0], SliderZoneExtra, 12, x, y);
}

int SeqClass::FindLabel(int x, int y)
{
    return findInRow(Label[0], 0, 11, x, y);
}

int SeqClass::FindReset(int x, int y)
{
    return findInRow(ResetBut[0], 0, 10, x, y);
}

void SeqClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Cleared before the search, so a press that hits nothing leaves the release with nothing to
    // do; such a press is passed on to the parent.
    CurCnt = 0;
    Q_EMIT Hide_Combo();
    Drag_ON = false;
    int k = FindSlider(at.x(), at.y());
    if (k < 0)
        k = FindLabel(at.x(), at.y());
    if (k < 0)
        k = FindReset(at.x(), at.y());
    if (k < 0) {
        event->ignore();
        return;
    }
    Cur_Slid = k;
    Drag_ON = CurCnt == 12;
    event->accept();
}

void SeqClass::mouseMoveEvent(QMouseEvent *event)
{
    if (!Drag_ON || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    // In this mode the drag moves on to the step under the pointer, so one stroke can draw over
    // several steps. Otherwise, or between columns, it stays on the step it had.
    if (Declaration_Module::GrMode == 1) {
        const int k = FindIndex(at.x());
        if (k >= 0)
            Cur_Slid = k;
    }
    const int n = SeqIndex * 16 + Cur_Slid;
    const int top = Seq_Module::stepTop(n);
    // One pixel is one value. With a top of 125, y 22 gives 125, y 47 gives 100 and y 147 gives 0;
    // the clamp holds the value when the pointer goes beyond.
    int v = top - ((at.y() - 5) - Slider[0].Top);
    v = std::clamp(v, 0, Seq_Module::HighestValue);
    if (v != Seq_Module::SEQ_PARM[static_cast<size_t>(n)])
        Q_EMIT ValueChanged(n, v);
}

void SeqClass::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The step released over is the one changed, even if the press began on another reset button.
    // Track 0 cycles through three states, for example 60, reset, rest, 60; the other tracks
    // switch between reset and the remembered value, which is 0 until a plain value has been
    // drawn.
    if (CurCnt == 10) {
        const int j = FindReset(at.x(), at.y());
        if (j < 0)
            return;
        const int n = SeqIndex * 16 + j;
        const int c = Seq_Module::SEQ_PARM[static_cast<size_t>(n)];
        const int remembered = mValue[static_cast<size_t>(j)];
        int next;
        if (SeqIndex == 0)
            next = c == Seq_Module::ResetValue ? Seq_Module::RestValue : c == Seq_Module::RestValue ? remembered
                                                                                                   : Seq_Module::ResetValue;
        else
            next = c == Seq_Module::ResetValue ? remembered : Seq_Module::ResetValue;
        Q_EMIT ValueChanged(n, next);
    } else if (CurCnt == 11) {
        const int j = FindLabel(at.x(), at.y());
        if (j < 0)
            return;
        Q_EMIT Label_Click(j, x() + j * StepWidth, y() + LabelTop);
    }
}

void SeqClass::wheelEvent(QWheelEvent *event)
{
    // Left to the parent widget, which then receives the wheel event.
    event->ignore();
}
