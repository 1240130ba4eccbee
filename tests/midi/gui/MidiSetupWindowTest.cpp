#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/DeviceInquiry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiSetupViews.h"
#include "midi/MidiState.h"
#include "midi/NoteReleaseTimer.h"
#include "midi/PortLayer.h"
#include "midi/gui/MIDI_IO.h"
#include "midi/KeyPianoState.h"
#include "support/FakeMidiBackend.h"
#include "support/HostileTexts.h"
#include "support/MidiViewFakes.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Texts shown as texts when a comparison fails.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

#include <optional>
#include <vector>

using MidiPlatform::Endpoint;
using MidiPlatform::Input;
using TestMidi::hex;

namespace {

const QByteArray Inquiry = hex("F0 7E 7F 06 01 F7");

struct FakeGlobals : GlobalChannelHandler
{
    std::vector<int> rows;
    void SetMidiChan(int row) override { rows.push_back(row); }
};

QStringList rows(const QTreeWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        out.append(list->topLevelItem(r)->text(0) + QLatin1Char('|') + list->topLevelItem(r)->text(1));
    return out;
}

int selected(const QTreeWidget *list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

} // namespace

// The port layer open on a fake MIDI service with three sources and two
// destinations besides the virtual ports; the synth's ports are connected.
class MidiSetupWindow : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<TestMidi::FakeMidiWorld> world;
    FakeGlobals globals;
    TestMidi::FakeDrain drain;
    std::optional<TestMidi::Registration<GlobalChannelHandler>> globalsRegistration;
    std::optional<TestMidi::Registration<ParameterDrainHandler>> drainRegistration;

    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        Key_Piano_Module::initializeNoteState();
        globalsRegistration.emplace(&globals);
        drainRegistration.emplace(&drain);
        world = TestMidi::installFakeMidi();
        world->sources = {{QStringLiteral("synth-out"), QStringLiteral("Synth:out")},
                          {QStringLiteral("keys-out"), QStringLiteral("Keys:out")},
                          {QStringLiteral("other-out"), QStringLiteral("Other:out")}};
        world->destinations = {{QStringLiteral("synth-in"), QStringLiteral("Synth:in")},
                               {QStringLiteral("other-in"), QStringLiteral("Other:in")}};
        MIDI_Module::MIDI_IN_STRING = QStringLiteral("Synth:out");
        MIDI_Module::MIDI_OUT_STRING = QStringLiteral("Synth:in");
        MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        world->clearSent();
    }

    void TearDown() override
    {
        if (MIDI_IO *window = MIDI_IO::current())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NoteReleaseTimer::stop();
        TestMidi::uninstallFakeMidi();
        MIDI_Module::initialize();
        Key_Piano_Module::initializeNoteState();
    }

    MIDI_IO *shown()
    {
        MIDI_IO::showWindow();
        MIDI_IO *window = MIDI_IO::current();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        return window;
    }

    // A user's click on a row of a port list (the keyboard list on its tab).
    static void choose(MIDI_IO *window, QTreeWidget *list, int row)
    {
        window->TabPanel1->setCurrentIndex(list == window->cbk ? 1 : 0);
        const QRect place = list->visualItemRect(list->topLevelItem(row));
        ASSERT_TRUE(place.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    }

    int polls() const { return static_cast<int>(world->sentToSynth().count(Inquiry)); }
};

