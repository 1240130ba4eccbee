#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The all-data container: the four program banks and the combo bank as the
// editor holds them, each as a bank record between its own markers, all
// between "Rodev  Data >" and "< Rodev  Data". The same container is the
// "Rodev Data" file (.tt4) and the autosave file Rodev4.dat.
//
// The readers walk the bank records one after another by their fixed
// lengths, so whatever bytes the records hold (a name that reads like a
// marker included) they load back as they were written. A damaged record
// is skipped up to the next record's start marker; every whole record is
// taken, in whatever order the records stand.
namespace ZAD_FileL_Module {

constexpr int ProgramBankRecordLength = 51224;
constexpr int ComboBankRecordLength = 131096;
constexpr int ContainerLength = 336018; // without the file's leading zero byte

// Reads one bank record of the text (a run of bank records) into the store;
// true when the text holds it whole. Otherwise nothing changes.
bool Get_Program_Bank(const QByteArray &text, int bank);
bool Get_Combo_Bank(const QByteArray &text, int bank);

// One bank record built from the store; empty for a bank that does not
// exist. A slot that holds no complete record is first given a new initial
// record (and its list row refreshed), so that a bank is never left out.
QByteArray Set_Program_Bank(int bank);
QByteArray Set_Combo_Bank(int bank);

// The records of program banks 0-3 followed by the combo bank's.
QByteArray FormatRodev();

// The whole container; never empty.
QByteArray Save_Rodev_All();

// Writes the container to the path (one zero byte first). True when written;
// a failure is reported and the old file stays.
bool Save_Rodev(const QString &path);

// Loads every whole bank record of the container's inner text and refreshes
// the rows of the banks loaded. Returns the names of the banks that the text
// did not supply; those keep what they held.
QStringList Load_Rodev_Data(const QByteArray &text);

// Reader of the "Rodev Data" file: the bank records after the container's
// start marker go to Load_Rodev_Data, also from a file cut short. A file
// without any readable bank, or with some missing, says so. True when at
// least one bank was loaded.
bool Load_Rodev_All(const QByteArray &data);

// Start-up load: every slot of every bank gets a new record, from the
// container text where it holds the bank and from the factory banks where it
// does not. No row is refreshed and nothing is sent. Returns the names of the
// banks that came from the factory banks. With `report`, a non-empty text
// that did not supply every bank says which (a caller that reports it
// itself passes false).
QStringList PreLoad_App(const QByteArray &text, bool report = true);

// The autosave at quit: the container written to Rodev4.dat in the
// preferences folder, then the slot marks to their file beside it (only once
// the container was written, so that the two always go together). True when
// both were written; a failure is reported and that file stays as it was.
bool PreSave_App();

// The autosave file's path: the preferences folder + "Rodev4.dat".
QString autosavePath();

// The marks file beside the autosave: which bank slots were marked as changed
// on the computer and not sent to the synth (SlotMarks.h) when the banks were
// saved, and which autosave they belong to. A text file of our own: the line
// "Rodev slot marks 2", the line "autosave sha256 " and the SHA-256 digest of
// the autosave file's bytes (64 hexadecimal digits), then one line for each
// of program banks A-D and the combo bank, each 128 characters "0" (not
// marked) or "1" (marked), slot 1 first. The autosave itself stays exactly as
// it is.
QString marksPath();
QByteArray Format_Slot_Marks(const QByteArray &autosaveFile);

// The text said once at start when the marks cannot be trusted.
QString marksMismatchText();

// Start-up: the marks of a marks file's contents, for every bank except those
// named in `notFromAutosave` (as PreLoad_App names them), whose slots stay
// unmarked, when the file names the autosave whose bytes are given. Contents
// that are not a whole marks file (damaged, foreign, an older kind without
// the autosave's digest) or that name another autosave set no mark at all
// and give false.
bool Load_Slot_Marks(const QByteArray &bytes, const QByteArray &autosaveFile, const QStringList &notFromAutosave);
// The same with the marks file in the preferences folder, for the autosave
// just read. When the marks file is missing, damaged or names another
// autosave (one restored by hand, or the power lost between the two writes
// at quit), nothing tells which sounds are the computer's only: every slot of
// the banks taken from the autosave is marked, and marksMismatchText() is
// said once. True when the marks file belonged to the autosave. Given
// `toTell`, the text is not said but set there (empty: nothing to say), so
// that the caller says it when it may.
bool PreLoad_Slot_Marks(const QByteArray &autosaveFile, const QStringList &notFromAutosave,
                        QString *toTell = nullptr);

} // namespace ZAD_FileL_Module
