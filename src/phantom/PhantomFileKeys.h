#pragma once

// Which file a path names, so that no two phantom bank rows name one file:
// a hard link, a link, or another spelling of the path is the same file.

#include <QHash>
#include <QString>

namespace PhantomFiles {

// What two paths of one file have in common: a list names each file once.
// For a file that exists, its device and inode (on Unix; elsewhere its
// canonical path, links followed), so that a hard link or another spelling
// of the name is the same file; otherwise the cleaned absolute path, in the
// canonical form of its folder where that exists.
QString fileKey(const QString &path);
// The same for many paths at once, each folder looked up once: for one
// pass over a list, while the files stay where they are.
class FileKeys
{
public:
    QString key(const QString &path);

private:
    QString m_currentFolder;
    QHash<QString, QString> m_folders;
    QHash<QString, QString> m_keys;
};

} // namespace PhantomFiles
