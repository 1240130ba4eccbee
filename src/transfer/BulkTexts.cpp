/*
 * Works out, without keeping any state, what a bulk receive asks for and what the transfer windows
 * say. firstRequest starts a receive, and requestAfter turns each stored slot into the next
 * request until it returns nothing. For sending, transmitItem reads a queued dump back into a
 * status line and a list row. An unknown transfer kind gives an empty text or no value.
 */
#include "transfer/BulkTexts.h"

#include "core/DumpMessages.h"
#include "core/ReceivedBytes.h"
#include "core/RecordNames.h"
#include "core/Rodev_program.h"
#include "core/SlotLabels.h"
#include "core/Stores.h"
#include "core/ZAD_Zip.h"

namespace BulkTexts {

namespace {

constexpr int AllData = 7;
constexpr int ComboBank = 9;

bool isProgramBank(int type)
{
    return type >= 1 && type <= Declaration_Module::ProgramBanks;
}

// Banks count from 0 here: 0 gives A, 3 gives D. The range is not checked, so callers test it
// first.
QString letter(int bank)
{
    return QString(QChar(u'A' + bank));
}

QString threeDigits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The 16 name bytes of a dump's record, as stored.
QString nameIn(const QByteArray &packed)
{
    // The name offset counts in the unpacked record, so unpacking comes first; a record too short
    // for the whole name gives an empty one.
    const QByteArray data = ZAD_Zip::UnPackData(packed);
    if (data.size() < Rodev_program::NameOffset + Rodev_program::NameLength)
        return {};
    return RecordNames::shown(data.mid(Rodev_program::NameOffset, Rodev_program::NameLength));
}

} // namespace

bool isTransferKind(int type)
{
    return isProgramBank(type) || type == AllData || type == ComboBank;
}

QString receiveHeading(int type)
{
    if (isProgramBank(type))
        return QStringLiteral("Receive Program Bank");
    if (type == AllData)
        return QStringLiteral("Receive All Rodev Data");
    if (type == ComboBank)
        return QStringLiteral("Receive Combo Bank");
    return {};
}

QString transmitHeading(int type)
{
    if (isProgramBank(type))
        return QStringLiteral("Transmit Program Bank");
    if (type == AllData)
        return QStringLiteral("Transmit All Rodev Data");
    if (type == ComboBank)
        return QStringLiteral("Transmit Combo Bank");
    return {};
}

std::optional<FirstRequest> firstRequest(int type)
{
    if (type == ComboBank)
        return FirstRequest{0x21, 0, 0, 1, QStringLiteral("Requesting Combo Bank ")};
    // Transfer kinds count program banks from 1, requests from 0: type 3 asks for bank 2 and shows
    // the letter C.
    if (isProgramBank(type))
        return FirstRequest{5, type - 1, 0, 2, QStringLiteral("Requesting Program Bank ") + letter(type - 1)};
    if (type == AllData)
        return FirstRequest{5, 0, 0, 1, QStringLiteral("Requesting All Program Banks ")};
    return std::nullopt;
}

std::optional<Request> requestAfter(int type, int kind, int bank, int number)
{
    const int last = Declaration_Module::BankSlots - 1;
    if (number < 0 || number > last)
        return std::nullopt;
    // Slots run upwards within a bank. A single-bank receive ends at the last slot, while all data
    // goes on to slot 0 of the next bank and, after the last program bank, to the combos.
    if (kind == 5 && (isProgramBank(type) || type == AllData) && bank >= 0 && bank < Declaration_Module::ProgramBanks) {
        if (number < last)
            return Request{5, bank, number + 1};
        if (isProgramBank(type))
            return std::nullopt;
        if (bank < Declaration_Module::ProgramBanks - 1)
            return Request{5, bank + 1, 0};
        // The bank value here is still the last program bank's, while later combo requests carry
        // 0; the combo branch below does not read it.
        return Request{0x21, bank, 0};
    }
    if (kind == 0x21 && (type == ComboBank || type == AllData) && number < last)
        return Request{0x21, 0, number + 1};
    return std::nullopt;
}

// The type only has to be a known kind and selects the combo wording; whether a program or a combo
// is described depends on the message alone.
std::optional<TransmitItem> transmitItem(int type, const QByteArray &message)
{
    if (!isTransferKind(type))
        return std::nullopt;
    const ReceivedBytes in(message);
    const int ProgramPacked = 439;
    const int ComboPacked = 1171;
    // The length is tested first, so the header bytes read next lie within the message.
    if (message.size() == ZZZZZ::ProgramDumpLength && in.at(3) == 0x02) {
        const int bank = in.at(4);
        const int slot = in.at(5);
        if (bank >= Declaration_Module::ProgramBanks || slot >= Declaration_Module::BankSlots)
            return std::nullopt;
        // Stored slots count from 0 and shown ones from 1: bank byte 0 with slot byte 4 reads
        // A005. The packed record starts after the six header bytes.
        const QString status = QStringLiteral("Transmiting Program: ") + letter(bank) + threeDigits(slot + 1)
            + QLatin1Char(' ') + nameIn(message.mid(6, ProgramPacked));
        return TransmitItem{status, false, bank, slot};
    }
    if (message.size() == ZZZZZ::ComboDumpLength && in.at(3) == 0x22) {
        // A combo dump has no bank byte, so its slot and its packed record each sit one byte
        // earlier than in a program dump.
        const int slot = in.at(4);
        if (slot >= Declaration_Module::BankSlots)
            return std::nullopt;
        const QString head = type == AllData ? QStringLiteral("Transmiting Combo") : QStringLiteral("Transmiting Combo: ");
        const QString status = head + threeDigits(slot + 1) + QLatin1Char(' ') + nameIn(message.mid(5, ComboPacked));
        return TransmitItem{status, true, 0, slot};
    }
    return std::nullopt;
}

QString receiveStoppedText(int kind, int bank, int number)
{
    const QString slot = kind == 0x21 ? SlotLabels::comboSlot(number) : SlotLabels::programSlot(bank, number);
    return QStringLiteral("Stopped: %1 was not received.").arg(slot);
}

QString transmitEndText(int type)
{
    if (isProgramBank(type))
        return QStringLiteral("Program Bank ") + letter(type - 1) + QStringLiteral(" Sent!");
    if (type == ComboBank)
        return QStringLiteral("Combo Bank  Sent!");
    // All data is the four program banks and the combo bank.
    if (type == AllData)
        return QStringLiteral("All Rodev Data Sent!");
    return {};
}

QString notSentText(const QString &why, int sent, int total)
{
    // The reason goes in last because chained arg calls search the text already filled in; a
    // marker such as %2 inside it would otherwise take the total.
    return QStringLiteral("Stopped, %1 of %2 sent: %3").arg(sent).arg(total).arg(why);
}

QString notLeftReason()
{
    return QStringLiteral("the MIDI service did not send it within 2 seconds");
}

QString notOpenedReason()
{
    return QStringLiteral("the MIDI service had not opened after 2 seconds");
}

namespace {

QString interruptionsDuringTransfer(quint64 count)
{
    // Only a count of 1 takes the singular; 0 would read "0 interruptions".
    const QString what = count == 1 ? QStringLiteral("1 interruption") : QStringLiteral("%1 interruptions").arg(count);
    return what + QStringLiteral(" of the JACK server during the transfer: ");
}

} // namespace

QString interruptionsText(quint64 count)
{
    return interruptionsDuringTransfer(count) + QStringLiteral("check the sounds or send again.");
}

QString receivedAcrossInterruptionsText(quint64 count)
{
    return interruptionsDuringTransfer(count) + QStringLiteral("every item was checked, and asked for again where needed.");
}

} // namespace BulkTexts
