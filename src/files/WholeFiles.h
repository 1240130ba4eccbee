#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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

ReadStatus read(const QString &path, QByteArray &out, qint64 cap = LoadCap);

// The one whole-file writer: replaces the file at the path by the blocks,
// one after the other, through a temporary file beside it that is renamed
// over the old one only once every byte is on the disk. On failure nothing
// at the path has changed, no temporary file is left, and `error` (if given)
// names the cause ("No space left on the device" for a full disk).
bool replace(const QString &path, std::initializer_list<QByteArrayView> blocks, QString *error = nullptr);

// The cause of a full disk, as a failed write names it.
QString noSpaceText();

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
