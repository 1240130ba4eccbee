#pragma once

#include "core/BankLists.h"
#include "core/ViewRegistry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <set>
#include <utility>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileTest {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Writes the bytes exactly as given (no leading zero byte).
inline bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Makes a folder read-only while it lives. A test run as root (as CI runs)
// also gives up root's file rights for that time, since root writes into any
// folder. Unix only.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : path(QFile::encodeName(folder))
    {
#if defined(Q_OS_UNIX)
        // The folder above must let the stepped-down user through.
        ::chmod(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), 0755);
        ::chmod(path.constData(), 0555);
        if (::geteuid() == 0) {
            steppedDown = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        }
#endif
    }
    ~ReadOnlyFolder()
    {
#if defined(Q_OS_UNIX)
        if (steppedDown) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
        ::chmod(path.constData(), 0755);
#endif
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    static bool supported()
    {
#if defined(Q_OS_UNIX)
        return true;
#else
        return false;
#endif
    }

private:
    QByteArray path;
    bool steppedDown = false;
};

// Counts the bank-list rows written while it lives.
struct RowRecorder : BankSlotView
{
    std::set<std::pair<int, int>> programRows;
    std::set<std::pair<int, int>> comboRows;

    Views::Registration<BankSlotView> registration{this};

    RowRecorder() = default;
    RowRecorder(const RowRecorder &) = delete;
    RowRecorder &operator=(const RowRecorder &) = delete;

    void setProgramRow(int bank, int row, const QByteArray &, const QString &) override
    {
        programRows.insert({bank, row});
    }
    void setComboRow(int bank, int row, const QByteArray &, const QString &) override
    {
        comboRows.insert({bank, row});
    }
    void clear()
    {
        programRows.clear();
        comboRows.clear();
    }
};

} // namespace FileTest
