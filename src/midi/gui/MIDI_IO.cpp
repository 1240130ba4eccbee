#include "midi/gui/MIDI_IO.h"

#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiState.h"
#include "midi/NoteReleaseTimer.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "platform/KeyStateTracker.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

SingleWindow<MIDI_IO> instance;

using PortNames = std::array<QString, MIDI_Module::MaxListedPorts + 1>;

QFont windowFont()
{
    return Skin::font(QStringLiteral("System"), 11);
}

QLabel *makeText(QWidget *parent, const QString &text, QRect geometry, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(windowFont());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

// A port list: column 0 the port number from 1, column 1 its display name.
// One row at most is selected; the headings do not sort. A port's name is
// chosen by another program: it shows on one line, cut at its end with "…"
// where it is wider than the list shows (the name column fills the list).
QTreeWidget *makeList(QWidget *parent, QRect geometry, const QString &heading)
{
    auto *list = new QTreeWidget(parent);
    list->setGeometry(geometry);
    list->setFont(windowFont());
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral(" "), heading});
    list->setColumnWidth(0, 20);
    list->setWordWrap(false);
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    return list;
}

QCheckBox *makeBox(QWidget *parent, const QString &caption, QRect geometry)
{
    auto *box = new QCheckBox(caption, parent);
    box->setGeometry(geometry);
    box->setFont(windowFont());
    box->setChecked(false);
    return box;
}

QPushButton *makeButton(QWidget *parent, const QString &caption, QRect geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(windowFont());
    button->setAutoDefault(false);
    return button;
}

int selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

// Selects that row, or none when the number is not a row of the list.
void selectRow(QTreeWidget *list, int row)
{
    if (row >= 0 && row < list->topLevelItemCount()) {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    } else {
        list->clearSelection();
        list->selectionModel()->clearCurrentIndex();
    }
}

// Each row shows the port's name as the one rule says; the name as the
// service gave it stays in the MIDI state, which opens and compares ports.
void fillList(QTreeWidget *list, int count, const PortNames &names)
{
    const int rows = std::clamp(count, 0, MIDI_Module::MaxListedPorts);
    for (int k = 1; k <= rows; ++k)
        list->addTopLevelItem(
            new QTreeWidgetItem({QString::number(k), RecordNames::shown(names[static_cast<size_t>(k)])}));
}

} // namespace

MIDI_IO *MIDI_IO::accessor()
{
    return instance.get([] { return new MIDI_IO; });
}

MIDI_IO *MIDI_IO::current()
{
    return instance;
}

QString MIDI_IO::outputNoteText()
{
    return QStringLiteral("Rodev sends to the port chosen here; connections made elsewhere are not the synth.");
}

void MIDI_IO::showWindow()
{
    MIDI_IO *window = accessor();
    if (window->isVisible())
        window->listAndPoll(); // a hidden window does this when it is shown
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    showInFront(*window);
}

void MIDI_IO::install()
{
    struct TrackedKeys : ComputerKeyState
    {
        bool TestForAsciiKeyDown(int asciiCode) override
        {
            const KeyStateTracker *tracker = KeyStateTracker::instance();
            return tracker && tracker->TestForAsciiKeyDown(asciiCode);
        }
    };
    static TrackedKeys keys;
    static Views::Registration<ComputerKeyState> registration;
    KeyStateTracker::instance(); // watches the keys from now on
    registration.reset(&keys);
}

