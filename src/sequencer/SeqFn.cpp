/*
 * Turns clicks and slider moves in the tool window into changes of a step range. The chosen track
 * and the range, counted from 0, are kept in Seq_Module and outlast the window; Event_Activate
 * puts the range back into the sliders. Track buttons, slider moves and activation end in
 * SeqNu_Click, which redraws the highlight on the page. Chords, functions and nudges pass through
 * ApplyChord and ApplyFunction to the StepFunctions object. followLayer has to run before a
 * change, so that the change reaches the layer shown.
 */
#include "SeqFn.h"

#include "LittleArrows.h"
#include "SeqAE.h"
#include "SeqClass.h"

#include "controls/NoteKeys.h"
#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace {

SingleWindow<SeqFn> instance;

constexpr int WindowWidth = 611;
constexpr int WindowHeight = 142;
// A row is 13 px of content plus a 1 px line, 14 px in all, so the style sheet asks for
// ListRowHeight - 1.
constexpr int ListRowHeight = 14;

QLabel *label(QWidget *parent, const QString &text, QRect at, int size, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setFont(Skin::font(QString(), size, bold));
    l->setAlignment(align);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(palette);
    return l;
}

QListWidget *list(QWidget *parent, const QStringList &rows, QRect at)
{
    auto *l = new QListWidget(parent);
    l->setGeometry(at);
    l->setFont(Skin::font(QString(), 11));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setFocusPolicy(Qt::NoFocus);
    l->setFrameShape(QFrame::NoFrame);
    l->setUniformItemSizes(true);
    // Rows on 3D3D3D with white text and horizontal lines between them; the
    // selected row's text black on the list's own highlight.
    l->setStyleSheet(QStringLiteral("QListWidget { background: #3D3D3D; color: #FFFFFF; outline: none; }"
                                    "QListWidget::item { height: %1px; border-bottom: 1px solid #5A5A5A; }"
                                    "QListWidget::item:selected { color: #000000; background: #B4CDE6; }")
                          .arg(ListRowHeight - 1));
    for (const QString &row : rows)
        l->addItem(row);
    return l;
}

// Does nothing when no page is open, and skips null entries among the page's tracks.
template <typename Call>
void onTracks(Call &&call)
{
    if (SeqAE *page = SeqAE::current())
        for (SeqClass *track : page->SeqC)
            if (track)
                call(*track);
}

} // namespace

SeqFn *SeqFn::accessor()
{
    return instance.get([] { return new SeqFn; }, [](SeqFn &window) { window.show(); });
}

SeqFn *SeqFn::current()
{
    return instance;
}

