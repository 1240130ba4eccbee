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
// preferences folder. True when written; the old file stays otherwise.
bool PreSave_App();

// The autosave file's path: the preferences folder + "Rodev4.dat".
QString autosavePath();

} // namespace ZAD_FileL_Module