TEST_F(MidiSetupWindow, TheAccessorMakesTheWindowInvisibleWithTheCurrentPartsChannel)
{
    Key_Piano_Module::MIDI_CH[1] = 4;
    Program_Module::CUR_CHANNEL = 1;
    MIDI_Module::ClockOn = true;

    MIDI_IO *window = MIDI_IO::accessor();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(MIDI_IO::accessor(), window);
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 1);
    EXPECT_EQ(window->qSc->currentIndex(), 5);
    EXPECT_EQ(window->qSc->currentText(), QStringLiteral("Channel 5"));
    EXPECT_TRUE(window->MIDIClock1->isChecked());
    EXPECT_TRUE(globals.rows.empty()) << "the window's own choice of a row sends nothing";
    EXPECT_EQ(polls(), 0) << "an invisible window does not poll";
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(MidiSetupWindow, LayoutTextsAndPlaces)
{
    MIDI_IO *window = MIDI_IO::accessor();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("MIDI Setup"));
    EXPECT_EQ(window->size(), QSize(589, 326));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->Stat->text(),
              QStringLiteral("Important: Some MIDI Interfaces require device connections in the Utilities/AudioMIDISetup"));
    EXPECT_EQ(window->TabPanel1->tabText(0), QStringLiteral("MIDI PORTS"));
    EXPECT_EQ(window->TabPanel1->tabText(1), QStringLiteral("MIDI IN - KEYBOARD CONTROLLER"));
    EXPECT_EQ(window->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(window->cbi->headerItem()->text(1), QStringLiteral("MIDI IN PORT"));
    EXPECT_EQ(window->Cbo->headerItem()->text(1), QStringLiteral("MIDI OUT PORT "));
    EXPECT_EQ(window->cbk->headerItem()->text(1), QStringLiteral("MIDI IN (Midi Controller) "));
    EXPECT_EQ(window->cbi->geometry(), QRect(17, 68, 269, 113));
    EXPECT_EQ(window->Cbo->geometry(), QRect(293, 68, 270, 113));
    EXPECT_EQ(window->cbk->geometry(), QRect(13, 80, 270, 167));
    EXPECT_EQ(window->ChKbd->text(), QStringLiteral("Activate MIDI Controller port"));
    EXPECT_EQ(window->MIDIClock1->text(), QStringLiteral("Enable MIDI Clock Thru to Midi Out"));
    EXPECT_EQ(window->StaticText3->text(), QStringLiteral("MIDI Global Channel:"));
    ASSERT_EQ(window->qSc->count(), 17);
    EXPECT_EQ(window->qSc->itemText(0), QStringLiteral("All Channels"));
    EXPECT_EQ(window->qSc->itemText(16), QStringLiteral("Channel 16"));
    EXPECT_EQ(window->GtReset->text(), QStringLiteral("Reset"));
    EXPECT_EQ(window->Gtt->text(), QStringLiteral("Poll"));
    EXPECT_EQ(window->Gtt->toolTip(), QStringLiteral("Request Rodev Device ID"));
    EXPECT_EQ(window->Welcl->text(), QStringLiteral("OK"));
    EXPECT_TRUE(window->Welcl->isDefault());
    EXPECT_EQ(window->Welcl->geometry(), QRect(494, 295, 69, 20));

    // Each tab's controls show with their tab.
    MIDI_IO::showWindow();
    EXPECT_TRUE(window->cbi->isVisible());
    EXPECT_FALSE(window->cbk->isVisible());
    window->TabPanel1->setCurrentIndex(1);
    EXPECT_FALSE(window->cbi->isVisible());
    EXPECT_TRUE(window->cbk->isVisible());
    EXPECT_TRUE(window->ChKbd->isVisible());
}

// Under the output ports, whole and with the ports' tab: the program sends
// to the port chosen there, whatever else its output is connected to.
TEST_F(MidiSetupWindow, TheOutputPortsSayTheProgramSendsToTheChosenPortOnly)
{
    MIDI_IO *window = MIDI_IO::accessor();
    MIDI_IO::showWindow();
    EXPECT_EQ(window->OutNote->text(),
              QStringLiteral("Rodev sends to the port chosen here; connections made elsewhere are not the synth."));
    EXPECT_TRUE(window->OutNote->isVisible());
    EXPECT_LE(window->OutNote->heightForWidth(window->OutNote->width()), window->OutNote->height());
    EXPECT_FALSE(window->OutNote->geometry().intersects(window->Cbo->geometry()));
    EXPECT_FALSE(window->OutNote->geometry().intersects(window->StaticText1->geometry()));
    window->TabPanel1->setCurrentIndex(1);
    EXPECT_FALSE(window->OutNote->isVisible());
}