SeqFn::SeqFn()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    NoteKeys::playIn(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer Functions"));
    setFixedSize(WindowWidth, WindowHeight);

    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QStringLiteral("Seq %1").arg(i + 1), this);
        button->setGeometry(3, 12 + 32 * i, 69, 18);
        button->setFont(Skin::font(QString(), 11));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, i] { SeqNu_Click(i); });
        SeqNu[static_cast<size_t>(i)] = button;
    }
    label(this, QStringLiteral("Sequencer Functions"), {97, 13, 186, 20}, 14, true);
    label(this, QStringLiteral("From Step"), {78, 43, 59, 20}, 11);
    label(this, QStringLiteral("To Step"), {78, 70, 59, 20}, 11);
    for (int i = 0; i < 2; ++i) {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setGeometry(139, i == 0 ? 45 : 73, 100, 16);
        // From runs 0-14 and To 1-15, so the other slider can still stand one step away at either
        // end: From 14 leaves To 15.
        slider->setRange(i == 0 ? 0 : 1, i == 0 ? 14 : 15);
        // Set before the connect below, so these starting values do not overwrite the range kept
        // in Seq_Module.
        slider->setValue(i == 0 ? 0 : 1);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setTracking(true);
        slider->setFocusPolicy(Qt::NoFocus);
        connect(slider, &QSlider::valueChanged, this, [this, i](int) { qSv_ValueChanged(i); });
        qSv[static_cast<size_t>(i)] = slider;
        Qsp[static_cast<size_t>(i)] =
            label(this, QStringLiteral("-"), {245, i == 0 ? 41 : 69, 30, 20}, 12, false, Qt::AlignCenter);
    }
    label(this, QStringLiteral("Chords"), {287, -4, 100, 20}, 12);
    List1 = list(this, StepFunctions::chordNames(), {287, 13, 100, 127});
    label(this, QStringLiteral("Functions"), {399, -4, 100, 20}, 12);
    List2 = list(this, StepFunctions::functionNames(), {399, 13, 100, 127});
    // clicked also comes for a second click on the same row, so a chord or function can be applied
    // repeatedly. It does not come when a handler clears the other list's row in code.
    connect(List1, &QListWidget::clicked, this, [this](const QModelIndex &at) { List1_CellClick(at.row()); });
    connect(List2, &QListWidget::clicked, this, [this](const QModelIndex &at) { List2_CellClick(at.row()); });
    label(this, QStringLiteral("Control Adjust"), {498, -4, 93, 20}, 12);
    LittleArrows1 = new LittleArrows(this);
    LittleArrows1->setGeometry(511, 16, 13, 23);
    connect(LittleArrows1, &LittleArrows::Up, this, [this] { ApplyFunction(StepFunctions::NudgeUp); });
    connect(LittleArrows1, &LittleArrows::Down, this, [this] { ApplyFunction(StepFunctions::NudgeDown); });
    BevelButton1 = new QPushButton(QStringLiteral("Undo"), this);
    BevelButton1->setGeometry(523, 74, 60, 20);
    BevelButton2 = new QPushButton(QStringLiteral("Done"), this);
    BevelButton2->setGeometry(523, 101, 60, 20);
    for (QPushButton *button : {BevelButton1, BevelButton2}) {
        button->setFont(Skin::font(QString(), 12));
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(BevelButton1, &QPushButton::clicked, this, &SeqFn::BevelButton1_Action);
    connect(BevelButton2, &QPushButton::clicked, this, &SeqFn::BevelButton2_Action);

    Declaration_Module::SeqFun_Win = 1;
    // Registered last: the notice of a dropped history uses BevelButton1, which must exist by
    // then.
    m_history.reset(this);
}

SeqFn::~SeqFn()
{
    // A window destroyed late must not clear the pointer to a newer one.
    if (instance == this)
        instance = nullptr;
}

// Sets the layer before the window appears, because showing may activate it. The placement happens
// once per window and needs a parent: with the parent's centre at x = 500, the left edge goes to
// 500 - 305 = 195.
void SeqFn::ShowMe(QWidget *parent, int layer)
{
    followLayer(layer);
    if (parent && !m_placed) {
        const QRect over = parent->window()->frameGeometry();
        move(over.center().x() - width() / 2, over.top() + 40);
        m_placed = true;
    }
    showInFront(*this);
    // Shown again while it was active: the activation does not come anew.
    if (isActiveWindow())
        Event_Activate();
}

void SeqFn::followLayer(int layer)
{
    // A history dropped with its layer leaves nothing to undo; a window
    // that had none keeps "Undo" as it was.
    const bool hadHistory = StepFunctions::canUndo();
    functions.setLayer(layer);
    if (hadHistory && !StepFunctions::canUndo())
        BevelButton1->setEnabled(false);
}

void SeqFn::functionsHistoryDropped()
{
    BevelButton1->setEnabled(false);
}

void SeqFn::SeqNu_Click(int track)
{
    Seq_Module::SeqFunSeq = track;
    // The tracks are cleared first, since the highlight may still stand on the track chosen
    // before.
    clearPageHighlight();
    if (SeqAE *page = SeqAE::current())
        if (track >= 0 && track < 4 && page->SeqC[static_cast<size_t>(track)])
            page->SeqC[static_cast<size_t>(track)]->SelectSliders(Seq_Module::SeqFunFrom, Seq_Module::SeqFunTo, true);
}

