#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/PendingRequests.h"
#include "core/ParameterMaps.h"
#include "core/ParameterRoads.h"
#include "core/Selection.h"
#include "core/SoundSenders.h"
#include "midi/DumpRequests.h"
#include "midi/MidiSenders.h"
#include "midi/ParameterDrain.h"
#include "midi/ReceiveDispatch.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace Declaration_Module;
using Program_Module::Rec_Combo_Dump;
using Program_Module::Rec_Sound_Dump;

class DumpReceivers : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
    }
    static QByteArray programDump(int seed, int bank, int number)
    {
        return ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(seed), bank, number);
    }
    static QByteArray comboDump(int seed, int number)
    {
        return ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(seed), 0, number);
    }
    static QByteArray asReceived(const QByteArray &data) { return data.left(384) + QByteArray(16, '\0'); }
};

// A dump of the current slot: the slot and the edit buffer take it.
TEST_F(DumpReceivers, AProgramDumpBecomesTheCurrentProgram)
{
    const ProgramRef part = T4_PRGE[0];
    const ProgramRef slot = EVL_PROG[1][9];
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 9;
    Rec_Sound_Dump(programDump(300, 1, 9));
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 9);
    const QByteArray expected = asReceived(TestRecords::patternProgram(300)->Data);
    EXPECT_EQ(EVL_PROG[1][9], slot); // the same record takes the data
    EXPECT_EQ(slot->Data, expected);
    EXPECT_EQ(part->Data, expected);
    EXPECT_EQ(display.programs, std::vector<Rodev_program *>{part.get()});
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(DumpReceivers, AnEditBufferDumpChangesOnlyTheEditBuffer)
{
    const auto banks = EVL_PROG;
    Program_Module::Cur_SBn = 2;
    Program_Module::Cur_SPr = 4;
    Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(301)));
    EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(301)->Data));
    EXPECT_EQ(Program_Module::Cur_SBn, 2);
    EXPECT_EQ(Program_Module::Cur_SPr, 4);
    EXPECT_EQ(EVL_PROG, banks);

    Rec_Combo_Dump(ZZZZZ::Format_Rodev_Combo_Edit(*TestRecords::patternCombo(302)));
    EXPECT_EQ(T4_CMBE->Data, TestRecords::patternCombo(302)->Data);
    EXPECT_EQ(display.combos.size(), 1u);
}

TEST_F(DumpReceivers, AComboDumpBecomesTheCurrentCombo)
{
    Program_Module::Cur_CBn = 0;
    Program_Module::Cur_CPr = 17;
    Rec_Combo_Dump(comboDump(303, 17));
    EXPECT_EQ(Program_Module::Cur_CPr, 17);
    EXPECT_EQ(TRT_COMB[0][17]->Data, TestRecords::patternCombo(303)->Data);
    EXPECT_EQ(T4_CMBE->Data, TestRecords::patternCombo(303)->Data);
}

TEST_F(DumpReceivers, MessagesOfOtherLengthsOrAddressesChangeNothing)
{
    const auto banks = EVL_PROG;
    const auto combos = TRT_COMB;
    // The records' bytes as well as the records: a receiver may write into a slot's record.
    auto bankBytes = [] {
        QList<QByteArray> bytes;
        for (const auto &bank : EVL_PROG)
            for (const auto &slot : bank)
                bytes.append(slot ? slot->Data : QByteArray());
        for (const auto &slot : TRT_COMB[0])
            bytes.append(slot ? slot->Data : QByteArray());
        return bytes;
    };
    const QList<QByteArray> bytesBefore = bankBytes();
    const QByteArray part = T4_PRGE[0]->Data;
    const QByteArray dump = programDump(5, 0, 0);
    QByteArray bank4 = dump;
    bank4[4] = 4;
    QByteArray number128 = dump;
    number128[5] = static_cast<char>(128);
    QByteArray combo128 = comboDump(5, 0);
    combo128[4] = static_cast<char>(0x80);
    for (const QByteArray &m : {dump.left(445), dump + '\0', bank4, number128, QByteArray()})
        Rec_Sound_Dump(m);
    for (const QByteArray &m : {comboDump(5, 0).left(1175), comboDump(5, 0) + '\0', combo128})
        Rec_Combo_Dump(m);
    EXPECT_EQ(EVL_PROG, banks);
    EXPECT_EQ(TRT_COMB, combos);
    EXPECT_EQ(bankBytes(), bytesBefore);
    EXPECT_EQ(T4_PRGE[0]->Data, part);
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_TRUE(display.programs.empty());
    EXPECT_TRUE(display.combos.empty());
}

