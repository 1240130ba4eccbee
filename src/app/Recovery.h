#pragma once

// Recovery copies. A program ended from outside (a signal, the end of the
// desktop session) can ask nothing, so it cannot offer to save the lists
// that quitting asks about: a library or snapshot list changed since its
// last save or load, a changed phantom bank. It writes each of them, as its
// save would, into the folder "Recovered" in the data folder
// (QStandardPaths::AppDataLocation), with a list file "recovered.ini" that
// says what each copy is: four lines a copy (what it is, the phantom bank's
// row followed by what the list last saw of its own file, the copy's file
// name, the list's own file or an empty line).
//
// The next start says what was recovered and offers each copy: Open puts it
// back into its list, which then holds changes that no file holds (quitting
// asks about them again, and a save goes to the list's own file, asking
// first when another program changed that file since the list saw it); Discard
// deletes it. A copy stays on offer until one of the two was chosen.
//
// The copies a run wrote go again when that run later quits as usual, since
// that quit asked about everything. A new set of copies is written whole
// before the earlier set of the same run goes; when it could not be, both
// stay on offer.
//
// Two copies of one phantom bank row (a start answered "Later", the row
// changed again, the program ended again) both come back: the first into
// its row, the second into a free row, without a file. A copy's file goes
// only once its sounds are in a list or a bank.
//
// What the end could not write (a copy, the banks, the settings) is said at
// the next start: the note "unkept-<date>-<time>.txt" is written beside the copies and in
// the preferences folder, whichever can be written, and goes once said.

#include "files/WholeFiles.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Recovery {

struct Copy
{
    // What the copy is: "program library", "combo library", "program
    // snapshots", "combo snapshots", "phantom program bank" or "phantom combo
    // bank".
    QString what;
    int bank = 0;     // the phantom bank's row; 0 for the other lists
    QString file;     // the copy's file name in the folder
    QString original; // the list's own file; empty when it had none (or, for a
                      // phantom bank, was detached from it as missing or unreadable)
    WholeFiles::Seen seen; // what the list last saw of its own file
};

// What the end of a run could not write: what ("the banks", "the recovery
// copy of the program snapshots") and why (the messages the log holds).
struct Unkept
{
    QStringList what;
    QStringList why;
    bool isEmpty() const { return what.isEmpty(); }
};

// Nothing written by this run.
void initialize();

// The folder of the copies, ending with the separator; empty when the data
// folder cannot be named.
QString folder();

// Writes a copy of every list that quitting would ask about and the list
// file. The copies this run wrote before are replaced; copies that an
// earlier run left on offer stay. Nothing is asked or shown: a failure is
// logged and added to `unkept` when given. Returns the copies written.
QList<Copy> writeCopies(Unkept *unkept = nullptr);

// Keeps the note of what the end of this run could not write, for the next
// start (the run's earlier note is replaced; with nothing unkept it goes).
// False when no note could be written anywhere.
bool keepNote(const Unkept &unkept);
// The note's path in the preferences folder and beside the copies (empty
// when the folder cannot be named).
QStringList notePaths();
// The text the next start says: "The changes of the run ended on ... could
// not be kept: ...". A note longer than a start reads (`cut`) says so first.
QString noteText(const QDateTime &ended, const Unkept &unkept, bool cut = false);
// Says the notes that earlier runs left, each once, and deletes them; a
// damaged note is said to have been there. A note holds at most 400 lines of
// 1000 characters; what a start reads of a longer one (its first 400 lines,
// its first MiB) is said with the note's end missing.
void tellNotes();

// The copies on offer, as the list file names them (a copy whose file is
// gone is left out), then the copies' files in the folder that it does not
// name (it is damaged or missing): each as its file name says, without the
// file its list was saved to.
QList<Copy> onOffer();

// The offer's text for a copy.
QString offerText(const Copy &copy);

// Puts the copy back into its list, as changed, and removes it. False when
// it could not be read (the copy stays; the reader has said why).
bool open(const Copy &copy);
// Removes the copy.
void discard(const Copy &copy);

// The offer at start: the notes of earlier runs (tellNotes()), then, when
// the folder holds copies that the list does not name, a message saying so
// (the list is written anew to name them), then every copy in turn, through
// the RecoveryOfferView.
void offerCopies();

// The run quits as usual: the copies it wrote and its note go.
void forgetThisRunsCopies();

} // namespace Recovery

// The question of the offer, registered by the application: the answer is
// Open, Discard, or Later (asked again at the next start; so are Escape and
// the close box).
struct RecoveryOfferView
{
    enum Answer { Later = 0, Open = 1, Discard = 2 };
    virtual ~RecoveryOfferView() = default;
    virtual int offer(const QString &text) = 0;
};