// Keeps From below To by pushing the other slider. With From 2 and To 4, moving From to 6 sets To
// to 7; that setValue calls this method again with index 1, where 7 <= 6 fails, so the exchange
// stops. The labels count from 1 and then read 7 and 8.
void SeqFn::qSv_ValueChanged(int index)
{
    if (index == 0) {
        Seq_Module::SeqFunFrom = qSv[0]->value();
        if (Seq_Module::SeqFunFrom >= Seq_Module::SeqFunTo)
            qSv[1]->setValue(Seq_Module::SeqFunFrom + 1);
    } else {
        Seq_Module::SeqFunTo = qSv[1]->value();
        if (Seq_Module::SeqFunTo <= Seq_Module::SeqFunFrom)
            qSv[0]->setValue(Seq_Module::SeqFunTo - 1);
    }
    Qsp[0]->setText(QString::number(Seq_Module::SeqFunFrom + 1));
    Qsp[1]->setText(QString::number(Seq_Module::SeqFunTo + 1));
    SeqNu_Click(Seq_Module::SeqFunSeq);
}

// Drops the selection in the other list, so the two lists together show only the last choice.
void SeqFn::List1_CellClick(int row)
{
    List2->clearSelection();
    List2->setCurrentRow(-1);
    if (row >= 0)
        ApplyChord(row);
}

void SeqFn::List2_CellClick(int row)
{
    List1->clearSelection();
    List1->setCurrentRow(-1);
    // The row is passed on as the function code, so the order of functionNames() has to match the
    // codes.
    if (row >= 0)
        ApplyFunction(row);
}

void SeqFn::ApplyChord(int chord)
{
    functions.ApplyChord(chord);
    BevelButton1->setEnabled(true);
}

void SeqFn::ApplyFunction(int code)
{
    functions.ApplyFunction(code);
    BevelButton1->setEnabled(true);
}

void SeqFn::BevelButton1_Action()
{
    // canUndo is asked after the undo, so the button goes off with the last change taken back and
    // stays on while older ones remain.
    if (functions.Undo() && !StepFunctions::canUndo())
        BevelButton1->setEnabled(false);
}

void SeqFn::BevelButton2_Action()
{
    clearPageHighlight();
    close();
}

void SeqFn::clearPageHighlight()
{
    onTracks([](SeqClass &track) { track.SelectSliders(0, 15, false); });
}

void SeqFn::Event_Activate()
{
    // The To slider starts at 1, so a To of 0 is taken as no range chosen yet and becomes the last
    // step, 15. This comes before the sliders are set, because their handler compares From with
    // To.
    if (Seq_Module::SeqFunTo == 0)
        Seq_Module::SeqFunTo = 15;
    qSv[0]->setValue(Seq_Module::SeqFunFrom);
    qSv[1]->setValue(Seq_Module::SeqFunTo);
    // The labels and the highlight, also when neither slider moved.
    Qsp[0]->setText(QString::number(Seq_Module::SeqFunFrom + 1));
    Qsp[1]->setText(QString::number(Seq_Module::SeqFunTo + 1));
    SeqNu_Click(Seq_Module::SeqFunSeq);
    // The buttons, sliders and lists refuse focus, so the window itself takes it and gets the
    // keys.
    setFocus();
}

void SeqFn::Event_Deactivate()
{
    clearPageHighlight();
}

void SeqFn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Event_Activate();
    else
        Event_Deactivate();
}

void SeqFn::closeEvent(QCloseEvent *event)
{
    // This state lives outside the object and would outlast it, so closing resets it; the
    // constructor set SeqFun_Win to 1.
    Seq_Module::SeqFunUndo.reset();
    Declaration_Module::SeqFun_Win = 0;
    QWidget::closeEvent(event);
}