TEST_F(DumpReceivers, BulkReceiveStoresByAddressAndAsksForTheNext)
{
    using Request = std::tuple<int, int, int>;
    struct Case
    {
        int type;
        bool combo;
        int bank, number;
        const char *status;
        std::vector<Request> next;
        int closes;
    };
    const Case cases[] = {
        {3, false, 2, 0, "Receiving Programs C : 1", {{5, 2, 1}}, 0},
        {3, false, 2, 126, "Receiving Programs C : 127", {{5, 2, 127}}, 0},
        {3, false, 2, 127, "Bank C Received", {}, 1},
        {7, false, 1, 127, "Receiving Bank B Program: 128", {{5, 2, 0}}, 0},
        {7, false, 3, 127, "Receiving Combo  : 1", {{0x21, 3, 0}}, 0},
        {7, true, 0, 127, "Data Received", {}, 1},
        {9, true, 0, 0, "Receiving Combo  : 1", {{0x21, 0, 1}}, 0},
        {9, true, 0, 127, "Bank  Received", {}, 1},
    };
    Program_Module::Receive_ON = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " bank " << c.bank << " number " << c.number);
        MIDI_Module::Receive_TYPE = c.type;
        receiveWindow = {};
        // Each dump is the reply to the request in flight.
        Program_Module::setRequestInFlight(c.combo ? 0x21 : 5, c.bank, c.number);
        const int seed = 900 + c.number;
        if (c.combo) {
            Rec_Combo_Dump(comboDump(seed, c.number));
            EXPECT_EQ(TRT_COMB[0][static_cast<size_t>(c.number)]->Data, TestRecords::patternCombo(seed)->Data);
        } else {
            Rec_Sound_Dump(programDump(seed, c.bank, c.number));
            EXPECT_EQ(EVL_PROG[static_cast<size_t>(c.bank)][static_cast<size_t>(c.number)]->Data,
                      asReceived(TestRecords::patternProgram(seed)->Data));
        }
        EXPECT_EQ(receiveWindow.progress, std::vector<int>{c.number + 1});
        EXPECT_EQ(receiveWindow.status, c.status ? QStringList{QString::fromLatin1(c.status)} : QStringList());
        EXPECT_EQ(receiveWindow.requests, c.next);
        EXPECT_EQ(receiveWindow.closes, c.closes);
    }
    // The bulk path leaves the current selection and the edit buffers alone.
    EXPECT_FALSE(Program_Module::isRequestInFlight());
    EXPECT_EQ(Program_Module::Cur_SBn, 0);
    EXPECT_TRUE(display.programs.empty());
    EXPECT_TRUE(display.combos.empty());
    Program_Module::Receive_ON = false;
}

TEST_F(DumpReceivers, EditBufferDumpsDuringABulkTransferAreIgnored)
{
    Program_Module::Receive_ON = true;
    MIDI_Module::Receive_TYPE = 1;
    const QByteArray part = T4_PRGE[0]->Data;
    Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(1)));
    Rec_Combo_Dump(ZZZZZ::Format_Rodev_Combo_Edit(*TestRecords::patternCombo(1)));
    EXPECT_EQ(T4_PRGE[0]->Data, part);
    EXPECT_TRUE(receiveWindow.progress.empty());
    Program_Module::Receive_ON = false;
}

