/*
 * Asks the connected instrument to identify itself and turns its reply into a status line and, for
 * some models, a warning. Poll() sends the inquiry and returns; DeviceInq() handles the reply
 * separately, so the status stays at Not Connected until an accepted reply arrives. Both reach the
 * windows through Views::notify.
 */
#include "midi/DeviceInquiry.h"

#include "core/ReceivedBytes.h"
#include "core/ViewRegistry.h"
#include "midi/MidiSenders.h"
#include "midi/MidiViews.h"

#include <QString>

namespace {

void setStat(const QString &text)
{
    Views::notify<MidiSetupStatusView>([&](MidiSetupStatusView &view) { view.setStat(text); });
}

void showMessage(const QString &text)
{
    Views::notify<MidiUserNotice>([&](MidiUserNotice &notice) { notice.showMessage(text); });
}

// A version byte v written as its two nibbles: 0x12 is 1.2, 0x1A is 1.10.
QString nibbles(int v)
{
    return QStringLiteral("%1.%2").arg(v / 16).arg(v % 16);
}

// F0 7E id 06 02 is 5 bytes, then come 1 manufacturer, 2 family, 2 member and 4 version bytes and
// the closing F7: 15 in all.
constexpr int IdentityReplyLength = 15;

} // namespace

namespace MIDI_Module {

void Poll()
{
    // Set before the inquiry goes out, so that it cannot overwrite the status from a reply.
    setStat(QStringLiteral("Not Connected"));
    Send_sysex(true, QByteArray("\xF0\x7E\x7F\x06\x01\xF7", 6));
}

} // namespace MIDI_Module

namespace ZAD_MIDI_Module {

void DeviceInq(const QByteArray &message)
{
    const ReceivedBytes in(message);
    // Byte 2, the device id, is not compared, so a reply with any id is accepted. The length check
    // also keeps the reads up to index 13 within the message.
    if (in.length() != IdentityReplyLength || !in.isSysex() || in.at(1) != 0x7E || in.at(3) != 0x06
        || in.at(4) != 0x02 || in.at(5) != 0x01)
        return;
    auto at = [&in](int i) { return in.at(i); };

    // Only the first family byte selects the model; bytes 7 to 9 are not read.
    const int family = at(6);
    const int v1 = at(10);
    const int v2 = at(11);
    const int v3 = at(12);
    const int v4 = at(13);
    // Another instrument of the family gets its warning, and the program runs
    // on: the user can then choose another port in MIDI Setup.
    QString status;
    QString warning;
    switch (family) {
    case 0x26:
        status = QStringLiteral(" ZAD - Rodev Desktop- Main Software version: ") + nibbles(v1)
            + QStringLiteral(" Voice Software version: ") + nibbles(v2);
        break;
    case 0x20:
    case 0x22:
        // Each pair is shown with its second byte first: version bytes 1, 2, 3, 4 read PIC 2.1 /
        // DSP 4.3.
        status = QStringLiteral(" ZAD - Rovorar Rom Software Version : PIC %1.%2 / DSP %3.%4").arg(v2).arg(v1).arg(v4).arg(v3);
        warning = QStringLiteral("This version cannot work with the Rovorar");
        break;
    case 0x21:
        status = QStringLiteral(" ZAD - Poly-Rovorar - Main Software version: ") + nibbles(v1);
        warning = QStringLiteral("This version cannot work with the PolyRovorar");
        break;
    case 0x23:
        status = QStringLiteral(" ZAD - Dovorov - Main Software version: ") + nibbles(v1);
        warning = QStringLiteral("This version cannot work with the Dovorov 08");
        break;
    case 0x24:
        status = QStringLiteral(" ZAD - Dovorov SE - Main Software version: ") + nibbles(v1);
        warning = QStringLiteral("This version cannot work with the Dovorov 08");
        break;
    case 0x25:
        status = QStringLiteral(" ZAD - Vazid Desktop - Main Software version: ") + nibbles(v1);
        warning = QStringLiteral("This version cannot work with the Vazid");
        break;
    case 0x27:
        status = QStringLiteral(" ZAD - Vazid Keyboard - Main Software version: ") + nibbles(v1);
        warning = QStringLiteral("This version cannot work with the Vazid");
        break;
    // An unlisted family still counts as connected and brings no warning.
    default:
        status = QStringLiteral("Connected - Device Unknown");
        break;
    }
    if (!warning.isEmpty())
        showMessage(warning);
    setStat(status);
}

} // namespace ZAD_MIDI_Module
