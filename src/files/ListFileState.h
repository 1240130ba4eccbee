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
// - Starting the list anew (emptied, not saved) forgets its file.

#include <QByteArray>
#include <QString>

#include <functional>

class ListFileState
{
public:
    bool unsaved() const { return m_unsaved; }
    // The list's file, or empty when it has none yet.
    const QString &file() const { return m_file; }

    void changed() { m_unsaved = true; }
    void saved(const QString &path);
    // Sounds were added by a load. heldBefore: the list held sounds before
    // it; ownFile: the file read, when it was of the list's own layout, else
    // empty.
    void loaded(bool heldBefore, const QString &ownFile);
    void startedAnew();

private:
    bool m_unsaved = false;
    QString m_file;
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
// the <what> "<file name>"?" ("... <what>?" when it has no file) with OK, No
// and Cancel. OK writes the list's contents to its file, or through the save
// dialog of the file kind when it has none (the kind's saved listener then
// takes the path). True when the program may go on quitting: nothing to
// ask, No, or a save that succeeded; false for Cancel and for a save that
// was cancelled or failed (its failure is reported).
bool offerSaveAtQuit(ListFileState &state, bool holdsSounds, const QString &what, int kind,
                     const std::function<QByteArray()> &contents);

} // namespace ListFiles