// During a bulk receive only the reply to the request in flight is taken: it
// lands in its slot and moves the chain on, once. Everything else is dropped.
TEST_F(DumpReceivers, OnlyTheReplyToTheRequestInFlightIsTaken)
{
    struct Case
    {
        const char *what;
        int type;
        bool combo;
        int bank, number;
        bool taken;
    };
    const Case cases[] = {
        {"the reply", 3, false, 2, 10, true},
        {"another number", 3, false, 2, 11, false},
        {"another bank", 3, false, 1, 10, false},
        {"a combo of that number", 3, true, 0, 10, false},
        {"the combo reply", 9, true, 0, 10, true},
        {"a program during a combo receive", 9, false, 0, 10, false},
    };
    Program_Module::Receive_ON = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MIDI_Module::Receive_TYPE = c.type;
        Program_Module::setRequestInFlight(c.type == 9 ? 0x21 : 5, c.type == 9 ? 0 : 2, 10);
        receiveWindow = {};
        const QByteArray before = c.combo ? TRT_COMB[0][static_cast<size_t>(c.number)]->Data
                                          : EVL_PROG[static_cast<size_t>(c.bank)][static_cast<size_t>(c.number)]->Data;
        if (c.combo)
            Rec_Combo_Dump(comboDump(777, c.number));
        else
            Rec_Sound_Dump(programDump(777, c.bank, c.number));
        const QByteArray after = c.combo ? TRT_COMB[0][static_cast<size_t>(c.number)]->Data
                                         : EVL_PROG[static_cast<size_t>(c.bank)][static_cast<size_t>(c.number)]->Data;
        EXPECT_EQ(after != before, c.taken);
        EXPECT_EQ(receiveWindow.requests.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(Program_Module::isRequestInFlight(), !c.taken);
        if (!c.taken) {
            EXPECT_TRUE(receiveWindow.progress.empty());
            EXPECT_TRUE(receiveWindow.status.isEmpty());
        }
    }

    // A late duplicate of a reply already taken, an edit-buffer dump, and any
    // dump while nothing is awaited (a bulk transmit): nothing lands.
    MIDI_Module::Receive_TYPE = 3;
    Program_Module::setRequestInFlight(5, 2, 20);
    Rec_Sound_Dump(programDump(1, 2, 20));
    receiveWindow = {};
    const QByteArray slot20 = EVL_PROG[2][20]->Data;
    const QByteArray slot21 = EVL_PROG[2][21]->Data;
    const QByteArray part = T4_PRGE[0]->Data;
    Rec_Sound_Dump(programDump(2, 2, 20));
    Rec_Sound_Dump(ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(3)));
    Rec_Sound_Dump(programDump(4, 2, 21));
    EXPECT_EQ(EVL_PROG[2][20]->Data, slot20);
    EXPECT_EQ(EVL_PROG[2][21]->Data, slot21);
    EXPECT_EQ(T4_PRGE[0]->Data, part);
    EXPECT_TRUE(receiveWindow.requests.empty());
    EXPECT_TRUE(receiveWindow.progress.empty());
    EXPECT_TRUE(display.programs.empty());
    Program_Module::Receive_ON = false;
}

namespace {

// The edit buffer of the mode as a reply from the synth carries it.
QByteArray editBufferReply(bool combo)
{
    return combo ? ZZZZZ::Format_Rodev_Combo_Edit(*T4_CMBE) : ZZZZZ::Format_Rodev_Program_Edit(*T4_PRGE[0]);
}

QByteArray editBufferData(bool combo)
{
    return combo ? T4_CMBE->Data : T4_PRGE[0]->Data;
}

QByteArray request(int kind)
{
    return QByteArray("\xF0\x01\x26", 3) + static_cast<char>(kind) + '\xF7';
}

struct EditRoad
{
    const char *road;
    bool combo;
    std::function<void()> change;
};

} // namespace

// The user changes the sound while the synth's reply to a request for the
// edit buffer is on its way: the reply holds the sound as it was before the
// change. It is dropped, so the editor keeps the change, and the editor asks
// again; the answer to that is taken.
TEST_F(DumpReceivers, AReplyOlderThanTheUsersChangeIsDroppedAndAskedForAgain)
{
    const EditRoad roads[] = {
        {"program parameter", false, [] { Program_Module::PRG_Parameter(0, 10, 99); }},
        {"program step", false, [] { Program_Module::SEQ_Parameter(200, 5, 77); }},
        {"program sent whole", false, [] { ZZZZZ::Send_Edit_Program(*TestRecords::patternProgram(500), true); }},
        {"combo parameter", true, [] { Program_Module::PRG_Parameter(0, 0x300 + 10, 99); }},
        {"combo step", true, [] { Program_Module::SEQ_Parameter(0x400, 5, 77); }},
        {"combo sent whole", true, [] { ZZZZZ::Send_Edit_Combo(*TestRecords::patternCombo(501), true); }},
    };
    for (const EditRoad &r : roads) {
        SCOPED_TRACE(r.road);
        Program_Module::Rodev_Mode = r.combo ? Program_Module::ModeCombo : Program_Module::ModeProgram;
        Program_Module::Layer_ID = r.combo ? 0x200 : 0;
        const int kind = r.combo ? 0x38 : 0x06;
        const QByteArray asTheRequestFindsIt = editBufferReply(r.combo);
        ZAD_MIDI_Module::Dump_Reqest(kind, 0, 0);
        r.change();
        const QByteArray changed = editBufferData(r.combo);
        ASSERT_NE(changed, asTheRequestFindsIt);
        const QByteArray asTheSynthHoldsItNow = editBufferReply(r.combo);
        world->clearSent();
        display.programs.clear();
        display.combos.clear();

        MIDI_Module::SysexFilter(asTheRequestFindsIt);
        EXPECT_EQ(editBufferData(r.combo), changed);
        EXPECT_TRUE(display.programs.empty());
        EXPECT_TRUE(display.combos.empty());
        EXPECT_EQ(toSynth(), QList<QByteArray>{request(kind)});

        MIDI_Module::SysexFilter(asTheSynthHoldsItNow);
        EXPECT_EQ(display.programs.size() + display.combos.size(), 1u);
        EXPECT_EQ(toSynth(), QList<QByteArray>{request(kind)});
    }
}

