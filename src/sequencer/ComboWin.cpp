#include "ComboWin.h"

#include "controls/ControlEvents.h"
#include "core/Catalogue.h"
#include "core/SequencerSteps.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

SingleWindow<ComboWin> instance;

constexpr int Rows = Seq_Module::HighestValue + 1;

// The decimal number at the start of a text, 0 when it does not begin with one.
int leadingNumber(const QString &text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        if (value > 100000)
            break;
    }
    return value;
}

} // namespace

ComboWin *ComboWin::accessor()
{
    return instance.get([] { return new ComboWin; });
}

ComboWin *ComboWin::current()
{
    return instance;
}

ComboWin::ComboWin()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    CombB = new QComboBox(this);
    CombB->setEditable(true);
    CombB->setInsertPolicy(QComboBox::NoInsert);
    CombB->setCompleter(nullptr);
    CombB->setMaxVisibleItems(20);
    CombB->setFont(Skin::font(QStringLiteral("System"), 12));
    CombB->setGeometry(0, 0, 91, 22);
    setFixedSize(CombB->size());
    connect(CombB, &QComboBox::activated, this, [this](int) { CombB_Change(); });
    CombB->installEventFilter(this);
}

int ComboWin::heldValue() const
{
    return PIndex >= 0 && PIndex < Seq_Module::Steps ? Seq_Module::SEQ_PARM[static_cast<size_t>(PIndex)] : -1;
}

bool ComboWin::stepsFromUnlistedValue(const QEvent &event) const
{
    // Only while the box shows no row: it holds a value it does not list.
    if (CombB->currentIndex() >= 0 || CombB->count() == 0)
        return false;
    const int held = heldValue();
    if (held >= 0 && held < CombB->count())
        return false;
    if (event.type() == QEvent::Wheel)
        return static_cast<const QWheelEvent &>(event).angleDelta().y() != 0;
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Control passes them to the text; Alt+Down opens the list.
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool ComboWin::eventFilter(QObject *watched, QEvent *event)
{
    // A step (the wheel, an arrow or page key) from a value the list does not
    // hold (a reset, a rest, or a byte above 127 from the synth or a file)
    // goes to the nearer end of the list, either way, as a knob's does; the
    // box by itself would go to its first row.
    if (watched == CombB && stepsFromUnlistedValue(*event)) {
        const int row = ControlEvents::nearestInRange(heldValue(), 0, CombB->count() - 1);
        CombB->setCurrentIndex(row);
        Q_EMIT CombB->activated(row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ComboWin::ShowMe(const QString &kind, int index, int left, int top, int layer)
{
    LayerID = layer;
    PIndex = index;
    {
    // Filling and preselecting the list is no choice of the user's.
    const Declarations::ShowingGuard showing;
    CombB->clear();
    TyPeX = kind;
    QStringList rows;
    rows.reserve(Rows);
    for (int v = 0; v < Rows; ++v)
        rows.append(kind == QLatin1String("K") ? Declarations::seqStepName(v) : QString::number(v));
    CombB->addItems(rows);
    const int value = heldValue();
    if (value >= 0 && value < Rows) {
        CombB->setCurrentIndex(value);
    } else {
        CombB->setCurrentIndex(-1);
        CombB->setEditText(QString());
    }
    }
    move(left - width(), top);
    showInFront(*this);
}

void ComboWin::CombB_Change()
{
    if (CombB->currentIndex() < 0 || Declarations::GONOT)
        return;
    const int value = TyPeX == QLatin1String("S") ? leadingNumber(CombB->currentText()) : CombB->currentIndex();
    if (value < 0 || value > Seq_Module::HighestValue)
        return;
    Seq_Module::writeStep(LayerID, PIndex, value);
}

void ComboWin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hide();
}
