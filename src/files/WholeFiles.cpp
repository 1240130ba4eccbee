#include "WholeFiles.h"

#include "FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace WholeFiles {

namespace {

// "256 MiB", or the bytes when not whole mebibytes.
QString sizeText(qint64 bytes)
{
    constexpr qint64 MiB = 1024 * 1024;
    return bytes % MiB == 0 ? QStringLiteral("%1 MiB").arg(bytes / MiB) : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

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
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (1 + static_cast<qint64>(data.size()) > cap)
        return fail(QStringLiteral("it would be larger than %1, the largest file Rodev can load").arg(sizeText(cap)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const char zero = '\0';
    if (file.write(&zero, 1) != 1 || file.write(data) != data.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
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