TEST_F(MidiSetupWindow, ShowingListsThePortLayersPortsInOrderAndPolls)
{
    MIDI_IO *window = shown();
    // The program's own virtual ports are not offered.
    const QStringList sources = {QStringLiteral("1|Synth:out"), QStringLiteral("2|Keys:out"),
                                 QStringLiteral("3|Other:out")};
    EXPECT_EQ(rows(window->cbi), sources);
    EXPECT_EQ(rows(window->cbk), sources);
    EXPECT_EQ(rows(window->Cbo), (QStringList{QStringLiteral("1|Synth:in"), QStringLiteral("2|Other:in")}));
    EXPECT_EQ(selected(window->cbi), 0);
    EXPECT_EQ(selected(window->Cbo), 0);
    EXPECT_EQ(selected(window->cbk), -1);
    EXPECT_FALSE(window->ChKbd->isChecked());
    EXPECT_EQ(polls(), 1);
    EXPECT_EQ(window->Stat->text(), QStringLiteral("Not Connected"));
    EXPECT_FALSE(Declarations::GONOT);
}

TEST_F(MidiSetupWindow, ChoosingAPortConnectsItAndPolls)
{
    MIDI_IO *window = shown();
    world->clearSent();

    choose(window, window->cbi, 2);
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("other-out"));
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 2);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, QStringLiteral("Other:out"));
    EXPECT_EQ(polls(), 1);

    choose(window, window->Cbo, 1);
    EXPECT_EQ(world->connectedDestination, QStringLiteral("other-in"));
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, QStringLiteral("Other:in"));
    EXPECT_EQ(world->sentToSynth().last(), Inquiry) << "the poll goes to the new output";
    EXPECT_EQ(polls(), 2);

    // The keyboard port is not polled.
    choose(window, window->cbk, 1);
    window->ChKbd->click();
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("keys-out"));
    EXPECT_EQ(polls(), 2);
}

TEST_F(MidiSetupWindow, TheKeyboardPortNeverStaysOnTheSynthInputsPort)
{
    MIDI_IO *window = shown();

    // The synth input's row in the keyboard list, box unticked: nothing.
    choose(window, window->cbk, 0);
    EXPECT_TRUE(world->connectedKeyboardSource.isEmpty());
    // Ticking the box on the same row as the synth input unticks it again.
    window->ChKbd->click();
    EXPECT_FALSE(window->ChKbd->isChecked());
    EXPECT_TRUE(world->connectedKeyboardSource.isEmpty());

    // Another row connects once the box is ticked.
    choose(window, window->cbk, 1);
    EXPECT_TRUE(world->connectedKeyboardSource.isEmpty()) << "box unticked: a row connects nothing";
    window->ChKbd->click();
    EXPECT_TRUE(window->ChKbd->isChecked());
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("keys-out"));
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, QStringLiteral("Keys:out"));
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 1);

    // The synth input's row is refused; the list goes back to the connected port.
    choose(window, window->cbk, 0);
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("keys-out"));
    EXPECT_EQ(selected(window->cbk), 1);
    EXPECT_TRUE(window->ChKbd->isChecked());

    // The keyboard's port chosen as synth input: the keyboard port goes off.
    world->clearSent();
    choose(window, window->cbi, 1);
    EXPECT_FALSE(window->ChKbd->isChecked());
    EXPECT_TRUE(world->connectedKeyboardSource.isEmpty());
    EXPECT_TRUE(MIDI_Module::MIDI_KBD_STRING.isEmpty());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, -1);
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("keys-out"));
    EXPECT_EQ(polls(), 1);
}

