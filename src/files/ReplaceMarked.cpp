/*
 * Builds the questions asked before sounds in the banks are replaced, and gets the answer where
 * marked slots are at stake. receivedBanks and transmittedBanks turn a coming receive or transmit
 * into a list of banks and slots. mayReplace takes such a list and passes it to question, which
 * counts the marked slots through SlotMarks; an empty text means there is nothing to ask, so no
 * box appears.
 */
#include "ReplaceMarked.h"

#include "FileDialogs.h"

#include "core/SlotMarks.h"
#include "core/ZAD_Format.h"

#include <QStringList>

#include <algorithm>

namespace ReplaceMarked {

namespace {

QString bankName(const Bank &bank)
{
    return bank.combo ? QStringLiteral("the Combo Bank")
                      : QStringLiteral("Program Bank ") + QChar(char16_t(u'A' + bank.bank));
}

// Only slots in the bank's set are looked up, so a marked slot that will not be replaced does not
// count.
int markedAmong(const Bank &bank)
{
    int count = 0;
    for (int slot = 0; slot < Slots; ++slot) {
        if (!bank.slots.test(static_cast<size_t>(slot)))
            continue;
        if (bank.combo ? SlotMarks::comboMarked(bank.bank, slot) : SlotMarks::programMarked(bank.bank, slot))
            ++count;
    }
    return count;
}

} // namespace

QString question(const std::vector<Bank> &banks)
{
    QStringList parts;
    int total = 0;
    for (const Bank &bank : banks) {
        const int count = markedAmong(bank);
        if (count == 0)
            continue;
        total += count;
        parts << QStringLiteral("%1 %2 of %3")
                     .arg(count)
                     .arg(count == 1 ? QStringLiteral("slot") : QStringLiteral("slots"), bankName(bank));
    }
    if (total == 0)
        return {};
    // Joins the parts with commas and a last "and": two parts give "A and B", three give "A, B and
    // C".
    QString which = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i)
        which += (i + 1 == parts.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + parts.at(i);
    // The wording follows the total of slots, not the number of banks: one slot in each of two
    // banks makes 2 and reads "hold sounds".
    if (total == 1)
        return which + QStringLiteral(" holds a sound changed on the computer and not sent to the synth. Replace it?");
    return which + QStringLiteral(" hold sounds changed on the computer and not sent to the synth. Replace them?");
}

QString lossText()
{
    return QStringLiteral("Sounds changed on the computer and not sent to the synth are lost unless they were saved "
                          "to a file.");
}

QString factoryPresetsQuestion()
{
    return QStringLiteral("Replace all four program banks and the combo bank in memory with the factory presets? ")
        + lossText() + QStringLiteral(" NO keeps the banks as they are, as Cancel does.");
}

QString initializeQuestion(int programBank)
{
    const QString question = programBank < 0
        ? QStringLiteral("Replace all 128 combos of the combo bank in memory with the initial combo? ")
        : QStringLiteral("Replace all 128 programs of Program Bank %1 in memory with the initial program? ")
              .arg(QChar(char16_t(u'A' + programBank)));
    return question + lossText() + QStringLiteral(" NO keeps the bank as it is, as Cancel does.");
}

bool mayReplace(const std::vector<Bank> &banks)
{
    const QString text = question(banks);
    return text.isEmpty() || FileDialogCalls::askOK(text);
}

std::vector<Bank> receivedBanks(int receiveType)
{
    // Kinds 1-4 lie one above the bank number: 4 gives bank 3, which bankName calls Program Bank
    // D.
    if (receiveType >= 1 && receiveType <= SlotMarks::ProgramBanks)
        return {Bank{false, receiveType - 1}};
    if (receiveType == 9)
        return {Bank{true, 0}};
    if (receiveType == 7) {
        std::vector<Bank> all;
        for (int bank = 0; bank < SlotMarks::ProgramBanks; ++bank)
            all.push_back(Bank{false, bank});
        all.push_back(Bank{true, 0});
        return all;
    }
    return {};
}

std::vector<Bank> transmittedBanks()
{
    std::vector<Bank> banks;
    for (const ZAD_Format::QueuedSlot &replaced : ZAD_Format::slotsReplacedBySending()) {
        auto bank = std::find_if(banks.begin(), banks.end(), [&](const Bank &b) {
            return b.combo == replaced.combo && b.bank == replaced.bank;
        });
        // The empty braces matter: slots defaults to all 128, and the question would then count
        // marked slots that the transmit leaves alone. The iterator is taken from insert because
        // growing the vector can invalidate the old one.
        if (bank == banks.end())
            bank = banks.insert(banks.end(), Bank{replaced.combo, replaced.bank, {}});
        bank->slots.set(static_cast<size_t>(replaced.slot));
    }
    return banks;
}

} // namespace ReplaceMarked
