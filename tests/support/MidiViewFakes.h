/*
 * Lets a test drive the MIDI layer without windows or hardware and then look at what it called.
 * The fakes record, count or ignore calls and do none of the real work. MidiFixture resets stores
 * and state, registers its fakes through Views::Registration and opens the ports on a fake world;
 * a test then injects bytes with fromSynth and reads the fakes' lists, toSynth or toVirtualSource.
 */
#pragma once

// Recording fakes of every window and handler that the MIDI layer and the
// sound senders and receivers reach, and a base fixture that registers them
// over a fake MIDI backend.

#include "core/BankBrowserViews.h"
#include "core/RecordDisplay.h"
#include "core/ReceiveWindowView.h"
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "midi/KeyPianoState.h"
#include "midi/VPianoView.h"
#include "support/FakeMidiBackend.h"
#include "support/QtTestSupport.h"
#include "support/RecordBuilders.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace TestMidi {

template <typename View>
using Registration = Views::Registration<View>;

// Received and sent lines go to separate lists, so the order between the two directions is not
// kept.
struct FakeMonitor : MidiMonitorView
{
    QList<QByteArray> receivedLines;
    QList<QByteArray> sentLines;
    QStringList notes;
    void PrintXR(const QByteArray &m) override { receivedLines.append(m); }
    void PrintXS(const QByteArray &m) override { sentLines.append(m); }
    void PrintNote(const QString &text) override { notes.append(text); }
};

struct FakeSetupStatus : MidiSetupStatusView
{
    QStringList texts;
    void setStat(const QString &t) override { texts.append(t); }
};

struct FakeModeSwitch : ModeSwitchHandler
{
    std::vector<std::pair<int, bool>> calls;
    // Entry i holds GONOT as it was during calls[i], so a test can check the flag even if it
    // changes once the switch returns.
    std::vector<bool> gonotDuringCall;
    void Switch_Mode(int mode, bool request) override
    {
        calls.emplace_back(mode, request);
        gonotDuringCall.push_back(Declarations::GONOT);
    }
};

struct FakeGlobalDump : GlobalDumpHandler
{
    QList<QByteArray> dumps;
    void Main_Dump(const QByteArray &m) override { dumps.append(m); }
};

struct FakeDrain : ParameterDrainHandler
{
    int starts = 0;
    void startParameterDrain() override { ++starts; }
};

struct FakeStepEntry : StepEntryView
{
    std::vector<int> notes;
    void ChangeByKey(int note) override { notes.push_back(note); }
};

struct FakeNotice : MidiUserNotice
{
    QStringList messages;
    void showMessage(const QString &t) override { messages.append(t); }
};

struct FakePiano : VPianoKeysView
{
    // Presses and releases share one list, so their order can be checked: note 60 pressed and let
    // go gives {60, true}, {60, false}.
    std::vector<std::pair<int, bool>> keys; // note, on
    void NoteON(int note) override { keys.emplace_back(note, true); }
    void NoteOFF(int note) override { keys.emplace_back(note, false); }
};

// One object stands behind three interfaces, so the fixture registers it once for each (r8 to
// r10). The two calls that set LCD names are accepted and dropped.
struct FakeBankBrowser : BankBrowserLcdView, BankBrowserSelectionView, BankBrowserStatusView
{
    QList<QByteArray> programLcd;
    QList<QByteArray> comboLcd;
    std::vector<std::pair<int, int>> programSelections;
    std::vector<std::pair<int, int>> comboSelections;
    QStringList statP;
    QStringList statR;
    void LCD_P_Set_Prg(const QByteArray &name) override { programLcd.append(name); }
    void LCD_C_Set_Prg(const QByteArray &name) override { comboLcd.append(name); }
    void LCD_P_Set_Names(const QString &, const QByteArray &, const QString &) override {}
    void LCD_C_Set_Names(const QString &, const QByteArray &, const QString &) override {}
    void selectProgramRow(int bank, int row) override { programSelections.emplace_back(bank, row); }
    void selectComboRow(int bank, int row) override { comboSelections.emplace_back(bank, row); }
    void setStatP(const QString &t) override { statP.append(t); }
    void setStatR(const QString &t) override { statR.append(t); }
};

struct FakeReceiveWindow : ReceiveWindowView
{
    std::vector<std::tuple<int, int, int>> requests;
    std::vector<int> progress;
    QStringList status;
    int closes = 0;
    int askedAgain = 0;
    void Fire_Req(int kind, int hi, int lo) override { requests.emplace_back(kind, hi, lo); }
    void setProgress(int v) override { progress.push_back(v); }
    void setStatus(const QString &t) override { status.append(t); }
    void closeWindow() override { ++closes; }
    void askAgain() override { ++askedAgain; }
    void duplicateCame(int, int, int) override {}
};