TEST_F(MidiSetupWindow, TwoListsWithoutARowCountAsTheSameRow)
{
    world->sources.clear();
    world->destinations.clear();
    world->available = false; // no MIDI service: nothing is listed
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    MIDI_IO *window = shown();
    EXPECT_EQ(window->cbi->topLevelItemCount(), 0);
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);

    window->TabPanel1->setCurrentIndex(1);
    window->ChKbd->click();
    EXPECT_FALSE(window->ChKbd->isChecked());
}

TEST_F(MidiSetupWindow, TheChosenRowsFollowTheConnectedPortsByName)
{
    MIDI_IO *window = shown();
    choose(window, window->cbk, 2);
    window->ChKbd->click();
    ASSERT_EQ(world->connectedKeyboardSource, QStringLiteral("other-out"));

    // A device listed before the connected ones moves them one row down.
    world->sources.prepend({QStringLiteral("new-out"), QStringLiteral("New:out")});
    world->destinations.prepend({QStringLiteral("new-in"), QStringLiteral("New:in")});
    window->Event_Activate();
    EXPECT_EQ(window->cbi->topLevelItem(0)->text(1), QStringLiteral("New:out"));
    EXPECT_EQ(selected(window->cbi), 1);
    EXPECT_EQ(selected(window->Cbo), 1);
    EXPECT_EQ(selected(window->cbk), 3);
    EXPECT_TRUE(window->ChKbd->isChecked());
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 1);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 3);

    // A connected port that is gone shows no row; its name is kept for the
    // next start.
    world->sources.removeAt(1);
    window->Event_Activate();
    EXPECT_EQ(selected(window->cbi), -1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, QStringLiteral("Synth:out"));

    // A choice still connects the port that the row shows.
    choose(window, window->cbi, 0);
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("new-out"));
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, QStringLiteral("New:out"));
}

// Another program chooses its ports' names: each row shows the name on one
// line by the one rule, cut at its end with a "…" that shows where it is
// wider than the list; choosing the row opens the port of the name as the
// service gave it, and that name is the one kept.
TEST_F(MidiSetupWindow, APortsNameShowsOnOneLineAndCutWithAnEllipsisAndItsPortOpensByTheNameAsGiven)
{
    const QList<HostileTexts::Case> names = HostileTexts::all();
    for (int k = 0; k < names.size(); ++k) {
        world->sources.append({QStringLiteral("hostile-out-%1").arg(k), names[k].text});
        world->destinations.append({QStringLiteral("hostile-in-%1").arg(k), names[k].text});
    }
    MIDI_IO *window = shown();
    for (QTreeWidget *list : {window->cbi, window->Cbo, window->cbk}) {
        SCOPED_TRACE(list->headerItem()->text(1).toStdString());
        window->TabPanel1->setCurrentIndex(list == window->cbk ? 1 : 0);
        const int first = list == window->Cbo ? 2 : 3;
        ASSERT_EQ(list->topLevelItemCount(), first + names.size());
        for (int k = 0; k < names.size(); ++k) {
            SCOPED_TRACE(names[k].what);
            QTreeWidgetItem *row = list->topLevelItem(first + k);
            EXPECT_EQ(row->text(1), RecordNames::shown(names[k].text));
            const auto drawn = [list, row] {
                list->scrollToItem(row);
                // What shows of the cell.
                return list->viewport()
                    ->grab(list->visualRect(list->indexFromItem(row, 1)) & list->viewport()->rect())
                    .toImage();
            };
            const QRect cell = list->visualRect(list->indexFromItem(row, 1));
            EXPECT_LE(cell.right(), list->viewport()->width()) << "the name column ends where the list does";
            // With the margins a cell keeps on both sides.
            if (QFontMetrics(list->font()).horizontalAdvance(row->text(1)) + 8 > cell.width()) {
                EXPECT_TRUE(HostileTexts::drawnCutWithEllipsis(row->text(1), drawn,
                                                               [row](const QString &text) { row->setText(1, text); }));
            }
        }
    }
    const int line = int(std::find_if(names.begin(), names.end(),
                                       [](const HostileTexts::Case &c) { return c.text.contains(QLatin1Char('\n')); })
                         - names.begin());
    window->cbi->scrollToItem(window->cbi->topLevelItem(3 + line));
    choose(window, window->cbi, 3 + line);
    window->Cbo->scrollToItem(window->Cbo->topLevelItem(2 + line));
    choose(window, window->Cbo, 2 + line);
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("hostile-out-%1").arg(line));
    EXPECT_EQ(world->connectedDestination, QStringLiteral("hostile-in-%1").arg(line));
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, names[line].text);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, names[line].text);
}

