#pragma once

// Snapshot files. A program snapshot file has the layout of a program library
// file (.t4l): "Rodev  Libr >", the 400-byte records of the snapshots in list
// order, "< Rodev  Libr"; a combo snapshot file that of a combo library file
// (.t4cl): "RodevC Libr >", 1024-byte records, "< RodevC Libr". So the
// librarians read snapshot files and the snapshot windows read library files.
// Loading also takes files of the synth's program (combo) bank dumps, one
// snapshot for every dump of 446 (1177) bytes.
//
// Loading always appends behind the snapshots already there. A file is read
// and checked whole before the list changes: a damaged library text (no
// closing marker, a body that is not whole records) or a file holding no
// snapshot of the window's kind (a foreign file, the other kind's library)
// gets a message and adds nothing.
//
// A load into the empty list, and a save, leave the list saved; a snapshot
// (library layout) file so loaded or saved is its file (files/ListFileState.h).

#include "files/ListFileState.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace SnapshotFiles {

// The whole file of all program (combo) snapshots, or empty after "Nothing
// to save." when the list is empty.
QByteArray Save_Program_Snaps();
QByteArray Save_Combo_Snaps();

// Adds the snapshots of a file; returns how many were added (0 after a
// message when the file was refused). `path` is the file read.
int Load_Program_Snaps(const QByteArray &data, const QString &path = QString());
int Load_Combo_Snaps(const QByteArray &data, const QString &path = QString());

// Quitting: offers to save the program snapshots, then the combo snapshots,
// when the list holds changes that no file holds (ListFiles::offerSaveAtQuit,
// "program snapshots" / "combo snapshots"). False keeps the program running.
bool offerSavesAtQuit();

// The snapshot lists that quitting would ask about, programs first, each
// with the file its save would write.
QList<ListFiles::UnsavedList> unsavedAtQuit();

// Binds the snapshot kinds of the file entry points (31 programs, 33 combos)
// to the readers and writers above.
void installFileKinds();

} // namespace SnapshotFiles
