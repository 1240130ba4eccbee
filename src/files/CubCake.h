#pragma once

// Program-name lists for MIDI sequencers, built from program banks A-C: a
// patch-name script for Cubase (programs 1-100 of each bank) and an
// instrument definition file for Cakewalk (all 128 of each bank). Each is
// written whole to the file name that the settings hold
// (Declaration_Module::CubasePatchFileName, CakePatchFileName), replacing any
// file of that name once the new one is complete; the program never reads
// them back. They are plain text for those programs: a file starts with its
// first line, without the leading zero byte of the program's own files.
//
// Names stand in both files as stored (16 characters, trailing blanks kept,
// "=" and "]" unchanged); a control character, which would break a line of
// the file, is written as "?". Every line ends with NL().

#include <QByteArray>
#include <QList>

namespace CubCake {

// The platform's end of line.
QByteArray NL();

// A program's name as the exports write it.
QByteArray exportedName(const QByteArray &name);
// The name of program `slot` of program bank `bank` as the exports write it;
// a slot that holds no record gives 16 blanks.
QByteArray bankName(int bank, int slot);

// The Cubase script: its 12 head lines, the "[mode] Programs" line with the
// segments of banks A-C, and "[end]": 329 lines.
QByteArray CubPSHead();
QByteArray CubPSProgramBn();
QByteArray CreateCubScr();
// One bank's segment of 105 lines: "[g1] " + title, then four groups of 25
// program lines under their "[g2]" headings. Entry k - 1 of entries is
// program k's number in three digits, two blanks and its name; entries 1-100
// are used.
QByteArray CUB_SEGMENT(const QByteArray &title, char letter, int bankMsb, int bankLsb,
                       const QList<QByteArray> &entries);
// Builds the script, hands it back in `script`, writes it to
// CubasePatchFileName and, with report, says so. A failed write shows
// "Invalid Path" and leaves any earlier file as it was. True when written.
bool CreateCubFile(QByteArray &script, bool report);

// The Cakewalk file: 409 lines.
QByteArray CAKEBRAKE();
QByteArray CakePSProgramBn();
QByteArray CakeInsDefBnk();
QByteArray CreateCakeScr();
// Builds the file and writes it to CakePatchFileName. A file name shorter
// than 10 bytes writes nothing and gives the empty text. Otherwise the text
// is given back whether or not it could be written: a written file is
// announced, a failed write shows "Invalid Path". written, when given, says
// whether the file was written.
QByteArray CreateCakeFile(bool *written = nullptr);

} // namespace CubCake