TEST_F(MidiSetupWindow, APortThatWentAwayIsChosenOnlyOnceItIsConnectedAgain)
{
    MIDI_IO *window = shown();
    choose(window, window->cbk, 1);
    window->ChKbd->click();
    ASSERT_EQ(world->connectedKeyboardSource, QStringLiteral("keys-out"));

    // The synth is switched off: its ports go, and their connections with them.
    world->unplug(QStringLiteral("synth-out"), QStringLiteral("synth-in"));
    window->Event_Activate();
    EXPECT_EQ(selected(window->cbi), -1);
    EXPECT_EQ(selected(window->Cbo), -1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, QStringLiteral("Synth:out"));
    // The keyboard, still there, stays connected in its new row.
    EXPECT_EQ(selected(window->cbk), 0);
    EXPECT_TRUE(window->ChKbd->isChecked());

    // Switched on again: listed again, but connected to nothing until the
    // window is shown or brought to the front.
    world->plugIn({QStringLiteral("synth-out"), QStringLiteral("Synth:out")},
                  {QStringLiteral("synth-in"), QStringLiteral("Synth:in")});
    EXPECT_TRUE(world->connectedDestination.isEmpty());
    world->clearSent();
    MIDI_IO::showWindow();
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("synth-out"));
    EXPECT_EQ(world->connectedDestination, QStringLiteral("synth-in"));
    EXPECT_EQ(window->cbi->topLevelItem(selected(window->cbi))->text(1), QStringLiteral("Synth:out"));
    EXPECT_EQ(window->Cbo->topLevelItem(selected(window->Cbo))->text(1), QStringLiteral("Synth:in"));
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("keys-out"));
    // The poll reaches the synth again.
    EXPECT_EQ(world->sentToSynth(), QList<QByteArray>{Inquiry});
}

TEST_F(MidiSetupWindow, ResetClosesAndReopensThePortsAndListsThemAfresh)
{
    MIDI_IO *window = shown();
    choose(window, window->cbk, 1);
    window->ChKbd->click();
    window->MIDIClock1->click();
    ASSERT_TRUE(MIDI_Module::ClockOn);
    world->destinations.append({QStringLiteral("late-in"), QStringLiteral("Late:in")});
    Key_Piano_Module::MIDI_CH[0] = 9;
    world->clearSent();

    window->GtReset->click();

    EXPECT_TRUE(rows(window->Cbo).contains(QStringLiteral("3|Late:in")));
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("synth-out"));
    EXPECT_EQ(world->connectedDestination, QStringLiteral("synth-in"));
    EXPECT_EQ(world->connectedKeyboardSource, QStringLiteral("keys-out"));
    EXPECT_EQ(selected(window->cbk), 1);
    EXPECT_TRUE(window->ChKbd->isChecked());
    EXPECT_TRUE(window->MIDIClock1->isChecked()) << "the options were written and read back";
    EXPECT_EQ(window->qSc->currentIndex(), 10);
    EXPECT_TRUE(globals.rows.empty());
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 1);
    EXPECT_EQ(polls(), 1);
    EXPECT_EQ(window->Stat->text(), QStringLiteral("Not Connected"));
}

