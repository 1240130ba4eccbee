#include "DumpReceivers.h"

#include "BankLists.h"
#include "DumpMessages.h"
#include "PendingRequests.h"
#include "ReceiveWindowView.h"
#include "ReceivedBytes.h"
#include "Selection.h"
#include "SequencerSteps.h"
#include "SlotLabels.h"
#include "SlotMarks.h"
#include "Stores.h"
#include "ViewRegistry.h"
#include "ZAD_Zip.h"

#include <utility>

namespace Program_Module {

namespace {

struct RequestInFlight
{
    bool set = false;
    int kind = 0;
    int bank = 0;
    int number = 0;
};
RequestInFlight inFlight;
QString dumpNote;

// Whether the dump is of the item the running receive waits for.
bool awaited(int kind, int bank, int number)
{
    if (!inFlight.set || inFlight.kind != kind || inFlight.number != number)
        return false;
    return kind != 5 || inFlight.bank == bank;
}

constexpr int ProgramPackedLength = 439;
constexpr int ComboPackedLength = 1171;
constexpr int LastSlot = Declaration_Module::BankSlots - 1;

QString bankLetter(int bank)
{
    return QString(QChar(u'A' + bank));
}

template <typename Record>
void takeData(std::shared_ptr<Record> &holder, const QByteArray &data)
{
    if (!holder)
        holder = std::make_shared<Record>();
    holder->SetData(data);
}

template <typename Call>
void receiveWindow(Call &&call)
{
    Views::notify<ReceiveWindowView>(call);
}

bool validPart()
{
    return CUR_CHANNEL >= 0 && CUR_CHANNEL < static_cast<int>(Declaration_Module::T4_PRGE.size());
}

// The bulk path of a program dump: store by its address, then the next link of the chain.
void receiveProgramInBulk(int bank, int number, const QByteArray &data)
{
    takeData(Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(number)], data);
    // The user asked for the synth's copy: the slot now holds it.
    SlotMarks::setProgramMark(bank, number, false);
    receiveWindow([&](ReceiveWindowView &w) { w.setProgress(number + 1); });
    PrgBankList(bank, number);