MIDI_IO::MIDI_IO()
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("MIDI Setup"));
    setFixedSize(589, 326);
    setModal(false);
    setFont(windowFont());

    Stat = makeText(this, QStringLiteral("-"), QRect(5, 5, 579, 14), Qt::AlignHCenter | Qt::AlignTop);
    Stat->setText(QStringLiteral("Important: Some MIDI Interfaces require device connections in the Utilities/AudioMIDISetup"));

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(5, 31, 579, 253);
    TabPanel1->setFont(windowFont());
    TabPanel1->addTab(new QWidget, QStringLiteral("MIDI PORTS"));
    TabPanel1->addTab(new QWidget, QStringLiteral("MIDI IN - KEYBOARD CONTROLLER"));
    TabPanel1->setCurrentIndex(0);

    // The controls of the tabs stand at window positions over the tab panel;
    // those of the tab in front are shown.
    cbi = makeList(this, QRect(17, 68, 269, 113), QStringLiteral("MIDI IN PORT"));
    Cbo = makeList(this, QRect(293, 68, 270, 113), QStringLiteral("MIDI OUT PORT "));
    StaticText1 = makeText(this,
                           QStringLiteral("Important : In order for the editor to control the Rodev correctly set Global Settings:"),
                           QRect(17, 185, 240, 31));
    StaticText1->setWordWrap(true);
    StaticText2 = makeText(this,
                           QStringLiteral("MIDI Sysex Send/Receive:  ON\nMIDI Controller Send/Receive: ON\n"
                                          "Parameter Send: NRPN\nParameter Receive: ALL"),
                           QRect(17, 216, 245, 56));
    OutNote = makeText(this, outputNoteText(), QRect(293, 185, 270, 31));
    OutNote->setWordWrap(true);
    cbk = makeList(this, QRect(13, 80, 270, 167), QStringLiteral("MIDI IN (Midi Controller) "));
    ChKbd = makeBox(this, QStringLiteral("Activate MIDI Controller port"), QRect(348, 111, 230, 15));
    ChKbd->setToolTip(QStringLiteral("Activate MIDI Controller port"));
    MIDIClock1 = makeBox(this, QStringLiteral("Enable MIDI Clock Thru to Midi Out"), QRect(348, 138, 230, 20));
    m_tabControls[0] = {cbi, Cbo, StaticText1, StaticText2, OutNote};
    m_tabControls[1] = {cbk, ChKbd, MIDIClock1};
    showTab(0);

    StaticText3 = makeText(this, QStringLiteral("MIDI Global Channel:"), QRect(5, 297, 122, 20), Qt::AlignLeft | Qt::AlignVCenter);
    qSc = new QComboBox(this);
    qSc->setGeometry(129, 296, 133, 21);
    qSc->setFont(windowFont());
    qSc->addItem(QStringLiteral("All Channels"));
    for (int channel = 1; channel < ChannelRows; ++channel)
        qSc->addItem(QStringLiteral("Channel ") + QString::number(channel));

    GtReset = makeButton(this, QStringLiteral("Reset"), QRect(327, 295, 69, 20));
    GtReset->setToolTip(QStringLiteral("Request Rodev Device ID"));
    Gtt = makeButton(this, QStringLiteral("Poll"), QRect(408, 295, 69, 20));
    Gtt->setToolTip(QStringLiteral("Request Rodev Device ID"));
    Welcl = makeButton(this, QStringLiteral("OK"), QRect(494, 295, 69, 20));
    Welcl->setDefault(true);

    // Connected once the controls hold their rows, so that filling them calls nothing.
    connect(TabPanel1, &QTabWidget::currentChanged, this, &MIDI_IO::showTab);
    connect(cbi, &QTreeWidget::itemSelectionChanged, this, &MIDI_IO::cbi_Change);
    connect(Cbo, &QTreeWidget::itemSelectionChanged, this, &MIDI_IO::Cbo_Change);
    connect(cbk, &QTreeWidget::itemSelectionChanged, this, &MIDI_IO::cbk_Change);
    connect(ChKbd, &QCheckBox::toggled, this, &MIDI_IO::ChKbd_Action);
    connect(MIDIClock1, &QCheckBox::toggled, this, &MIDI_IO::MIDIClock1_Action);
    connect(qSc, &QComboBox::currentIndexChanged, this, &MIDI_IO::qSc_Change);
    connect(GtReset, &QPushButton::clicked, this, &MIDI_IO::GtReset_Action);
    connect(Gtt, &QPushButton::clicked, this, &MIDI_IO::Gtt_Action);
    connect(Welcl, &QPushButton::clicked, this, &MIDI_IO::Welcl_Action);

    // The window's opening steps.
    MIDI_Module::Win_MIDI_IO = 1;
    showOptions();
    m_statusRegistration.reset(this);
    m_channelRegistration.reset(this);
    m_portsRegistration.reset(this);
}

