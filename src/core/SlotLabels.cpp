/*
 * Builds the slot names shown to the user: the slot, counted from zero, is raised by one and
 * padded to three digits, so slot 41 of bank 2 reads "Program C042".
 */
#include "SlotLabels.h"

#include "Stores.h"

namespace SlotLabels {

namespace {

QString threeDigits(int slot)
{
    return QStringLiteral("%1").arg(slot + 1, 3, 10, QLatin1Char('0'));
}

} // namespace

QString programSlot(int bank, int slot)
{
    const QChar letter = bank >= 0 && bank < Declaration_Module::ProgramBanks ? QChar(char16_t(u'A' + bank)) : QChar(u'?');
    return QStringLiteral("Program ") + letter + threeDigits(slot);
}

QString comboSlot(int slot)
{
    return QStringLiteral("Combo ") + threeDigits(slot);
}

} // namespace SlotLabels