// A Reset while dumps wait for the MIDI service: they are not sent, neither
// now nor when what they waited for ends, and one message names their slots
// (each once) and says that they stay marked, as a failed opening does. They
// wait for the service to open, or in a service that took them and then hung
// (a JACK server stopped by a signal: the Reset closes its ports as it
// answers again, and what they kept never leaves). Edits that are not slot
// dumps (a knob turned, a sound sent to the edit buffer) are not sent either,
// and named by neither. A second Reset, or a Reset after the opening failed,
// says nothing more.
TEST_F(MidiSetupWindow, AResetWhileDumpsWaitForTheServiceSaysWhichSlotsWereNotSent)
{
    TestMidi::FakeNotice notice;
    TestMidi::Registration<MidiUserNotice> noticeRegistration(&notice);
    const ProgramRef program = TestRecords::patternProgram(41);
    const ComboRef combo = TestRecords::patternCombo(13);
    enum class Wait { ServiceOpening, ServerHung };
    enum class Held { TwoWrites, OneSlotWrittenTwice, Edits };
    enum class Then { Reset, ResetTwice, OpeningFailsThenReset };
    struct Row
    {
        const char *name;
        Wait wait;
        Held held;
        Then then;
        QString said; // the one message; empty: none
    };
    const QString resetSaid = QStringLiteral("Not sent to the synth: Program B041, Combo 013 (the MIDI service had not "
                                             "opened when MIDI Setup's Reset closed it); marked as changed on the "
                                             "computer.");
    const QString hungSaid = QStringLiteral("Not sent to the synth: Program B041, Combo 013 (still waiting in the MIDI "
                                            "service when MIDI Setup's Reset closed it); marked as changed on the "
                                            "computer.");
    const QList<Row> rows{
        {"two writes, Reset", Wait::ServiceOpening, Held::TwoWrites, Then::Reset, resetSaid},
        {"two writes, Reset twice quickly", Wait::ServiceOpening, Held::TwoWrites, Then::ResetTwice, resetSaid},
        {"one slot written twice, Reset", Wait::ServiceOpening, Held::OneSlotWrittenTwice, Then::Reset, resetSaid},
        {"a knob turned and a sound sent to the edit buffer, Reset", Wait::ServiceOpening, Held::Edits, Then::Reset,
         {}},
        {"two writes, the opening fails, then Reset", Wait::ServiceOpening, Held::TwoWrites,
         Then::OpeningFailsThenReset,
         MIDI_OSX_Module::openFailureText(MidiPlatform::OpenFailure::NoService)
             + QStringLiteral("\n\nNot sent to the synth: Program B041, Combo 013 (the MIDI service did not open); "
                              "marked as changed on the computer.")},
        {"two writes kept by a hung server, Reset", Wait::ServerHung, Held::TwoWrites, Then::Reset, hungSaid},
        {"one slot written twice kept by a hung server, Reset twice quickly", Wait::ServerHung,
         Held::OneSlotWrittenTwice, Then::ResetTwice, hungSaid},
        {"a knob turned and a sound sent to the edit buffer kept by a hung server, Reset", Wait::ServerHung,
         Held::Edits, Then::Reset, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SlotMarks::initialize();
        notice.messages.clear();
        const bool hung = row.wait == Wait::ServerHung;
        if (hung) {
            // As JACK's service: it takes what is written, and tells later
            // whether it left; a hung server keeps it.
            world->timesSends = true;
            world->leavesLater = true;
            world->hung = true;
        } else {
            TestMidi::beginOpening(*world);
        }
        if (row.held == Held::Edits) {
            MIDI_Module::Send_NRPN(12, 100);
            ZZZZZ::Send_Edit_Program(*program, false);
        } else {
            ZZZZZ::Send_Write_Program(*program, 1, 40);
            if (row.held == Held::OneSlotWrittenTwice)
                ZZZZZ::Send_Write_Program(*program, 1, 40);
            ZZZZZ::Send_Write_Combo(*combo, 0, 12);
        }
        MIDI_IO *window = shown();
        ASSERT_EQ(world->opening, !hung) << "showing the window waits for the opening under way";
        ASSERT_TRUE(world->sentToSynth().isEmpty());
        if (hung) {
            ASSERT_FALSE(world->kept.isEmpty());
            // The server answers again as the Reset closes its ports (JACK's
            // Reset waits for it): what it kept under them never leaves.
            world->hung = false;
        }
        if (row.then == Then::OpeningFailsThenReset) {
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Fails);
            QCoreApplication::processEvents();
            world->available = true;
        }

        window->GtReset->click();
        if (row.then == Then::ResetTwice)
            window->GtReset->click();
        QCoreApplication::processEvents();

        EXPECT_EQ(notice.messages, row.said.isEmpty() ? QStringList() : QStringList{row.said});
        const bool dumps = row.held != Held::Edits;
        EXPECT_EQ(SlotMarks::programMarked(1, 40), dumps);
        EXPECT_EQ(SlotMarks::comboMarked(0, 12), dumps);
        EXPECT_EQ(world->connectedDestination, QStringLiteral("synth-in")) << "the Reset opened the service";
        const QList<QByteArray> polls(row.then == Then::ResetTwice ? 2 : 1, Inquiry);
        EXPECT_EQ(world->sentToSynth(), polls) << "the Reset's poll only";
        if (!hung)
            world->finishOpening();
        // What the service kept, and followed meanwhile, is settled once.
        TestSupport::runEventsFor(100);
        EXPECT_EQ(world->sentToSynth(), polls);
        EXPECT_EQ(notice.messages.size(), row.said.isEmpty() ? 0 : 1);
        EXPECT_EQ(SlotMarks::programMarked(1, 40), dumps);
        EXPECT_EQ(SlotMarks::comboMarked(0, 12), dumps);
        world->clearSent();
        world->kept.clear();
        world->timesSends = false;
        world->leavesLater = false;
    }
}