MIDI_IO::~MIDI_IO()
{
    forget();
}

void MIDI_IO::forget()
{
    if (instance != this)
        return;
    instance = nullptr;
    MIDI_Module::Win_MIDI_IO = 0;
    m_statusRegistration.reset();
    m_channelRegistration.reset();
    m_portsRegistration.reset();
}

void MIDI_IO::showOptions()
{
    MIDIClock1->setChecked(MIDI_Module::ClockOn);
    const Declarations::ShowingGuard quiet;
    // The current part's channel: the window never opens on "All Channels".
    qSc->setCurrentIndex(MIDI_Module::currentPartChannel() + 1);
}

void MIDI_IO::showTab(int index)
{
    for (int tab = 0; tab < 2; ++tab) {
        for (QWidget *control : m_tabControls[tab])
            control->setVisible(tab == index);
    }
}

void MIDI_IO::listAndPoll()
{
    // A MIDI service that stopped (or never opened) is opened again first.
    MIDI_OSX_Module::reviveMidiService();
    Event_Activate();
    MIDI_Module::Poll();
}

void MIDI_IO::Event_Activate()
{
    MIDI_OSX_Module::GetDeviceNamesOSX();
    // A chosen port that came back is connected again: no timer watches for it.
    MIDI_OSX_Module::ReconnectChosenPorts();
    DisplayDevices();
}