    const int type = MIDI_Module::Receive_TYPE;
    const bool oneBank = type >= 1 && type <= 4;
    if (!oneBank && type != 7)
        return;
    if (number < LastSlot) {
        receiveWindow([&](ReceiveWindowView &w) {
            w.setStatus(QStringLiteral("Receiving Programs %1 : %2").arg(bankLetter(bank)).arg(number + 1));
            w.Fire_Req(5, bank, number + 1);
        });
    } else if (oneBank) {
        receiveWindow([&](ReceiveWindowView &w) {
            w.setStatus(QStringLiteral("Bank %1 Received").arg(bankLetter(type - 1)));
            w.closeWindow();
        });
    } else if (bank < Declaration_Module::ProgramBanks - 1) {
        receiveWindow([&](ReceiveWindowView &w) {
            w.setStatus(QStringLiteral("Receiving Bank %1 Program: %2").arg(bankLetter(bank)).arg(number + 1));
            w.Fire_Req(5, bank + 1, 0);
        });
    } else {
        receiveWindow([&](ReceiveWindowView &w) {
            w.setStatus(QStringLiteral("Receiving Combo  : 1"));
            w.Fire_Req(0x21, bank, 0);
        });
    }
}

void receiveComboInBulk(int number, const QByteArray &data)
{
    takeData(Declaration_Module::TRT_COMB[0][static_cast<size_t>(number)], data);
    SlotMarks::setComboMark(0, number, false);
    receiveWindow([&](ReceiveWindowView &w) { w.setProgress(number + 1); });
    CmbBankList(0, number);

    const int type = MIDI_Module::Receive_TYPE;
    if (type != 9 && type != 7)
        return;
    if (number < LastSlot) {
        receiveWindow([&](ReceiveWindowView &w) {
            w.setStatus(QStringLiteral("Receiving Combo  : %1").arg(number + 1));
            w.Fire_Req(0x21, 0, number + 1);
        });
    } else {
        receiveWindow([&](ReceiveWindowView &w) {
            w.setStatus(type == 9 ? QStringLiteral("Bank  Received") : QStringLiteral("Data Received"));
            w.closeWindow();
        });
    }
}

// How the MIDI monitor names a slot: as every message does.
QString slotName(EditBuffer which, int bank, int number)
{
    return which == EditBuffer::Program ? SlotLabels::programSlot(bank, number) : SlotLabels::comboSlot(number);
}

// What the MIDI monitor says under a reply to a receive's request, which
// changes nothing.
QString receiveNote(EditBuffer which, int bank, int number, ReceiveAnswer why)
{
    const QString slot = slotName(which, bank, number);
    switch (why) {
    case ReceiveAnswer::Duplicate:
        return QStringLiteral("%1 was asked for more than once: this reply is a duplicate and changes nothing.").arg(slot);
    case ReceiveAnswer::Stopped:
        return QStringLiteral("%1 was asked for by a receive that was stopped: this reply changes nothing.").arg(slot);
    case ReceiveAnswer::StartedAgain:
        return QStringLiteral("%1 was asked for by a receive that was started again: this reply changes nothing.").arg(slot);
    case ReceiveAnswer::Ended:
        return QStringLiteral("%1 was asked for by a receive that has ended: this reply changes nothing.").arg(slot);
    case ReceiveAnswer::OutOfTurn:
        break;
    }
    return QStringLiteral("%1 came out of turn during the receive: this reply changes nothing.").arg(slot);
}

// During a bulk transfer: true when the slot's dump is the running
// receive's reply for the item it waits for, which it then takes. Any other
// dump changes nothing; a reply to a receive's request says why to the MIDI
// monitor, and where the receive's own reply may have been taken for an
// older request's, the receive asks for its item once more.
bool takenByTheReceive(EditBuffer which, int kind, int bank, int number)
{
    const bool isAwaited = awaited(kind, bank, number);
    ReceiveAnswer why = ReceiveAnswer::OutOfTurn;
    bool askAgain = false;
    switch (slotDumpInTransfer(which, bank, number, isAwaited, &why, &askAgain)) {
    case PendingRequests::InTransfer::Awaited:
        inFlight = {};
        return true;
    case PendingRequests::InTransfer::Receives:
        dumpNote = receiveNote(which, bank, number, why);
        if (askAgain)
            receiveWindow([](ReceiveWindowView &w) { w.askAgain(); });
        if (why == ReceiveAnswer::Duplicate)
            receiveWindow([&](ReceiveWindowView &w) { w.duplicateCame(kind, bank, number); });
        return false;
    case PendingRequests::InTransfer::NotAsked:
    case PendingRequests::InTransfer::Editors:
        break;
    }
    return false;
}

// What a slot's dump outside a bulk transfer changes. The current slot is
// what the user chose last: a dump of another slot (a late reply to a row
// clicked before, a duplicate, a dump nobody asked for) fills its slot only,
// as does a reply to a request made before the user's last change of the
// edit buffer. A reply to a request made before the slot itself changed on
// the computer changes nothing, and says so to the MIDI monitor.
enum class SlotDump { Current, SlotOnly, Nothing };
SlotDump slotDump(EditBuffer which, int bank, int number, int currentBank, int currentNumber)
{
    const bool chosen = bank == currentBank && number == currentNumber;
    ReceiveAnswer why = ReceiveAnswer::Ended;
    const SlotReply reply = takeSlotDumpReply(which, bank, number, chosen, &why);
    if (reply == SlotReply::Nothing) {
        dumpNote = QStringLiteral("%1 changed on the computer after it was asked for: this reply changes nothing.")
                       .arg(slotName(which, bank, number));
        return SlotDump::Nothing;
    }
    if (reply == SlotReply::NothingForAReceive) {
        dumpNote = receiveNote(which, bank, number, why);
        return SlotDump::Nothing;
    }
    const bool current = reply == SlotReply::SlotAndEditBuffer && chosen;
    return current ? SlotDump::Current : SlotDump::SlotOnly;
}

} // namespace

void setRequestInFlight(int kind, int bank, int number)
{
    inFlight = {true, kind, bank, number};
}

void clearRequestInFlight()
{
    inFlight = {};
}

bool isRequestInFlight()
{
    return inFlight.set;
}

QString takeDumpNote()
{
    return std::exchange(dumpNote, QString());
}