TEST_F(MidiSetupWindow, TheClockBoxSetsTheOption)
{
    MIDI_IO *window = shown();
    window->TabPanel1->setCurrentIndex(1);
    window->MIDIClock1->click();
    EXPECT_TRUE(MIDI_Module::ClockOn);
    window->MIDIClock1->click();
    EXPECT_FALSE(MIDI_Module::ClockOn);
}

TEST_F(MidiSetupWindow, TheChannelPopUpSetsTheSynthsGlobalChannel)
{
    MIDI_IO *window = shown();
    struct Case
    {
        int row;
        const char *caption;
    };
    for (const Case c : {Case{0, "All Channels"}, Case{16, "Channel 16"}, Case{3, "Channel 3"}}) {
        window->qSc->setCurrentIndex(c.row);
        EXPECT_EQ(window->qSc->currentText(), QString::fromLatin1(c.caption));
        ASSERT_FALSE(globals.rows.empty());
        EXPECT_EQ(globals.rows.back(), c.row) << c.caption;
    }
    EXPECT_EQ(globals.rows.size(), 3u);
}

TEST_F(MidiSetupWindow, TheGlobalSettingsShowTheReceivedChannelWithoutSendingIt)
{
    MIDI_IO *window = shown();
    ASSERT_EQ(Views::registered<MidiSetupChannelView>(), window);
    {
        const Declarations::ShowingGuard showing;
        Views::notify<MidiSetupChannelView>([](MidiSetupChannelView &view) { view.selectGlobalChannel(7); });
    }
    EXPECT_EQ(window->qSc->currentIndex(), 7);
    EXPECT_TRUE(globals.rows.empty());

    // A value that is no row changes nothing.
    for (int row : {-1, 17, 255})
        window->selectGlobalChannel(row);
    EXPECT_EQ(window->qSc->currentIndex(), 7);
    EXPECT_TRUE(globals.rows.empty());
}

TEST_F(MidiSetupWindow, PollsWhenShownAndOnPollButNotOnActivation)
{
    MIDI_IO *window = shown();
    ASSERT_EQ(polls(), 1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Another window in front, then this one again: listed afresh, no poll.
    world->sources.append({QStringLiteral("new-out"), QStringLiteral("New:out")});
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->cbi->topLevelItem(3)->text(1), QStringLiteral("New:out"));
    EXPECT_EQ(polls(), 1);

    window->Gtt->click();
    EXPECT_EQ(polls(), 2);
    // The menu command on a window already shown lists and polls again.
    MIDI_IO::showWindow();
    EXPECT_EQ(polls(), 3);
}