void MIDI_IO::DisplayDevices()
{
    using namespace MIDI_Module;
    const Declarations::ShowingGuard quiet;
    cbk->clear();
    cbi->clear();
    Cbo->clear();
    fillList(cbk, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
    fillList(cbi, MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
    fillList(Cbo, MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME);
    // The numbers are those of the connected ports (-1 for none).
    showConnectedRows();
}

void MIDI_IO::showConnectedRows()
{
    const Declarations::ShowingGuard quiet;
    selectRow(cbi, MIDI_Module::MIDI_IN_NUMBER);
    selectRow(Cbo, MIDI_Module::MIDI_OUT_NUMBER);
    selectRow(cbk, MIDI_Module::MIDI_KBD_NUMBER);
    ChKbd->setChecked(selectedRow(cbk) >= 0);
}

void MIDI_IO::cbi_Change()
{
    using namespace MIDI_Module;
    if (Declarations::GONOT)
        return;
    const int row = selectedRow(cbi);
    if (row < 0)
        return;
    MIDI_IN_NUMBER = row;
    // The keyboard port never stays on the synth input's port: its box is
    // unticked, whose handler switches it off.
    if (selectedRow(cbk) == row && ChKbd->isChecked())
        ChKbd->setChecked(false);
    MIDI_OSX_Module::MIDI_IN_OSX_ACTIVATE();
    {
        const Declarations::ShowingGuard quiet;
        selectRow(cbi, MIDI_IN_NUMBER);
    }
    Poll();
}

void MIDI_IO::Cbo_Change()
{
    using namespace MIDI_Module;
    if (Declarations::GONOT)
        return;
    const int row = selectedRow(Cbo);
    if (row < 0)
        return;
    MIDI_OUT_NUMBER = row;
    MIDI_OSX_Module::MIDI_OUT_OSX_ACTIVATE();
    {
        const Declarations::ShowingGuard quiet;
        selectRow(Cbo, MIDI_OUT_NUMBER);
    }
    Poll();
}

void MIDI_IO::ChKbd_Action()
{
    if (Declarations::GONOT)
        return;
    const int row = selectedRow(cbk);
    if (ChKbd->isChecked() && selectedRow(cbi) == row) {
        // Two lists without a selected row count as the same row too. The
        // handler runs once more for the unticked box.
        ChKbd->setChecked(false);
        return;
    }
    if (row < 0)
        return;
    if (ChKbd->isChecked()) {
        MIDI_Module::MIDI_KBD_NUMBER = row;
        MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
    } else {
        // Switched off: no keyboard port, neither by name nor by number, so
        // that the next filling of the lists shows none.
        MIDI_OSX_Module::MIDI_KBD_OSX_DEACTIVATE();
        MIDI_Module::MIDI_KBD_STRING.clear();
        MIDI_Module::MIDI_KBD_NUMBER = -1;
    }
}

void MIDI_IO::cbk_Change()
{
    using namespace MIDI_Module;
    if (Declarations::GONOT)
        return;
    const int row = selectedRow(cbk);
    if (row < 0)
        return;
    if (selectedRow(cbi) == row) {
        // Refused: the synth input's port. The list goes back to the
        // keyboard port that stays connected, if any.
        if (ChKbd->isChecked()) {
            const Declarations::ShowingGuard quiet;
            selectRow(cbk, MIDI_KBD_NUMBER);
        }
        return;
    }
    if (ChKbd->isChecked()) {
        MIDI_KBD_NUMBER = row;
        MIDI_OSX_Module::MIDI_KBD_OSX_ACTIVATE();
    } else {
        MIDI_OSX_Module::MIDI_KBD_OSX_DEACTIVATE();
        MIDI_KBD_STRING.clear();
        MIDI_KBD_NUMBER = -1;
    }
}

void MIDI_IO::MIDIClock1_Action()
{
    // Whoever changed the box.
    MIDI_Module::ClockOn = MIDIClock1->isChecked();
}

void MIDI_IO::qSc_Change()
{
    if (Declarations::GONOT)
        return;
    const int row = qSc->currentIndex();
    if (row < 0)
        return;
    Views::notify<GlobalChannelHandler>([row](GlobalChannelHandler &globals) { globals.SetMidiChan(row); });
}

void MIDI_IO::Gtt_Action()
{
    if (MIDI_OSX_Module::reviveMidiService())
        DisplayDevices();
    MIDI_Module::Poll();
}

void MIDI_IO::portsChanged()
{
    // Only shown again: the port layer has followed the change already.
    DisplayDevices();
}

void MIDI_IO::GtReset_Action()
{
    MidiReset();
}

void MIDI_IO::MidiReset()
{
    // What waits for a MIDI service still opening does not leave once it is
    // closed: said once, with the slots whose dumps it was (they stay marked).
    QStringList unsent{MIDI_OSX_Module::withdrawHeldSends(MIDI_Module::resetBeforeOpenedReason())};
    MIDI_OSX_Module::KillMIDI_OSX();
    // So is what a service that took it kept unsent until its ports closed
    // (a JACK server that hung): settled before the service is replaced.
    unsent.append(MIDI_OSX_Module::settleWhatTheClosedServiceKept(MIDI_Module::resetBeforeSentReason()));
    unsent.removeAll(QString());
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    MIDI_Module::Win_MIDI_IO = 1;
    showOptions();
    listAndPoll();
    if (!unsent.isEmpty())
        MIDI_Module::tellUserLater(unsent.join(QStringLiteral("\n\n")));
}

void MIDI_IO::Welcl_Action()
{
    close();
}

void MIDI_IO::setStat(const QString &text)
{
    Stat->setText(text);
}

void MIDI_IO::selectGlobalChannel(int row)
{
    if (row < 0 || row >= ChannelRows)
        return;
    const Declarations::ShowingGuard quiet;
    qSc->setCurrentIndex(row);
}

void MIDI_IO::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown by the program (not restored by the window system): list and
    // poll. Activation alone only lists, so that a message box that a
    // device's reply brings up cannot make the window poll again and again.
    if (!event->spontaneous())
        listAndPoll();
}

void MIDI_IO::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void MIDI_IO::closeEvent(QCloseEvent *event)
{
    // Closing is never refused; the port choices live on in the MIDI state.
    forget();
    event->accept();
}

void MIDI_IO::reject()
{
    close();
}
