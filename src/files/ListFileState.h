#pragma once

// What a list that the user fills on the computer (the program or combo
// library, the program or combo snapshots) knows of the file that holds it,
// so that quitting can ask about what no file holds.
//
// - Every change of the list (an add, a paste, a drop, a delete, a clear, a
//   rename, a category changed, a load behind sounds already there) makes it
//   unsaved.
// - A save of the whole list to a file, and a load into the empty list, make
//   it saved; the file is then its file: the one saved to, or the one loaded
//   when that was a file of the list's own layout (a library or snapshot
//   file, not a bank or single-sound file).
// - The list keeps what it saw of its file when it read or wrote it, so that
//   a save into that file asks first when another program changed it since.
// - Starting the list anew (emptied, not saved) forgets its file.

#include "WholeFiles.h"

#include <QByteArray>
#include <QString>

#include <functional>

class ListFileState
{
public:
    bool unsaved() const { return m_unsaved; }
    // The list's file, or empty when it has none yet.
    const QString &file() const { return m_file; }

    // What the list saw of its file when it last read or wrote it.
    const WholeFiles::Seen &seen() const { return m_seen; }

    void changed() { m_unsaved = true; }
    // The list was written to the file at path, as `seen`.
    void saved(const QString &path, const WholeFiles::Seen &seen = {});
    // Sounds were added by a load. heldBefore: the list held sounds before
    // it; ownFile: the file read, when it was of the list's own layout, else
    // empty; seen: what was read.
    void loaded(bool heldBefore, const QString &ownFile, const WholeFiles::Seen &seen);
    void startedAnew();

private:
    bool m_unsaved = false;
    QString m_file;
    WholeFiles::Seen m_seen;
};

namespace ListFiles {

// True when quitting asks about the list: it holds sounds and changes that
// no file holds.
bool asksAtQuit(const ListFileState &state, bool holdsSounds);

// A list that quitting would ask about: what the question calls it
// ("program library" ...), its state, and the bytes its save would write.
struct UnsavedList
{
    QString what;
    ListFileState *state = nullptr;
    QByteArray contents;
};

// Quitting: when the list holds sounds and is unsaved, asks "Save changes in
// the <what> "<file name>"? NO quits without saving them." ("... <what>? ..."
// when it has no file) with OK, No and Cancel. OK writes the list's contents to its file, or through the save
// dialog of the file kind when it has none (the kind's saved listener then
// takes the path). A file that another program changed since the list read
// or wrote it is not written over unasked (Files_Module::Save_Over): "Save
// As..." goes through the save dialog. True when the program may go on
// quitting: nothing to ask, No, or a save that succeeded; false for Cancel
// and for a save that was cancelled or failed (its failure is reported).
bool offerSaveAtQuit(ListFileState &state, bool holdsSounds, const QString &what, int kind,
                     const std::function<QByteArray()> &contents);

} // namespace ListFiles