// Which records were displayed, with the bytes they held and GONOT at the time.
struct FakeRecordDisplay : RecordDisplayView
{
    // Addresses, not copies: they tell which record was displayed and may be followed only while
    // that record exists. A program's bytes at the time of the call are in programData; for a
    // combo only the address is kept.
    std::vector<Rodev_program *> programs;
    std::vector<Rodev_Combo *> combos;
    QList<QByteArray> programData;
    void displayProgram(Rodev_program &p) override
    {
        programs.push_back(&p);
        programData.append(p.Data);
    }
    void displayCombo(Rodev_Combo &c) override { combos.push_back(&c); }
};

// Fresh stores and MIDI state, the port layer open on a fake synth, and every
// view fake registered. The monitor is off until a test switches it on.
class MidiFixture : public ::testing::Test
{
protected:
    // Declared first, so it is destroyed last, after the registrations and the fakes.
    TestSupport::ScopedConfigHome configHome;
    std::shared_ptr<FakeMidiWorld> world;
    FakeMonitor monitor;
    FakeSetupStatus setupStatus;
    FakeModeSwitch modeSwitch;
    FakeGlobalDump globalDump;
    FakeDrain drain;
    // SetUp makes no registration for this one, so its notes stay empty unless the test registers
    // it.
    FakeStepEntry stepEntry;
    FakeNotice notice;
    FakePiano piano;
    FakeBankBrowser browser;
    FakeReceiveWindow receiveWindow;
    FakeRecordDisplay display;
    // Empty until SetUp fills them, so that registration follows the resets. Declared after the
    // fakes, they are destroyed before them, and no registration outlives the object it was given.
    std::optional<Registration<MidiMonitorView>> r1;
    std::optional<Registration<MidiSetupStatusView>> r2;
    std::optional<Registration<ModeSwitchHandler>> r3;
    std::optional<Registration<GlobalDumpHandler>> r4;
    std::optional<Registration<ParameterDrainHandler>> r5;
    std::optional<Registration<MidiUserNotice>> r6;
    std::optional<Registration<VPianoKeysView>> r7;
    std::optional<Registration<BankBrowserLcdView>> r8;
    std::optional<Registration<BankBrowserSelectionView>> r9;
    std::optional<Registration<BankBrowserStatusView>> r10;
    std::optional<Registration<ReceiveWindowView>> r11;
    std::optional<Registration<RecordDisplayView>> r12;

    void SetUp() override
    {
        TestRecords::resetStores();
        MIDI_Module::initialize();
        Key_Piano_Module::initializeNoteState();
        r1.emplace(&monitor);
        r2.emplace(&setupStatus);
        r3.emplace(&modeSwitch);
        r4.emplace(&globalDump);
        r5.emplace(&drain);
        r6.emplace(&notice);
        r7.emplace(&piano);
        r8.emplace(static_cast<BankBrowserLcdView *>(&browser));
        r9.emplace(static_cast<BankBrowserSelectionView *>(&browser));
        r10.emplace(static_cast<BankBrowserStatusView *>(&browser));
        r11.emplace(&receiveWindow);
        r12.emplace(&display);
        // Last, so that whatever opening the ports tells a registered view already lands in a
        // fake. Such calls are in the lists before the test body runs.
        world = openFakeSynthPorts();
    }

    void TearDown() override
    {
        // The registrations still stand here, since members are destroyed after TearDown; a call
        // made while the backend goes can still reach a fake.
        uninstallFakeMidi();
        MIDI_Module::initialize();
    }

    // What the synth received, and what reached the virtual source.
    QList<QByteArray> toSynth() const { return world->sentToSynth(); }
    QList<QByteArray> toVirtualSource() const { return world->sentToVirtualSource(); }
    void fromSynth(const QByteArray &bytes) { world->inject(MidiPlatform::Input::Synth, bytes); }
};

// Bytes written as hex pairs: "F0 01 26 05 02 05 F7".
inline QByteArray hex(const char *text)
{
    // The spaces go first, then each pair of digits makes a byte: "F0 7F" becomes "F07F", two
    // bytes. Digits are paired from the end, so a byte written with one digit shifts those before
    // it: "F0 1" gives 0F 01.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace TestMidi
