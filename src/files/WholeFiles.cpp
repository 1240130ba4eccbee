#include "WholeFiles.h"

#include "FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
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

} // namespace

QString noSpaceText()
{
    return QStringLiteral("No space left on the device");
}

bool replace(const QString &path, std::initializer_list<QByteArrayView> blocks, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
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

ReadStatus read(const QString &path, QByteArray &out, qint64 cap)
{
    out.clear();
    if (path.isEmpty())
        return ReadStatus::Empty;
    QFile file(path);
    if (!file.exists())
        return ReadStatus::Empty;
    // The length is checked before the file is opened: a device or pipe that
    // reports no length is not read either.
    const qint64 length = file.size();
    if (length <= 0)
        return ReadStatus::Empty;
    if (length > cap)
        return ReadStatus::TooLarge;
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    QByteArray bytes = file.read(length);
    if (bytes.size() != length)
        return ReadStatus::Unreadable;
    out = std::move(bytes);
    return ReadStatus::Read;
}

bool writeWithLeadingZero(const QString &path, const QByteArray &data, QString *error, qint64 cap)
{
    if (!path.isEmpty() && 1 + static_cast<qint64>(data.size()) > cap) {
        if (error)
            *error = QStringLiteral("it would be larger than %1, the largest file Rodev can load").arg(sizeText(cap));
        return false;
    }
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
