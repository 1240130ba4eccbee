#pragma once

// Library files and loading sounds into the libraries.
//
// A program library file (.t4l) holds "Rodev  Libr >", the 400-byte records
// of categories 0-23 in library order, and "< Rodev  Libr"; a combo library
// file (.t4cl) "RodevC Libr >", 1024-byte records, "< RodevC Libr". On disk
// one zero byte stands before them. The file keeps no category table: each
// record's category is its own byte 117. The snapshot files share the layout.
//
// Loading always adds behind what the library holds. Every file is checked
// whole before the library changes: a damaged, truncated or foreign file, or
// one that would overfill a category, gets a message and changes nothing.
//
// A load into the empty library, and a save of the library file, leave the
// library saved; a library file so loaded or saved is its file
// (ListFileState.h). A load behind sounds already there leaves it unsaved.

#include "ListFileState.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace Libraries {

// Binds the library kinds of the file entry points: load 6 and 28 (library,
// bank or single-sound files into the library), save 5 and 29 (library files).
void installFileKinds();

// Quitting: offers to save the program library, then the combo library, when
// it holds changes that no file holds (ListFiles::offerSaveAtQuit, "program
// library" / "combo library"). False keeps the program running.
bool offerSavesAtQuit();

// The libraries that quitting would ask about, in that order, each with the
// file its save would write.
QList<ListFiles::UnsavedList> unsavedAtQuit();

// Reads a file in the library layout: the records of recordSize bytes
// between the first opening marker and the last closing marker.
enum class LibraryLayout {
    Absent,  // no opening marker: not a file of this layout
    Damaged, // no closing marker behind it, or a body that is not whole records
    Whole,   // the records are in the list (none for an empty body)
};
LibraryLayout libraryRecords(const QByteArray &data, const QByteArray &openMarker, const QByteArray &closeMarker,
                             int recordSize, QList<QByteArray> &records);

} // namespace Libraries

namespace PRG_Lib_Module {

// The reader of file kind 6: tries the file as a library file, then as a bank
// file of 128 program dumps (asking whether to sort the programs into their
// own categories or put them all into the current one), then as a single
// program file. A file that none takes gets a message. `path` is the file
// read (it becomes the library's file when the library was empty).
void Load_LibraryPRG(const QByteArray &data, const QString &path = QString());
// The three readers; each is true when it added programs to the library. A
// file that is of the reader's kind but cannot be used gets a message.
bool Load_Program_Library(const QByteArray &data);
bool Load_ProgramLibraryBank_File(const QByteArray &data);
bool Load_Program_Single_to_Lib(const QByteArray &data);
// The writer of file kind 5: the whole library file, or empty after
// "Nothing to save." when categories 0-23 hold no program.
QByteArray Save_Library();

} // namespace PRG_Lib_Module

namespace CMB_Lib_Module {

// The combo twins, file kinds 28 (load) and 29 (save).
void Load_LibraryCMB(const QByteArray &data, const QString &path = QString());
bool Load_Combo_Library(const QByteArray &data);
bool Load_ComboLibraryBank_File(const QByteArray &data);
bool Load_Combo_Single_to_Lib(const QByteArray &data);
QByteArray Save_Library();

} // namespace CMB_Lib_Module