void Rec_Sound_Dump(const QByteArray &message)
{
    using namespace Declaration_Module;
    const ReceivedBytes in(message);
    bool addressed = false;
    int bank = 0;
    int number = 0;
    QByteArray packed;
    if (message.size() == ZZZZZ::ProgramDumpLength) {
        bank = in.at(4);
        number = in.at(5);
        if (bank >= ProgramBanks || number > LastSlot)
            return;
        addressed = true;
        packed = message.mid(6, ProgramPackedLength);
    } else if (message.size() == ZZZZZ::ProgramEditDumpLength) {
        packed = message.mid(4, ProgramPackedLength);
    } else {
        return;
    }
    const QByteArray data = ZAD_Zip::UnPackData(packed);
    if (data.size() != Rodev_program::Size)
        return;

    if (Receive_ON) {
        // During a bulk transfer only the reply to the request in flight is stored, by its address.
        if (addressed && takenByTheReceive(EditBuffer::Program, 5, bank, number))
            receiveProgramInBulk(bank, number, data);
        return;
    }
    // A reply older than the user's last change of the edit buffer does not
    // replace the edit buffer, and neither does a reply to a row that is no
    // longer the current one (the user chose another since): a slot's reply
    // still fills its slot.
    const SlotDump dump = addressed ? slotDump(EditBuffer::Program, bank, number, Cur_SBn, Cur_SPr) : SlotDump::Current;
    if (dump == SlotDump::Nothing || (!addressed && !takeEditBufferReply(EditBuffer::Program)))
        return;
    const bool current = dump == SlotDump::Current;
    if (!validPart())
        return;
    // A slot changed on the computer and not sent keeps the computer's copy:
    // a dump of it that the user did not ask for replaces nothing.
    if (addressed && SlotMarks::programMarked(bank, number))
        return;
    if (addressed) {
        takeData(EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(number)], data);
        slotDumpTaken(EditBuffer::Program, bank, number);
        if (!current) {
            PrgBankList(bank, number);
            return;
        }
        Cur_SBn = bank;
        Cur_SPr = number;
        ProgramSlotKnown = true;
    }
    ProgramRef &part = T4_PRGE[static_cast<size_t>(CUR_CHANNEL)];
    takeData(part, data);
    Seq_Module::dropFunctionsHistory();
    if (addressed)
        PrgBankList(bank, number);
    part->Display();
}

void Rec_Combo_Dump(const QByteArray &message)
{
    using namespace Declaration_Module;
    const ReceivedBytes in(message);
    bool addressed = false;
    int number = 0;
    QByteArray packed;
    if (message.size() == ZZZZZ::ComboDumpLength) {
        number = in.at(4);
        if (number > LastSlot)
            return;
        addressed = true;
        packed = message.mid(5, ComboPackedLength);
    } else if (message.size() == ZZZZZ::ComboEditDumpLength) {
        packed = message.mid(4, ComboPackedLength);
    } else {
        return;
    }
    const QByteArray data = ZAD_Zip::UnPackData(packed);
    if (data.size() != Rodev_Combo::Size)
        return;

    if (Receive_ON) {
        if (addressed && takenByTheReceive(EditBuffer::Combo, 0x21, 0, number))
            receiveComboInBulk(number, data);
        return;
    }
    const SlotDump dump = addressed ? slotDump(EditBuffer::Combo, 0, number, Cur_CBn, Cur_CPr) : SlotDump::Current;
    if (dump == SlotDump::Nothing || (!addressed && !takeEditBufferReply(EditBuffer::Combo)))
        return;
    const bool current = dump == SlotDump::Current;
    if (addressed && SlotMarks::comboMarked(0, number))
        return;
    if (addressed) {
        takeData(TRT_COMB[0][static_cast<size_t>(number)], data);
        slotDumpTaken(EditBuffer::Combo, 0, number);
        if (!current) {
            CmbBankList(0, number);
            return;
        }
        Cur_CBn = 0;
        Cur_CPr = number;
        ComboSlotKnown = true;
    }
    takeData(T4_CMBE, data);
    Seq_Module::dropFunctionsHistory();
    if (addressed)
        CmbBankList(0, number);
    T4_CMBE->Display();
}

} // namespace Program_Module
