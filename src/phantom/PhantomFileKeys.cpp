#include "PhantomFileKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace PhantomFiles {

QString FileKeys::key(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (const auto known = m_keys.constFind(path); known != m_keys.constEnd())
        return *known;
    QString absolute = QDir::fromNativeSeparators(path);
    if (!QDir::isAbsolutePath(absolute)) {
        if (m_currentFolder.isEmpty())
            m_currentFolder = QDir::currentPath();
        absolute = m_currentFolder + QLatin1Char('/') + absolute;
    }
    QString key;
    // ".." after a link leads where the link's target is, not where the
    // words say: the file system itself answers.
    if (absolute.contains(QLatin1String("/..")))
        key = QFileInfo(absolute).canonicalFilePath();
    if (key.isEmpty()) {
        // The file in its folder's own form, the folder looked up once for
        // all its files; a file that is a link is where the link leads. A
        // folder that is not there (a stick unplugged) leaves the path as
        // it is, cleaned.
        const QString clean = QDir::cleanPath(absolute);
        const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
        // The root of the file system or of a drive keeps its slash.
        QString folder = clean.left(std::max<qsizetype>(slash, 0));
        if (folder.isEmpty() || folder.endsWith(QLatin1Char(':')))
            folder += QLatin1Char('/');
        auto found = m_folders.constFind(folder);
        if (found == m_folders.constEnd())
            found = m_folders.insert(folder, slash < 0 ? QString() : QFileInfo(folder).canonicalFilePath());
        if (found->isEmpty()) {
            key = clean;
        } else {
            key = found->endsWith(QLatin1Char('/')) ? *found + clean.mid(slash + 1)
                                                    : *found + QLatin1Char('/') + clean.mid(slash + 1);
            const QFileInfo file(key);
            if (file.isSymLink()) {
                const QString target = file.canonicalFilePath();
                if (!target.isEmpty())
                    key = target;
            }
        }
    }
    bool identified = false;
#ifdef Q_OS_UNIX
    // Two names of one file that no path tells apart (a hard link, another
    // spelling in a folder that does not tell letter case apart) are the
    // same device and inode.
    struct stat status;
    if (::stat(QFile::encodeName(key).constData(), &status) == 0) {
        key = QStringLiteral("file %1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
        identified = true;
    }
#endif
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (!identified)
        key = key.toCaseFolded();
#endif
    Q_UNUSED(identified);
    m_keys.insert(path, key);
    return key;
}

QString fileKey(const QString &path)
{
    return FileKeys().key(path);
}

} // namespace PhantomFiles
