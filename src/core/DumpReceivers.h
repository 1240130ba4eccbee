#pragma once

#include <QByteArray>
#include <QString>

// The dump receivers: a complete program or combo dump applied to the
// editor's stores. Called by the sysex dispatch with GONOT set.
namespace Program_Module {

// A 446-byte program dump (bank 0-3 at offset 4, program 0-127 at offset 5)
// or a 444-byte program edit-buffer dump. Any other length, or an address out
// of range, changes nothing. Outside a bulk transfer the dump becomes the
// current program (a bank dump of the current slot also goes into its slot);
// a bank dump of a slot marked as changed on the computer (SlotMarks.h) is
// dropped whole, since nobody asked to replace that slot. During a bulk
// transfer it goes into its bank slot, whose mark clears, and drives the
// Receive window; any other dump then only answers the editor's request for
// its slot, if one waits. Outside a bulk transfer an edit-buffer dump that answers a
// request made before the user's last change of that edit buffer is dropped,
// and the edit buffer asked for again when the editor still wants it
// (PendingRequests.h). A bank dump that answers such a request, and a
// bank dump of any slot other than the current one (a late reply to a row
// the user left for another before it came, a duplicate, a dump nobody
// asked for), fills its slot only: the current bank and slot, the edit
// buffer and the displays stay on what the user chose last.
void Rec_Sound_Dump(const QByteArray &message);
// A 1177-byte combo dump (combo 0-127 at offset 4) or a 1176-byte combo
// edit-buffer dump, the same way.
void Rec_Combo_Dump(const QByteArray &message);

// The one request of a bulk receive whose reply is awaited: kind 5 (program,
// bank and number) or 0x21 (combo, number; the bank is not compared). The
// Receive window notes each request as it sends it. While Receive_ON is set,
// only the reply to this request is stored and moves the chain on; taking it
// clears the request, so an echo, a late duplicate, an edit-buffer dump or
// any other dump neither lands in a bank nor advances the receive. With no
// request noted (a bulk transmit, a stopped receive) no dump is taken. The
// receive's requests themselves are noted as they leave (PendingRequests.h):
// a reply for the awaited item that answers an older request (of a receive
// stopped or started again, or one asked more than once) is not taken.
void setRequestInFlight(int kind, int bank, int number);
void clearRequestInFlight();
bool isRequestInFlight();

// What the MIDI monitor shows under the dump just received, when it was not
// taken for a reason worth a line (a late reply to a slot that changed on
// the computer after it was asked for, a reply to a receive's request that
// changes nothing); empty otherwise. Reading clears it.
QString takeDumpNote();

} // namespace Program_Module