// A click on a bank row selects the slot on the synth and asks for it; the
// user turns a knob before the reply comes, and the synth's edit buffer now
// holds the slot's sound with that change. The reply, the slot as stored,
// fills its slot but does not replace the editor's edit buffer, and the
// editor asks for the synth's edit buffer; a reply taken in time replaces it.
TEST_F(DumpReceivers, ASlotsReplyOlderThanTheUsersChangeFillsOnlyItsSlot)
{
    struct Case
    {
        const char *what;
        bool combo;
        bool editedBeforeTheReply;
    };
    const Case cases[] = {
        {"program, edited meanwhile", false, true},
        {"program, not edited", false, false},
        {"combo, edited meanwhile", true, true},
        {"combo, not edited", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Program_Module::Rodev_Mode = c.combo ? Program_Module::ModeCombo : Program_Module::ModeProgram;
        Program_Module::Layer_ID = c.combo ? 0x200 : 0;
        const QByteArray reply = c.combo ? comboDump(901, 12) : programDump(901, 1, 12);
        if (c.combo) {
            Program_Module::Cur_CPr = 12;
            ZAD_MIDI_Module::Dump_Reqest(0x21, 0, 12);
        } else {
            Program_Module::Cur_SBn = 1;
            Program_Module::Cur_SPr = 12;
            ZAD_MIDI_Module::Dump_Reqest(5, 1, 12);
        }
        if (c.editedBeforeTheReply)
            Program_Module::PRG_Parameter(0, (c.combo ? 0x300 : 0) + 10, 99);
        const QByteArray edited = editBufferData(c.combo);
        world->clearSent();

        MIDI_Module::SysexFilter(reply);
        const QByteArray slot = c.combo ? TRT_COMB[0][12]->Data : EVL_PROG[1][12]->Data;
        const QByteArray sent = c.combo ? TestRecords::patternCombo(901)->Data : TestRecords::patternProgram(901)->Data;
        EXPECT_EQ(slot.left(c.combo ? 1024 : 384), sent.left(c.combo ? 1024 : 384));
        if (c.editedBeforeTheReply) {
            EXPECT_EQ(editBufferData(c.combo), edited);
            EXPECT_EQ(toSynth(), QList<QByteArray>{request(c.combo ? 0x38 : 0x06)});
        } else {
            EXPECT_EQ(editBufferData(c.combo).left(c.combo ? 1024 : 384), sent.left(c.combo ? 1024 : 384));
            EXPECT_TRUE(toSynth().isEmpty());
        }
        Program_Module::forgetPendingRequests();
    }
}

// A reply is taken as ever when nothing the user did reached the synth after
// the request: no change, a change made before the request, a change that the
// synth itself sent. One that the editor no longer wants is dropped without
// asking again.
TEST_F(DumpReceivers, AReplyNotOlderThanAnyUserChangeIsTaken)
{
    const EditRoad roads[] = {
        {"no change", false, [] {}},
        {"a parameter the synth sent", false,
         [] {
             const int nrpn = MapModule::outgoingNrpn(10);
             const char status = static_cast<char>(0xB0 + MIDI_Module::currentPartChannel());
             MIDI_Module::SysexFilter(QByteArray() + status + char(99) + char(nrpn / 128) + status + char(98)
                                      + char(nrpn % 128) + status + char(6) + char(0) + status + char(38) + char(99));
             ParameterDrain::PArMIDITimer_Action();
             ASSERT_EQ(T4_PRGE[0]->byteAt(10), 99);
         }},
        {"a combo parameter the synth sent", true,
         [] {
             const int nrpn = MapModule::outgoingNrpn(0x300 + 10);
             const char status = static_cast<char>(0xB0 + MIDI_Module::currentPartChannel());
             MIDI_Module::SysexFilter(QByteArray() + status + char(99) + char(nrpn / 128) + status + char(98)
                                      + char(nrpn % 128) + status + char(6) + char(0) + status + char(38) + char(99));
             ParameterDrain::PArMIDITimer_Action();
             ASSERT_EQ(T4_CMBE->byteAt(0x100 + 10), 99);
         }},
    };
    for (const EditRoad &r : roads) {
        SCOPED_TRACE(r.road);
        Program_Module::Rodev_Mode = r.combo ? Program_Module::ModeCombo : Program_Module::ModeProgram;
        Program_Module::Layer_ID = r.combo ? 0x200 : 0;
        const int kind = r.combo ? 0x38 : 0x06;
        ZAD_MIDI_Module::Dump_Reqest(kind, 0, 0);
        r.change();
        world->clearSent();
        display.programs.clear();
        display.combos.clear();
        MIDI_Module::SysexFilter(r.combo ? ZZZZZ::Format_Rodev_Combo_Edit(*TestRecords::patternCombo(600))
                                         : ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(600)));
        EXPECT_EQ(display.programs.size() + display.combos.size(), 1u);
        EXPECT_TRUE(toSynth().isEmpty());
    }

    // A change made before the request is in the reply.
    Program_Module::Rodev_Mode = Program_Module::ModeProgram;
    Program_Module::Layer_ID = 0;
    Program_Module::PRG_Parameter(0, 10, 42);
    ZAD_MIDI_Module::Dump_Reqest(6, 0, 0);
    display.programs.clear();
    MIDI_Module::SysexFilter(editBufferReply(false));
    EXPECT_EQ(display.programs.size(), 1u);

    // Another mode by the time the reply comes: dropped, not asked again.
    ZAD_MIDI_Module::Dump_Reqest(6, 0, 0);
    Program_Module::PRG_Parameter(0, 10, 43);
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    Program_Module::Layer_ID = 0x200;
    world->clearSent();
    display.programs.clear();
    MIDI_Module::SysexFilter(ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(601)));
    EXPECT_TRUE(display.programs.empty());
    EXPECT_EQ(T4_PRGE[0]->byteAt(10), 43);
    EXPECT_TRUE(toSynth().isEmpty());
}

