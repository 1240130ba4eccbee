/*
 * Tracks whether a list in memory differs from its file, and settles that when the program quits.
 * saved, loaded and startedAnew keep the unsaved flag, the path and the record of what was seen on
 * disk in step. offerSaveAtQuit reads this state, asks the user and hands the writing to
 * Files_Module; only a true result lets quitting go on.
 */
#include "ListFileState.h"

#include "FileDialogs.h"
#include "FilesModule.h"
#include "WholeFiles.h"

#include <QFileInfo>

void ListFileState::saved(const QString &path, const WholeFiles::Seen &seen)
{
    m_unsaved = false;
    m_file = path;
    m_seen = seen;
}

void ListFileState::loaded(bool heldBefore, const QString &ownFile, const WholeFiles::Seen &seen)
{
    if (heldBefore) {
        // The list now holds more than any one file: its own file, if it has
        // one, is still where a save goes, and what was seen of it stays.
        m_unsaved = true;
        return;
    }
    // After a bank file ownFile is empty, so the list counts as saved yet has no file, and
    // offerSaveAtQuit later takes the F_SAVE way.
    m_unsaved = false;
    m_file = ownFile;
    m_seen = ownFile.isEmpty() ? WholeFiles::Seen{} : seen;
}

void ListFileState::startedAnew()
{
    m_unsaved = false;
    m_file.clear();
    m_seen = {};
}

namespace ListFiles {

bool asksAtQuit(const ListFileState &state, bool holdsSounds)
{
    return holdsSounds && state.unsaved();
}

bool offerSaveAtQuit(ListFileState &state, bool holdsSounds, const QString &what, int kind,
                     const std::function<QByteArray()> &contents)
{
    if (!asksAtQuit(state, holdsSounds))
        return true;
    const QString file = state.file();
    const QString question = (file.isEmpty()
        ? QStringLiteral("Save changes in the %1?").arg(what)
        : QStringLiteral("Save changes in the %1 \"%2\"?").arg(what, QFileInfo(file).fileName()))
        + QStringLiteral(" NO quits without saving them.");
    switch (FileDialogCalls::askOKNoCancel(question)) {
    case FileAnswer::No:
        return true;
    case FileAnswer::OK:
        break;
    default:
        return false;
    }
    if (file.isEmpty())
        return Files_Module::F_SAVE(kind, QString(), 0, QByteArray());
    // Built only after OK, and only for a list with a file. Empty bytes stop the quit before
    // Save_Over is called.
    const QByteArray bytes = contents();
    if (bytes.isEmpty())
        return false;
    // A copy: the state takes the new record only after Written, and keeps the old one after a
    // cancel or a failure.
    WholeFiles::Seen seen = state.seen();
    switch (Files_Module::Save_Over(file, bytes, seen)) {
    case Files_Module::SaveOver::Written:
        state.saved(file, seen);
        return true;
    case Files_Module::SaveOver::SaveAs:
        return Files_Module::F_SAVE(kind, QString(), 0, QByteArray());
    case Files_Module::SaveOver::Cancelled:
    case Files_Module::SaveOver::Failed:
        break;
    }
    return false;
}

} // namespace ListFiles
