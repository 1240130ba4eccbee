#include "ListFileState.h"

#include "FileDialogs.h"
#include "FilesModule.h"
#include "WholeFiles.h"

#include <QFileInfo>

void ListFileState::saved(const QString &path)
{
    m_unsaved = false;
    m_file = path;
}

void ListFileState::loaded(bool heldBefore, const QString &ownFile)
{
    if (heldBefore) {
        // The list now holds more than any one file: its own file, if it has
        // one, is still where a save goes.
        m_unsaved = true;
        return;
    }
    m_unsaved = false;
    m_file = ownFile;
}

void ListFileState::startedAnew()
{
    m_unsaved = false;
    m_file.clear();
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
    const QString question = file.isEmpty()
        ? QStringLiteral("Save changes in the %1?").arg(what)
        : QStringLiteral("Save changes in the %1 \"%2\"?").arg(what, QFileInfo(file).fileName());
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
    const QByteArray bytes = contents();
    if (bytes.isEmpty() || !Files_Module::Save_File(file, bytes))
        return false;
    state.saved(file);
    return true;
}

} // namespace ListFiles
