#pragma once

// Helpers shared by the line-based configuration files (the settings file and
// the preferences file): one value a line, texts kept byte for byte.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace LineFiles {

// Largest configuration file read; the files as written are well under 4 KiB.
inline constexpr qint64 MaxConfigFileBytes = 1024 * 1024;

// Splits file bytes into at most maxLines lines. "\n", "\r\n" and a lone "\r"
// all end a line. Bytes are taken as Latin-1, so every byte comes back
// unchanged when the text is written again. An empty file gives one empty
// line; a final line end does not start another line.
QStringList splitLines(const QByteArray &bytes, int maxLines);

// The number at the start of a line: leading blanks skipped, an optional sign,
// then decimal digits; a fraction is dropped. A line without a leading number
// gives 0. Values beyond the 32-bit range saturate.
int leadingNumber(const QString &line);

// Whether a line keeps the text as it is: it holds no line feed and no
// carriage return, either of which ends a line. A path or name the user
// chooses that does not is refused where it is chosen, rather than kept
// other than it was (U+2028 and U+2029 end no line of these files).
bool fitsOnALine(const QString &text);

// One line as written: the text without any line breaks, as Latin-1 bytes,
// followed by the line end.
QByteArray textLine(const QString &text);
QByteArray numberLine(int value);

// Reads at most MaxConfigFileBytes of a file. Returns false when the file
// cannot be opened (for instance when it does not exist).
bool readConfigFile(const QString &path, QByteArray &bytes);

// Replaces the file at path by one holding data, through a temporary file and
// a rename. On failure the old file stays and error (when given) says why.
bool writeWholeFile(const QString &path, const QByteArray &data, QString *error);

} // namespace LineFiles