// The user clicks a row, then another before the first reply comes (a slow
// synth): the first row's reply fills its slot only. The current bank and
// slot, the edit buffer and the displays stay on the row chosen last, whose
// own reply then becomes the current sound.
TEST_F(DumpReceivers, AReplyToARowThatIsNoLongerCurrentFillsItsSlotOnly)
{
    struct Case
    {
        const char *what;
        bool combo;
        int firstBank, firstSlot; // clicked first (A010, combo 010)
        int lastBank, lastSlot;   // clicked before the reply (C005, combo 005)
    };
    const Case cases[] = {
        {"program", false, 0, 9, 2, 4},
        {"combo", true, 0, 9, 0, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Program_Module::forgetPendingRequests();
        display.programs.clear();
        display.combos.clear();
        auto select = [&](int bank, int slot) {
            if (c.combo)
                Program_Module::SelectCmb(bank, slot);
            else
                Program_Module::SelectPrg(bank, slot);
        };
        auto reply = [&](int seed, int bank, int slot) {
            MIDI_Module::SysexFilter(c.combo ? comboDump(seed, slot) : programDump(seed, bank, slot));
        };
        auto slotData = [&](int bank, int slot) {
            return c.combo ? TRT_COMB[0][static_cast<size_t>(slot)]->Data
                           : EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)]->Data;
        };
        auto sent = [&](int seed) {
            return c.combo ? TestRecords::patternCombo(seed)->Data : asReceived(TestRecords::patternProgram(seed)->Data);
        };
        auto current = [&] {
            return c.combo ? std::pair(Program_Module::Cur_CBn, Program_Module::Cur_CPr)
                           : std::pair(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
        };
        const QByteArray editBuffer = editBufferData(c.combo);

        select(c.firstBank, c.firstSlot);
        select(c.lastBank, c.lastSlot);
        // The replies to the first row; then a duplicate, and a dump of a
        // third slot that nobody asked for.
        reply(1200, c.firstBank, c.firstSlot);
        reply(1200, c.firstBank, c.firstSlot);
        reply(1202, c.firstBank, c.firstSlot + 1);
        EXPECT_EQ(slotData(c.firstBank, c.firstSlot), sent(1200));
        EXPECT_EQ(slotData(c.firstBank, c.firstSlot + 1), sent(1202));
        EXPECT_EQ(current(), std::pair(c.lastBank, c.lastSlot));
        EXPECT_EQ(editBufferData(c.combo), editBuffer);
        EXPECT_TRUE(display.programs.empty());
        EXPECT_TRUE(display.combos.empty());

        reply(1201, c.lastBank, c.lastSlot);
        EXPECT_EQ(slotData(c.lastBank, c.lastSlot), sent(1201));
        EXPECT_EQ(editBufferData(c.combo), sent(1201));
        EXPECT_EQ(current(), std::pair(c.lastBank, c.lastSlot));
        EXPECT_EQ(display.programs.size() + display.combos.size(), 1u);
    }
}
