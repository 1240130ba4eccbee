#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <climits>
#include <functional>

// Sound files that hold the synth's own system-exclusive dumps: a single
// program (.t4p), a single combo (.t4_c), a program bank (.t4b) and the combo
// bank (.t4cb), each also as .syx.
namespace ZAD_FileL_Module {

// The messages found by the last SortSysexFile.
extern QList<QByteArray> SysexCol;

// Splits the data into its system-exclusive messages: from each F0h up to and
// including the next F7h. Bytes outside such spans are skipped; an F0h with
// no F7h after it ends the scan. Returns the number of messages. A reader
// that takes at most `most` messages stops at the first one too many: then
// SysexCol holds the first `most` and the result is most + 1, so that a file
// of millions of tiny messages is refused without copying them.
int SortSysexFile(const QByteArray &data, int most = INT_MAX);

// The messages of the data as SortSysexFile finds them, each handed to
// `each` in order without being copied, until `each` returns false. Returns
// how many were handed over.
int forEachSysexMessage(const QByteArray &data, const std::function<bool(QByteArrayView)> &each);

// The record of a single-sound file, as the single-sound readers take it:
// a file of one of the lengths below holding a bare record (with or without
// the leading zero byte) or an edit-buffer or program (combo) dump as its
// first message. Empty for anything else.
QByteArray programOfSingleFile(const QByteArray &data);
QByteArray comboOfSingleFile(const QByteArray &data);

// The record of one message of a bank file: a program dump of 446 bytes
// (command 02h), a combo dump of 1177 bytes (22h). Empty for anything else.
QByteArray programOfBankDump(const QByteArray &message);
QByteArray comboOfBankDump(const QByteArray &message);

// Reader of single program files: only files of 400, 401, 444, 445, 446 or
// 447 bytes go on to Load_Program_Single_File. True when a program was loaded.
bool Filter_Program_Single(const QByteArray &data);

// Takes the program of the file into the current part's edit buffer and
// sends it: a bare 400-byte record (401 with the leading zero byte) as it
// stands, otherwise the first message of the file as an edit-buffer or
// program dump. Anything else changes nothing and says so.
bool Load_Program_Single_File(const QByteArray &data);

// The combo twin: files of 1024, 1025, 1176, 1177 or 1178 bytes.
bool Load_Combo_Single(const QByteArray &data);

// Bank readers: a file of exactly 128 messages (or 256, of which the first
// 128 count; the split stops at the 257th). Message i fills slot i of the given bank when it is a valid
// program (combo) dump; other messages leave their slots, and the reader says
// how many. A loaded slot is marked as changed on the computer (nothing is
// sent). A file of any other count changes nothing and says so. True when
// at least one slot was loaded.
bool Load_Program_Bank(const QByteArray &data, int bank);
bool Load_Combo_Bank(const QByteArray &data, int bank);

// Bank writers: the 128 dumps of the bank back to back (leaving them in the
// bulk-transmit queue), or empty after "Program Bank not complete!" /
// "Combo Bank not complete!" when a slot holds no complete record.
QByteArray Save_Program_Bank(int bank);
QByteArray Save_Combo_Bank(int bank);

} // namespace ZAD_FileL_Module
