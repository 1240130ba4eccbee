#pragma once

#include "FileTypes.h"
#include "WholeFiles.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The two entry points of every load and save that the user chooses in a
// dialog, keyed by a file-kind code. The kind picks the dialog's file type
// and title, the default extension of a save, and the reader or writer.
namespace Files_Module {

namespace Kind {
constexpr int SingleProgram = 1;
constexpr int ProgramBank = 3;
constexpr int ProgramLibrary = 5;      // save only
constexpr int ProgramsIntoLibrary = 6; // load only
constexpr int AllData = 13;
constexpr int RawSysex = 15;           // load only; the file stays in FILEMANData
constexpr int SequenceTemplates = 16;
constexpr int SingleCombo = 25;
constexpr int ComboBank = 27;
constexpr int CombosIntoLibrary = 28;  // load only
constexpr int ComboLibrary = 29;       // save only
constexpr int ProgramSnapshots = 31;
constexpr int ComboSnapshots = 33;
constexpr int PhantomProgramBank = 98;
constexpr int PhantomComboBank = 99;
} // namespace Kind

// The file just read by a load dialog (emptied when the dialog opens), or the
// contents about to be written by a save.
extern QByteArray FILEMANData;
// What the last load dialog read, or the last save dialog wrote, as a later
// save into that file compares it (WholeFiles::changedSince).
extern WholeFiles::Seen FILEMANSeen;
// The default extension of the kind being saved, with its dot.
extern QString DefExt;

// Shows the open dialog of the kind and hands the file to the kind's reader.
// A file under 10 bytes reaches no reader. `reserved` is not used.
void F_LOAD(int kind, const QString &name, int bank, int reserved = 0);

// Gets the contents for the kind and, when there are any, shows the save
// dialog and writes the file. True only when a file was written.
bool F_SAVE(int kind, const QString &name, int bank, const QByteArray &data);

// Mode 1 load, mode 2 save: sets the dialog up for the kind, runs it and
// reads or writes the file. True when a file was read (load) or written (save).
bool SetFileDial(int kind, int mode, const QString &name);

// Runs the open (1) or save (2) dialog; true when a file was chosen, whose
// path is then in FILEMANFileName. A save whose name does not end in one of
// the editor's extensions gets DefExt appended, asking before it replaces an
// existing file of the name so made.
bool ShowMeOpen(int mode, const FileTypes::FileType &fileType, const QString &name);

// True when the text is one of the editor's ten extensions, in any letter case.
bool CheckExtensions(const QString &tail);

// Readers and writers of the kinds whose formats live elsewhere (libraries,
// sequence templates, snapshots, phantom banks), set by the code that owns
// them. Until one is set, a load of that kind reads the file and does nothing
// further, and a save finds no contents: no dialog, nothing written.
// A reader gets the file, the bank argument and the chosen path; a writer the
// bank argument, and returns the whole contents (empty: nothing to save).
// False for a kind that takes no reader (writer) this way; an empty function
// unsets it.
using KindReader = std::function<void(const QByteArray &data, int bank, const QString &path)>;
using KindWriter = std::function<QByteArray(int bank)>;
bool setKindReader(int kind, KindReader reader);
bool setKindWriter(int kind, KindWriter writer);
// Told the bank argument and the path once a save of the kind has written
// its file (set, and unset, as a writer is).
using KindSaved = std::function<void(int bank, const QString &path)>;
bool setKindSaved(int kind, KindSaved saved);
// Asked with the bank argument and the chosen path after the save dialog and
// before anything is written: false refuses the file (the check says why),
// and the save writes nothing (set, and unset, as a writer is).
using KindSaveCheck = std::function<bool(int bank, const QString &path)>;
bool setKindSaveCheck(int kind, KindSaveCheck check);

// Module initialiser: no file read or about to be written, no dialog's name
// or title, and no reader, writer, saved listener or save check set for any
// kind.
void initialize();

} // namespace Files_Module

namespace ZAD_FileL_Module {

// The absolute path of the file chosen in the last dialog (on a save with the
// default extension appended); the name argument after a cancelled or failed one.
extern QString FILEMANFileName;
// The title of the dialog being shown.
extern QString FILEMANDialogTitle;

// The display name of a file: the last component of the path, without a
// three-letter extension, blank-padded or cut to exactly 16 characters.
QString GetFileName(const QString &path);

} // namespace ZAD_FileL_Module
