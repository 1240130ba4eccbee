/*
 * Cuts the bytes of an update file into its sysex messages, works out how long the synth needs
 * after them, and words the texts shown about both. An empty list from the split means refusal,
 * also for empty data.
 */
#include "transfer/OsUpdate.h"

#include "core/ReceivedBytes.h"

namespace MIDI_Module {

QByteArray SYSEXSTR;

namespace {

// F0 01 26, a command, F7: the shortest message of the synth's.
constexpr qsizetype ShortestMessage = 5;

} // namespace

QList<QByteArray> splitOsUpdate(const QByteArray &data)
{
    QList<QByteArray> messages;
    const ReceivedBytes in(data);
    qsizetype i = 0;
    while (i < in.length()) {
        if (in.at(i) != 0xF0)
            return {};
        qsizetype end = i + 1;
        while (in.isData(end))
            ++end;
        // Any other status byte before the F7 refuses the whole file, and the messages already
        // collected are dropped with it.
        if (in.at(end) != 0xF7)
            return {};
        const QByteArray message = data.mid(i, end - i + 1);
        const ReceivedBytes one(message);
        if (one.length() < ShortestMessage || !one.startsWith({0xF0, 0x01, 0x26}))
            return {};
        messages.append(message);
        i = end + 1;
    }
    return messages;
}

QString osUpdateRefusalText()
{
    return QStringLiteral("This file is not a Rodev OS update: it must hold nothing but complete Rodev system "
                          "exclusive messages. Nothing was sent.");
}

QString osUpdateTooLargeText(qint64 size)
{
    return QStringLiteral("This file is too large for a Rodev OS update: %1 KiB, where an update has at most %2 "
                          "KiB. Nothing was sent.")
        .arg((size + 1023) / 1024)
        .arg(MaxOsUpdateBytes / 1024);
}

QString osUpdateWaitText(int secondsLeft)
{
    return QStringLiteral("The Rodev takes the update in: %1 s left. DO NOT TURN OFF POWER!").arg(secondsLeft);
}

int osUpdateWaitSeconds(qint64 length)
{
    if (length <= 0)
        return 0;
    // 0.000352 s a byte, counted exactly.
    return static_cast<int>(length * 352 / 1000000);
}

int osUpdateDelaySeconds(qint64 length, qint64 elapsedSeconds)
{
    const qint64 wait = osUpdateWaitSeconds(length);
    return elapsedSeconds < wait ? static_cast<int>(wait - elapsedSeconds) : 0;
}

} // namespace MIDI_Module
