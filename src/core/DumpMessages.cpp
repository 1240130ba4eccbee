/*
 * Builds the sysex messages that carry a program or combo. Each formatter packs the record's data,
 * wraps it with the frame and then checks the total length, so a record that packs to the wrong
 * size gives an empty result instead of a malformed message.
 */
#include "DumpMessages.h"

#include "Stores.h"
#include "ZAD_Zip.h"

namespace DumpMessage {

QByteArray frame(char command, const QByteArray &address, const QByteArray &packed)
{
    QByteArray message;
    message.reserve(Declarations::QHEAD.size() + 1 + address.size() + packed.size() + 1);
    message.append(Declarations::QHEAD);
    message.append(command);
    message.append(address);
    message.append(packed);
    message.append('\xF7');
    return message;
}

} // namespace DumpMessage

namespace ZZZZZ {

namespace {

QByteArray exactly(const QByteArray &message, int length)
{
    return message.size() == length ? message : QByteArray();
}

QByteArray addressBytes(std::initializer_list<int> values)
{
    // Each value becomes one byte unchanged, so it must lie in 0 to 127: sysex data bytes keep the
    // top bit clear.
    QByteArray address;
    for (int v : values)
        address.append(static_cast<char>(v));
    return address;
}

} // namespace

QByteArray Format_Rodev_Program(const Rodev_program &program, int bank, int slot)
{
    const QByteArray packed = ZAD_Zip::PackData(program.Data);
    // 3 header bytes, the command, 2 address bytes, 439 packed bytes and F7 make 446.
    return exactly(DumpMessage::frame('\x02', addressBytes({bank, slot}), packed), ProgramDumpLength);
}

QByteArray Format_Rodev_Program_Edit(const Rodev_program &program)
{
    const QByteArray packed = ZAD_Zip::PackData(program.Data);
    return exactly(DumpMessage::frame('\x03', {}, packed), ProgramEditDumpLength);
}

QByteArray Format_Rodev_Combo(const Rodev_Combo &combo, int /*bank*/, int slot)
{
    const QByteArray packed = ZAD_Zip::PackData(combo.GetData());
    // One address byte here: 3 + 1 + 1 + 1171 + 1 = 1177.
    return exactly(DumpMessage::frame('\x22', addressBytes({slot}), packed), ComboDumpLength);
}

QByteArray Format_Rodev_Combo_Edit(const Rodev_Combo &combo)
{
    const QByteArray packed = ZAD_Zip::PackData(combo.GetData());
    return exactly(DumpMessage::frame('\x37', {}, packed), ComboEditDumpLength);
}

} // namespace ZZZZZ
