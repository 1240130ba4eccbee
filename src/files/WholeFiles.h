#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <initializer_list>

// Files are read and written whole. Every write goes through a temporary file
// that replaces the old one only once it is completely written, so a failed
// write leaves the old file as it was; the failure is reported.
namespace WholeFiles {

// The one size limit of the files the editor reads and writes, the leading
// zero byte included: a larger file is refused unread, and a write that would
// make one is refused before anything is written, so that the editor never
// writes a file it would not read back. A whole library of either kind with
// every category full stays below it; only a snapshot list, which has no
// limit but memory, can outgrow it.
constexpr qint64 LoadCap = 256 * 1024 * 1024;

enum class ReadStatus {
    Read,       // the bytes are in the result
    Empty,      // no file at the path, or an empty one
    Unreadable, // the file exists but cannot be read
    TooLarge,   // larger than the cap; not read
};

// Reads the whole file. When it gives anything but Read and `why` is given,
// `why` says what kept the file from being read, in words that follow
// "could not be read (...)": "there is no file of that name", "it is
// empty", "it is a link to "/tmp/pipe", which is a FIFO (named pipe), not a
// regular file", "it is larger than 256 MiB, the largest file Rodev can
// load", or the system's reason.
ReadStatus read(const QString &path, QByteArray &out, qint64 cap = LoadCap, QString *why = nullptr);

// What the program saw of a file when it last read or wrote it, so that
// before it writes over the file again it can tell whether another program
// changed it meanwhile: its size and a digest of its bytes. A file only
// touched (a new time, the same bytes) has not changed.
struct Seen
{
    bool known = false; // nothing seen: nothing to compare
    qint64 size = 0;
    QByteArray digest;
    bool operator==(const Seen &) const = default;
};
// A file holding exactly these bytes.
Seen seenOf(QByteArrayView bytes);
// A file as the writers write it: one zero byte, then the data.
Seen seenWithLeadingZero(QByteArrayView data);
// True when the file at the path is not what was seen: its size or its
// bytes differ, or it cannot be read. False when nothing was seen, or when
// no file is there any more (writing then replaces nothing).
bool changedSince(const QString &path, const Seen &seen);

// The one whole-file writer: replaces the file at the path by the blocks,
// one after the other, through a temporary file beside it that is renamed
// over the old one only once every byte is on the disk. On failure nothing
// at the path has changed, no temporary file is left, and `error` (if given)
// names the cause ("No space left on the device" for a full disk).
// A write through a link to a regular file goes to that file, and the link
// stays. Anything other than a regular file at the path, or where a link
// there leads (a folder, a FIFO, a device, a socket), is never replaced:
// the write is refused, and the cause names what is there.
bool replace(const QString &path, std::initializer_list<QByteArrayView> blocks, QString *error = nullptr);

// The cause of a full disk, as a failed write names it.
QString noSpaceText();

// The causes of the writes that failed since the last call, oldest first.
QStringList takeFailures();

// Writes one zero byte and then the data. On failure `error` (if given) says
// why. A file that would be larger than `cap` is not written at all.
bool writeWithLeadingZero(const QString &path, const QByteArray &data, QString *error = nullptr,
                          qint64 cap = LoadCap);

// The platform's end of line, for the text files the program writes.
QByteArray lineEnd();

// The message that a failed write shows.
QString writeFailureText(const QString &path, const QString &error);

} // namespace WholeFiles

namespace Files_Module {

// The whole file, or an empty block when there is nothing to read (no file,
// an empty, unreadable or oversized one).
QByteArray Load_File(const QString &path);

// Replaces the file at the path by one zero byte followed by the data. True
// when written; a failure shows a message and leaves any old file unchanged.
bool Save_File(const QString &path, const QByteArray &data);

// How a save into a file the program read or wrote before ended.
enum class SaveOver {
    Written,   // written; `seen` is what was written
    SaveAs,    // the file had changed and the user chose another file: nothing written
    Cancelled, // the file had changed and the user cancelled: nothing written
    Failed,    // the write failed, and a message said why
};
// Save_File into the file that a list or bank holds, which the program saw
// as `seen` when it last read or wrote it: when another program changed the
// file since, it asks first whether to overwrite it, save as another file,
// or cancel.
SaveOver Save_Over(const QString &path, const QByteArray &data, WholeFiles::Seen &seen);
// The question it asks.
QString changedOnDiskQuestion(const QString &path);

} // namespace Files_Module

namespace ZZZZZ {

// The whole file at the path; empty when it is missing, empty, unreadable or
// oversized.
QByteArray Open_File(const QString &path);

// The settings and autosave writer: one zero byte, then the data, replacing
// any file at the path. True when written; a failure shows a message and
// leaves the old file unchanged.
bool Save_Settings(const QString &path, const QByteArray &data);

} // namespace ZZZZZ
