#pragma once

#include "Rodev_Combo.h"
#include "Rodev_program.h"

#include <QByteArray>

// Program and combo dumps: header F0 01 26, command, address, packed record, F7.
namespace ZZZZZ {

constexpr int ProgramDumpLength = 446;     // 02h: bank, number, 439 packed bytes
constexpr int ProgramEditDumpLength = 444; // 03h: 439 packed bytes
constexpr int ComboDumpLength = 1177;      // 22h: number, 1171 packed bytes
constexpr int ComboEditDumpLength = 1176;  // 37h: 1171 packed bytes

// Each returns the message, or the empty string when it does not come out at
// its exact length (a record of the wrong size).
QByteArray Format_Rodev_Program(const Rodev_program &program, int bank, int slot);
QByteArray Format_Rodev_Program_Edit(const Rodev_program &program);
// The bank is accepted and not used: the synth has one combo bank.
QByteArray Format_Rodev_Combo(const Rodev_Combo &combo, int bank, int slot);
QByteArray Format_Rodev_Combo_Edit(const Rodev_Combo &combo);

} // namespace ZZZZZ

namespace DumpMessage {
// The message QHEAD + command + address + packed + F7, unchecked.
QByteArray frame(char command, const QByteArray &address, const QByteArray &packed);
} // namespace DumpMessage