TEST_F(MidiSetupWindow, TheStatusLineShowsTheSynthsAnswers)
{
    MIDI_IO *window = shown();
    world->inject(Input::Synth, hex("F0 7E 00 06 02 01 26 00 00 00 12 10 00 00 F7"));
    EXPECT_EQ(window->Stat->text(),
              QStringLiteral(" ZAD - Rodev Desktop- Main Software version: 1.2 Voice Software version: 1.0"));
    world->inject(Input::Synth, hex("F0 01 26 0F 00 F7"));
    EXPECT_EQ(window->Stat->text(), QStringLiteral("ZAD:  Rodev ON-LINE"));
}

TEST_F(MidiSetupWindow, AnotherInstrumentOfTheFamilyIsWarnedAboutAndTheWindowCanBeShownAgain)
{
    TestMidi::FakeNotice notice;
    TestMidi::Registration<MidiUserNotice> registration(&notice);
    // Each poll of the window is answered by a Dovorov on the chosen port.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        MIDI_IO *window = shown();
        world->inject(Input::Synth, hex("F0 7E 00 06 02 01 23 00 00 00 10 00 00 00 F7"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Stat->text(), QStringLiteral(" ZAD - Dovorov - Main Software version: 1.0"));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(polls(), 2);
    EXPECT_EQ(notice.messages, QStringList(2, QStringLiteral("This version cannot work with the Dovorov 08")));
}

TEST_F(MidiSetupWindow, ClosingEndsTheWindowButNotTheDrainOrTheNoteRelease)
{
    MIDI_IO *window = shown();
    window->setStat(QStringLiteral("-"));
    NoteReleaseTimer::start();

    window->Welcl->click();
    EXPECT_EQ(MIDI_IO::current(), nullptr);
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 0);
    EXPECT_EQ(Views::registered<MidiSetupStatusView>(), nullptr);
    EXPECT_EQ(Views::registered<MidiSetupChannelView>(), nullptr);
    EXPECT_EQ(Views::registered<MidiSetupPortsView>(), nullptr);
    EXPECT_TRUE(NoteReleaseTimer::isActive()) << "closing the window leaves no note hanging";

    // A received parameter still reaches the drain, and makes no window.
    world->inject(Input::Synth, hex("B0 63 01"));
    world->inject(Input::Synth, hex("B0 62 02"));
    world->inject(Input::Synth, hex("B0 06 00"));
    world->inject(Input::Synth, hex("B0 26 7F"));
    EXPECT_EQ(drain.starts, 1);
    EXPECT_EQ(MIDI_Module::PRMC.Count, 1);
    MIDI_Module::Poll();
    EXPECT_EQ(MIDI_IO::current(), nullptr);

    // The next use of the accessor makes a new window.
    MIDI_IO *again = MIDI_IO::accessor();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 1);
}

TEST_F(MidiSetupWindow, EscapeClosesTheWindow)
{
    MIDI_IO *window = shown();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(MIDI_IO::current(), nullptr);
    EXPECT_EQ(MIDI_Module::Win_MIDI_IO, 0);
}

TEST_F(MidiSetupWindow, AHeadingClickKeepsThePortOrder)
{
    MIDI_IO *window = shown();
    QHeaderView *header = window->cbi->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 5, 5));
    EXPECT_EQ(window->cbi->topLevelItem(0)->text(1), QStringLiteral("Synth:out"));
    EXPECT_EQ(window->cbi->topLevelItem(2)->text(1), QStringLiteral("Other:out"));
    choose(window, window->cbi, 2);
    EXPECT_EQ(world->connectedSynthSource, QStringLiteral("other-out"));
}
