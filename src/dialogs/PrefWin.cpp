/*
 * Shows three settings as drop-down lists and keeps them in step with Pref_Control. Each
 * activation of the window loads the stored values into the lists, and each change of a list
 * writes its value straight back through ECcom_Change, so memory is current before the window
 * closes. Closing, by the OK button or the title bar, runs closeEvent, which has Event_Close write
 * the file. List position and stored value differ for the first setting, so the two conversions in
 * Event_Activate and ECcom_Change must stay each other's inverse.
 */
#include "PrefWin.h"

#include "files/PreferenceFile.h"
#include "platform/PlainMessages.h"
#include "platform/SkinFonts.h"
#include "platform/SingleWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

SingleWindow<PrefWin> instance;

QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(Skin::font(QStringLiteral("System"), 12));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QComboBox *makeChoice(QWidget *parent, QRect geometry, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setGeometry(geometry);
    box->setFont(Skin::font(QStringLiteral("System"), 12));
    // Editable, yet typed text must not become a setting: NoInsert keeps it from being added as an
    // item, and without a completer it is not completed to one.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

PrefWin *PrefWin::accessor()
{
    return instance.get([] { return new PrefWin; }, [](PrefWin &window) {
        window.show();
        window.activateWindow();
    });
}

PrefWin *PrefWin::current()
{
    return instance;
}

PrefWin::PrefWin()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(492, 311);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(20, 14, 452, 269);
    TabPanel1->addTab(new QWidget, QStringLiteral("Editor Controls"));
    TabPanel1->setCurrentIndex(0);

    // The controls of the tab stand at window positions, over the tab panel.
    ST4 = makeLabel(this, QStringLiteral("Mouse wheel value adjustment:"), QRect(43, 79, 201, 20));
    ECcom[0] = makeChoice(this, QRect(256, 79, 202, 20),
                          {QStringLiteral("Scroll Down to Increase values"), QStringLiteral("Scroll Up to Increase values")});
    ST5 = makeLabel(this, QStringLiteral("Knob value adjustments"), QRect(43, 111, 201, 20));
    ECcom[1] = makeChoice(this, QRect(256, 111, 202, 20),
                          {QStringLiteral("Circular motion"), QStringLiteral("Linear - vertical motion")});
    // These two lie right of the window's edge, out of sight.
    ST12 = makeLabel(this, QStringLiteral("Sequencer Contol"), QRect(546, 8, 201, 20));
    ECcom[2] = makeChoice(this, QRect(545, 32, 202, 20),
                          {QStringLiteral("Use MIDI song START/STOP commands"), QStringLiteral("Use SYSEX commands")});

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(361, 286, 80, 20);
    PushButton1->setFont(Skin::font(QStringLiteral("System"), 11));
    // Neither default nor auto-default, so the button does not act as the window's default button.
    PushButton1->setAutoDefault(false);
    PushButton1->setDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, &PrefWin::PushButton1_Action);

    for (int i = 0; i < 3; ++i) {
        // Connected only after the lists are filled and set to their first item; connected
        // earlier, building the window would overwrite the stored preferences with those first
        // items.
        connect(ECcom[static_cast<size_t>(i)], &QComboBox::currentIndexChanged, this, [this, i] { ECcom_Change(i); });
    }
}

void PrefWin::Event_Activate()
{
    using Pref_Module::Pref_Control;
    // Any stored value other than 0 or 1 falls back to the first item, so 5 selects item 0 and is
    // then stored as 0.
    auto item = [](int value) { return (value == 0 || value == 1) ? value : 0; };
    // The wheel setting is stored as 1 or -1, not as a list position: 1 selects item 0 and
    // everything else item 1. A stored 0 therefore selects item 1 and is written back as -1.
    const int selected[3] = {Pref_Control[0] == 1 ? 0 : 1, item(Pref_Control[1]), item(Pref_Control[2])};
    // Selecting stores the choice back, as the user's choice would.
    for (int i = 0; i < 3; ++i) {
        QComboBox *box = ECcom[static_cast<size_t>(i)];
        // Signals are held back so that ECcom_Change runs once, by the direct call below. That
        // call is needed because an unchanged index would raise no signal, and an out-of-range
        // stored value would then stay uncorrected.
        box->blockSignals(true);
        box->setCurrentIndex(selected[i]);
        box->blockSignals(false);
        ECcom_Change(i);
    }
}

void PrefWin::ECcom_Change(int index)
{
    if (index < 0 || index > 2)
        return;
    const int selected = ECcom[static_cast<size_t>(index)]->currentIndex();
    // A list without a selection reports -1; the stored value is then left as it was.
    if (selected < 0)
        return;
    int value = selected;
    if (index == 0)
        value = selected == 0 ? 1 : -1;
    Pref_Module::Pref_Control[static_cast<size_t>(index)] = value;
}

void PrefWin::PushButton1_Action()
{
    // close raises closeEvent, so saving is not repeated here.
    close();
}

void PrefWin::Event_Close()
{
    QString error;
    // A failed write is only reported. The box gets no parent, and the closing goes on afterwards,
    // with the choices still in Pref_Control.
    if (!Pref_Module::ReadWritePref(QStringLiteral("W"), &error))
        PlainMessages::show(QMessageBox::Warning, nullptr, QStringLiteral("Preferences"), error);
}

void PrefWin::changeEvent(QEvent *event)
{
    // ActivationChange arrives both on gaining and on losing activation; only the gain reloads the
    // lists.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    QWidget::changeEvent(event);
}

void PrefWin::closeEvent(QCloseEvent *event)
{
    Event_Close();
    QWidget::closeEvent(event);
}
