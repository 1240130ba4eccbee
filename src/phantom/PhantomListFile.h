#pragma once

// The bank list file of the phantom banks ("t4phanprg.ini" / "t4phancmb.ini"
// in the application's data folder): the file of each bank row, one
// absolute path a line, in bank order. The store reads and writes it
// (PhantomStore::readList, writeList).

#include <QByteArray>
#include <QStringList>

namespace PhantomFiles {

// The largest bank list file read; 100 paths fit many times over.
inline constexpr qint64 MaxListFileBytes = 1024 * 1024;
// Splits a bank list file into its paths (UTF-8, one a line).
QStringList listLines(const QByteArray &bytes);

// Why a path the list cannot keep (LineFiles::fitsOnALine) is refused,
// wherever a bank would take it; naming it as the name rule shows it:
// "Nothing was loaded: the path "..." holds a line break, ...".
QString unlistableText(const QString &path, const QString &what);

} // namespace PhantomFiles
