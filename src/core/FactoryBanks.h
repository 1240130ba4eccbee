#pragma once

#include <QByteArray>

// The factory bank text compiled into the program: program banks 0-3 and the
// combo bank, each framed by its section markers. Read once and kept.
namespace FactoryBanks {

const QByteArray &text();

// The bytes between a bank's markers: 51200 for a program bank, 131072 for
// the combo bank, or empty when the text lacks the section.
QByteArray programBankSection(int bank);
QByteArray comboBankSection(int bank);

} // namespace FactoryBanks
