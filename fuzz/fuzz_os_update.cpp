// The OS update file: only a file made of nothing but the synth's own
// complete sysex messages is split into messages to send, and those messages
// are the whole file, in order, each F0 01 26, a command, data bytes, F7.
// Anything else gives no message, so nothing is sent.

#include "FuzzSupport.h"

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "transfer/OsUpdate.h"

namespace {

bool synthMessage(const QByteArray &message)
{
    if (message.size() < 5 || !message.startsWith(QByteArrayLiteral("\xF0\x01\x26")) || !message.endsWith('\xF7'))
        return false;
    for (qsizetype i = 1; i + 1 < message.size(); ++i)
        if (static_cast<unsigned char>(message[i]) > 0x7F)
            return false;
    return true;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    using namespace Declaration_Module;
    Fuzz::loadFactoryBanks();
    QByteArray several;
    for (int slot = 0; slot < 8; ++slot)
        several += ZZZZZ::Format_Rodev_Program(*EVL_PROG[0][slot], 0, slot);
    return {
        several,
        ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][0], 0, 0) + QByteArrayLiteral("\xF0\x01\x26\x30\xF7"),
        QByteArrayLiteral("\xF0\x01\x26\x0E\xF7"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = Fuzz::bytes(data, size);
    const QList<QByteArray> messages = MIDI_Module::splitOsUpdate(file);
    if (!messages.isEmpty()) {
        FUZZ_CHECK(messages.join() == file);
        for (const QByteArray &message : messages)
            FUZZ_CHECK(synthMessage(message));
    }
    FUZZ_CHECK(MIDI_Module::osUpdateWaitSeconds(file.size()) >= 0);
    FUZZ_CHECK(MIDI_Module::osUpdateDelaySeconds(file.size(), 0) == MIDI_Module::osUpdateWaitSeconds(file.size()));
    return 0;
}
