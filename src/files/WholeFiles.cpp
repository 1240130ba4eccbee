#include "WholeFiles.h"

#include "FileDialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace WholeFiles {

namespace {

// "256 MiB", or the bytes when not whole mebibytes.
QString sizeText(qint64 bytes)
{
    constexpr qint64 MiB = 1024 * 1024;
    return bytes % MiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / MiB) : QStringLiteral("%1 bytes").arg(bytes);
}

// Why the last step of a write failed: `code` is errno right after the step.
// A full disk is named in the program's own words; anything else as the
// system names it.
QString causeOf(const QFileDevice &file, int code)
{
    const QString fullDisk = qt_error_string(ENOSPC);
    if (code == ENOSPC || (file.error() != QFileDevice::NoError && file.errorString() == fullDisk))
        return noSpaceText();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (code != 0)
        return qt_error_string(code);
    return QStringLiteral("the data could not all be written");
}

// The causes of the failed writes, until taken.
QStringList &failures()
{
    static QStringList causes;
    return causes;
}

bool failed(const QString &why, QString *error)
{
    // Only the last few matter: they are taken after the writes of a quit.
    if (failures().size() >= 64)
        failures().removeFirst();
    failures().append(why);
    if (error)
        *error = why;
    return false;
}

// Why the path must not be written over: what is there, or where a link
// there leads, when that is not a regular file. Empty when it is one, or
// when nothing is there (the write makes the file).
QString notAFileThere(const QString &path)
{
    QString what;
#ifdef Q_OS_UNIX
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        what = QStringLiteral("a folder");
    else if (S_ISFIFO(status.st_mode))
        what = QStringLiteral("a FIFO (named pipe)");
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        what = QStringLiteral("a device");
    else if (S_ISSOCK(status.st_mode))
        what = QStringLiteral("a socket");
    else
        what = QStringLiteral("something else");
#else
    const QFileInfo there(path);
    if (!there.exists() || there.isFile())
        return {};
    what = there.isDir() ? QStringLiteral("a folder") : QStringLiteral("something else");
#endif
    const QFileInfo link(path);
    if (link.isSymLink())
        return QStringLiteral("it is a link to \"%1\", which is %2, not a regular file")
            .arg(QDir::toNativeSeparators(link.canonicalFilePath()), what);
    return QStringLiteral("it is %1, not a regular file").arg(what);
}

QByteArray digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

Seen seenOf(QByteArrayView bytes)
{
    return Seen{true, bytes.size(), digestOf(bytes)};
}

Seen seenWithLeadingZero(QByteArrayView data)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const char zero = '\0';
    hash.addData(QByteArrayView(&zero, 1));
    hash.addData(data);
    return Seen{true, data.size() + 1, hash.result()};
}

bool changedSince(const QString &path, const Seen &seen)
{
    if (!seen.known || path.isEmpty())
        return false;
    QFile file(path);
    if (!file.exists())
        return false;
    if (file.size() != seen.size || !file.open(QIODevice::ReadOnly))
        return true;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return true;
    return hash.result() != seen.digest;
}

QStringList takeFailures()
{
    return std::exchange(failures(), {});
}

QString noSpaceText()
{
    return QStringLiteral("No space left on the device");
}

bool replace(const QString &path, std::initializer_list<QByteArrayView> blocks, QString *error)
{
    auto fail = [&](const QString &why) { return failed(why, error); };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (const QString refused = notAFileThere(path); !refused.isEmpty())
        return fail(refused);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(causeOf(file, errno));
    // The temporary file goes with the writer.
    auto failWriting = [&](int code) {
        const QString why = causeOf(file, code);
        file.cancelWriting();
        return fail(why);
    };
    for (const QByteArrayView block : blocks) {
        // A write that the disk cuts short says nothing; the next one for
        // the rest gives the cause.
        qsizetype done = 0;
        while (done < block.size()) {
            errno = 0;
            const qint64 written = file.write(block.data() + done, block.size() - done);
            if (written <= 0)
                return failWriting(errno);
            done += written;
        }
    }
    // The commit would take no note of a buffer it could not empty (a full
    // disk) and put a short file in the old one's place: the buffer is
    // emptied here, and the bytes are on the disk before the rename.
    errno = 0;
    if (!file.flush())
        return failWriting(errno);
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return failWriting(errno);
#endif
    errno = 0;
    if (!file.commit())
        return fail(causeOf(file, errno));
    return true;
}

