/*
 * Lets a slider set the opacity of a window that ShowMe names. ShowMe stores the target and its
 * index, then moves the slider; the slider's signal runs Slider1_ValueChanged, which updates the
 * label, the target window and TransPar together. The one instance is hidden, not destroyed, when
 * it loses activation, and so serves one target after another.
 */
#include "TransWin.h"

#include "core/Stores.h"
#include "platform/SkinFonts.h"
#include "platform/SingleWindow.h"

#include <QEvent>
#include <QLabel>
#include <QSlider>

namespace {

SingleWindow<TransWin> instance;

QString percentText(int value)
{
    return QString::number(value) + QStringLiteral(" %");
}

bool validIndex(int index)
{
    return index >= 0 && index < static_cast<int>(Declaration_Module::TransPar.size());
}

} // namespace

TransWin *TransWin::accessor()
{
    // No show step is given: the pop-up has no target until ShowMe sets one and shows it.
    return instance.get([] { return new TransWin; });
}

TransWin::TransWin()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QString());
    resize(160, 64);

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setGeometry(9, 6, 100, 23);
    Slider1->setRange(10, 100);
    Slider1->setValue(100);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(20);
    Slider1->setTracking(true);

    StaticT = new QLabel(QStringLiteral("0"), this);
    StaticT->setGeometry(121, 6, 34, 20);
    StaticT->setAlignment(Qt::AlignCenter);
    StaticT->setFont(Skin::font(QStringLiteral("System"), 12));
    QPalette palette = StaticT->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    StaticT->setPalette(palette);

    connect(Slider1, &QSlider::valueChanged, this, &TransWin::Slider1_ValueChanged);

    // Only the row with the slider and its label shows.
    setFixedSize(160, 35);
}

void TransWin::ShowMe(QWidget *target, int index)
{
    // Target and index must be set before the slider moves, since setValue calls
    // Slider1_ValueChanged at once; otherwise the previous target would take the new opacity and
    // its kept value would be overwritten.
    FFF = target;
    PIndex = index;
    // An entry of 0 means nothing was kept for that index, and the slider stays where it last
    // stood.
    if (validIndex(index) && Declaration_Module::TransPar[static_cast<size_t>(index)] > 0)
        Slider1->setValue(Declaration_Module::TransPar[static_cast<size_t>(index)]);
    // Written here as well because setValue raises no signal when the value is unchanged.
    StaticT->setText(percentText(Slider1->value()));
    show();
    raise();
    activateWindow();
}

void TransWin::Slider1_ValueChanged(int value)
{
    const float opacity = static_cast<float>(value / 100.0);
    StaticT->setText(percentText(value));
    // FFF is a QPointer and turns null when the target is destroyed; then only the label follows
    // the slider and nothing is kept.
    if (!FFF)
        return;
    // Opacity belongs to the top-level window, which the target may merely lie in. A value of 55
    // gives 0.55.
    FFF->window()->setWindowOpacity(opacity);
    if (validIndex(PIndex))
        Declaration_Module::TransPar[static_cast<size_t>(PIndex)] = value;
}

void TransWin::Event_Deactivate()
{
    hide();
}

void TransWin::changeEvent(QEvent *event)
{
    // Losing activation counts only while the pop-up is visible, so a change that arrives when it
    // is already hidden does nothing.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        Event_Deactivate();
    QWidget::changeEvent(event);
}