ReadStatus read(const QString &path, QByteArray &out, qint64 cap, QString *why)
{
    out.clear();
    auto notRead = [&](ReadStatus status, const QString &cause) {
        if (why)
            *why = cause;
        return status;
    };
    if (path.isEmpty())
        return notRead(ReadStatus::Empty, QStringLiteral("no file name"));
    QFile file(path);
    if (!file.exists())
        return notRead(ReadStatus::Empty, QStringLiteral("there is no file of that name"));
    // The length is checked before the file is opened: a device or pipe that
    // reports no length is not read either.
    const qint64 length = file.size();
    if (length <= 0) {
        const QString there = notAFileThere(path);
        return notRead(ReadStatus::Empty, there.isEmpty() ? QStringLiteral("it is empty") : there);
    }
    if (length > cap)
        return notRead(ReadStatus::TooLarge,
                       QStringLiteral("it is larger than %1, the largest file Rodev can load").arg(sizeText(cap)));
    if (const QString there = notAFileThere(path); !there.isEmpty())
        return notRead(ReadStatus::Unreadable, there);
    if (!file.open(QIODevice::ReadOnly))
        return notRead(ReadStatus::Unreadable, file.errorString());
    QByteArray bytes = file.read(length);
    if (bytes.size() != length)
        return notRead(ReadStatus::Unreadable, file.error() != QFileDevice::NoError
                                                   ? file.errorString()
                                                   : QStringLiteral("it could not be read whole"));
    out = std::move(bytes);
    return ReadStatus::Read;
}

bool writeWithLeadingZero(const QString &path, const QByteArray &data, QString *error, qint64 cap)
{
    if (!path.isEmpty() && 1 + static_cast<qint64>(data.size()) > cap)
        return failed(QStringLiteral("it would be larger than %1, the largest file Rodev can load").arg(sizeText(cap)),
                      error);
    const char zero = '\0';
    return replace(path, {QByteArrayView(&zero, 1), QByteArrayView(data)}, error);
}

QByteArray lineEnd()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

QString writeFailureText(const QString &path, const QString &error)
{
    return QStringLiteral("The file \"%1\" could not be saved (%2). Any earlier file of that name is unchanged.")
        .arg(QDir::toNativeSeparators(path), error);
}

} // namespace WholeFiles

namespace {

QByteArray readOrEmpty(const QString &path)
{
    QByteArray bytes;
    WholeFiles::read(path, bytes);
    return bytes;
}

bool writeOrReport(const QString &path, const QByteArray &data)
{
    QString error;
    if (WholeFiles::writeWithLeadingZero(path, data, &error))
        return true;
    FileDialogCalls::showMessage(WholeFiles::writeFailureText(path, error));
    return false;
}

} // namespace

namespace Files_Module {

QByteArray Load_File(const QString &path)
{
    return readOrEmpty(path);
}

bool Save_File(const QString &path, const QByteArray &data)
{
    return writeOrReport(path, data);
}

QString changedOnDiskQuestion(const QString &path)
{
    return QStringLiteral("The file \"%1\" was changed by another program since Rodev read or saved it. Overwrite "
                          "it with the changes made here?\n\n\"Save As...\" saves them as another file; Cancel saves "
                          "nothing.")
        .arg(QDir::toNativeSeparators(path));
}

SaveOver Save_Over(const QString &path, const QByteArray &data, WholeFiles::Seen &seen)
{
    if (WholeFiles::changedSince(path, seen)) {
        switch (FileDialogCalls::askOverwrite(changedOnDiskQuestion(path))) {
        case OverwriteAnswer::Overwrite:
            break;
        case OverwriteAnswer::SaveAs:
            return SaveOver::SaveAs;
        default:
            return SaveOver::Cancelled;
        }
    }
    if (!writeOrReport(path, data))
        return SaveOver::Failed;
    seen = WholeFiles::seenWithLeadingZero(data);
    return SaveOver::Written;
}

} // namespace Files_Module

namespace ZZZZZ {

QByteArray Open_File(const QString &path)
{
    return readOrEmpty(path);
}

bool Save_Settings(const QString &path, const QByteArray &data)
{
    return writeOrReport(path, data);
}

} // namespace ZZZZZ
