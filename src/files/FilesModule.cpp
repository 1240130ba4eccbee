/*
 * Carries one load or save from the file dialog to the bytes and back. A load asks for a path,
 * reads the whole file and gives it to the kind's built-in or registered reader. A save builds its
 * contents first, then asks for a path, checks it and writes. The steps pass path, title, bytes
 * and default extension through shared variables, so a load or save started inside another
 * replaces what the outer one left there. Handlers must be registered after initialize, which
 * removes them.
 */
#include "FilesModule.h"

#include "DataContainer.h"
#include "FileDialogs.h"
#include "SysexFiles.h"
#include "WholeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace Files_Module {

// Holds the bytes of the last file read or the contents of the last save attempted. A cancelled
// save therefore leaves its contents here, while a cancelled load leaves it empty.
QByteArray FILEMANData;
WholeFiles::Seen FILEMANSeen;
// ShowMeOpen reads this in save mode, so it must be set before that call.
QString DefExt;

namespace {

constexpr int LoadMode = 1;
constexpr int SaveMode = 2;
constexpr int ShortestFile = 10;
// The bank argument of a save that has none (SetFileDial called directly).
constexpr int NoBank = -1;

struct KindEntry
{
    int kind;
    const FileTypes::FileType &(*type)();
    const char *defaultExtension; // empty for a kind that only loads
};

// The types are held as accessor functions, so building this table does not touch the file types;
// they are fetched when a dialog is needed. A kind without a row here can be neither loaded nor
// saved.
const KindEntry kinds[] = {
    {Kind::SingleProgram, FileTypes::ApplicationZadT4p, ".t4p"},
    {Kind::ProgramBank, FileTypes::ApplicationZadT4b, ".t4b"},
    {Kind::ProgramLibrary, FileTypes::ApplicationDsT4l, ".t4l"},
    {Kind::ProgramsIntoLibrary, FileTypes::ApplicationZadT4ps, ""},
    {Kind::AllData, FileTypes::ApplicationZadTt4, ".tt4"},
    {Kind::RawSysex, FileTypes::ApplicationZadSyx, ""},
    {Kind::SequenceTemplates, FileTypes::ApplicationZadT4s, ".t4s"},
    {Kind::SingleCombo, FileTypes::ApplicationZadT4C, ".t4_c"},
    {Kind::ComboBank, FileTypes::ApplicationZadT4cb, ".t4cb"},
    {Kind::CombosIntoLibrary, FileTypes::ApplicationZadT4cs, ""},
    {Kind::ComboLibrary, FileTypes::ApplicationZadT4cl, ".t4cl"},
    {Kind::ProgramSnapshots, FileTypes::ApplicationDsT4l, ".t4l"},
    {Kind::ComboSnapshots, FileTypes::ApplicationZadT4cl, ".t4cl"},
    {Kind::PhantomProgramBank, FileTypes::ApplicationZadT4b, ".t4b"},
    {Kind::PhantomComboBank, FileTypes::ApplicationZadT4cb, ".t4cb"},
};

const KindEntry *findKind(int kind)
{
    for (const KindEntry &entry : kinds)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// The kinds whose readers and writers other code sets.
bool takesReader(int kind)
{
    switch (kind) {
    case Kind::ProgramsIntoLibrary:
    case Kind::SequenceTemplates:
    case Kind::CombosIntoLibrary:
    case Kind::ProgramSnapshots:
    case Kind::ComboSnapshots:
    case Kind::PhantomProgramBank:
    case Kind::PhantomComboBank:
        return true;
    default:
        return false;
    }
}

bool takesWriter(int kind)
{
    // This list also decides which kinds may have a saved listener and a save check. The all-data
    // kind, for one, can have neither.
    switch (kind) {
    case Kind::ProgramLibrary:
    case Kind::SequenceTemplates:
    case Kind::ComboLibrary:
    case Kind::ProgramSnapshots:
    case Kind::ComboSnapshots:
    case Kind::PhantomProgramBank:
    case Kind::PhantomComboBank:
        return true;
    default:
        return false;
    }
}

// A static inside the function exists from its first use, so a handler can be set even while other
// files' globals are still being built. The three maps below work the same way.
std::map<int, KindReader> &readers()
{
    static std::map<int, KindReader> set;
    return set;
}

std::map<int, KindWriter> &writers()
{
    static std::map<int, KindWriter> set;
    return set;
}

std::map<int, KindSaved> &savedListeners()
{
    static std::map<int, KindSaved> set;
    return set;
}

std::map<int, KindSaveCheck> &saveChecks()
{
    static std::map<int, KindSaveCheck> set;
    return set;
}

// Sets a kind's handler where the kind takes one; an empty handler removes it.
template<typename Handler>
bool setHandler(std::map<int, Handler> &handlers, bool kindTakesIt, int kind, Handler handler)
{
    if (!kindTakesIt)
        return false;
    if (handler)
        handlers[kind] = std::move(handler);
    else
        handlers.erase(kind);
    // Also true when an empty handler was given and none had been set; false means only that the
    // kind takes no such handler.
    return true;
}

QByteArray writtenBy(int kind, int bank)
{
    // A kind with no writer gives empty contents, which F_SAVE treats as nothing to save.
    const auto found = writers().find(kind);
    return found == writers().end() ? QByteArray() : found->second(bank);
}

// The reader of a kind, called with the file; false when the kind has none.
bool hasReader(int kind)
{
    // These cases must stay the same as the built-in ones in read. A kind added only here would
    // pass the test in F_LOAD and then load nothing, without a message.
    switch (kind) {
    case Kind::SingleProgram:
    case Kind::ProgramBank:
    case Kind::AllData:
    case Kind::SingleCombo:
    case Kind::ComboBank:
        return true;
    default:
        return readers().count(kind) > 0;
    }
}

void read(int kind, const QByteArray &data, int bank)
{
    switch (kind) {
    case Kind::SingleProgram:
        ZAD_FileL_Module::Filter_Program_Single(data);
        break;
    case Kind::ProgramBank:
        ZAD_FileL_Module::Load_Program_Bank(data, bank);
        break;
    case Kind::AllData:
        ZAD_FileL_Module::Load_Rodev_All(data);
        break;
    case Kind::SingleCombo:
        ZAD_FileL_Module::Load_Combo_Single(data);
        break;
    case Kind::ComboBank:
        ZAD_FileL_Module::Load_Combo_Bank(data, bank);
        break;
    default:
        if (const auto found = readers().find(kind); found != readers().end())
            found->second(data, bank, ZAD_FileL_Module::FILEMANFileName);
        break;
    }
}

QString bankName(const char *prefix, int bank, const QString &otherwise)
{
    // Banks 0 to 3 become letters by counting on from "A", so bank 2 with the prefix "Program Bank
    // " gives "Program Bank C". Any other number keeps the caller's name.
    if (bank < 0 || bank > 3)
        return otherwise;
    return QLatin1String(prefix) + QChar(QLatin1Char('A').unicode() + bank);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The save dialog of the kind, then the write of FILEMANData to the file
// chosen, unless the kind's check refuses that file. True when written.
bool saveThroughDialog(int kind, const QString &name, int bank)
{
    using ZAD_FileL_Module::FILEMANDialogTitle;
    using ZAD_FileL_Module::FILEMANFileName;
    const KindEntry *entry = findKind(kind);
    if (!entry)
        return false;
    const FileTypes::FileType &type = entry->type();
    FILEMANFileName = name;
    // Name, extension and title are set before ShowMeOpen, which takes the title and extension
    // from these variables.
    DefExt = QLatin1String(entry->defaultExtension);
    FILEMANDialogTitle = QStringLiteral("Save ") + type.displayName + QStringLiteral(" As");
    if (!ShowMeOpen(SaveMode, type, name))
        return false;
    // The check runs after the dialog because it needs the final path, with any added extension,
    // and before the write so that a refused file stays untouched.
    if (const auto check = saveChecks().find(kind);
        check != saveChecks().end() && !check->second(bank, FILEMANFileName)) {
        FILEMANFileName = name;
        return false;
    }
    if (!Save_File(FILEMANFileName, FILEMANData)) {
        // Nothing was written: callers that look at the path see none chosen.
        FILEMANFileName = name;
        return false;
    }
    // Recorded only after a successful write; a cancelled, refused or failed save keeps the
    // earlier record.
    FILEMANSeen = WholeFiles::seenWithLeadingZero(FILEMANData);
    return true;
}

} // namespace

void initialize()
{
    // Clears the handlers as well as the file state, so calling this later in a run silently
    // unhooks every kind registered until then.
    FILEMANData.clear();
    FILEMANSeen = {};
    DefExt.clear();
    ZAD_FileL_Module::FILEMANFileName.clear();
    ZAD_FileL_Module::FILEMANDialogTitle.clear();
    readers().clear();
    writers().clear();
    savedListeners().clear();
    saveChecks().clear();
}

bool setKindReader(int kind, KindReader reader)
{
    return setHandler(readers(), takesReader(kind), kind, std::move(reader));
}

bool setKindWriter(int kind, KindWriter writer)
{
    return setHandler(writers(), takesWriter(kind), kind, std::move(writer));
}

bool setKindSaved(int kind, KindSaved saved)
{
    return setHandler(savedListeners(), takesWriter(kind), kind, std::move(saved));
}

bool setKindSaveCheck(int kind, KindSaveCheck check)
{
    return setHandler(saveChecks(), takesWriter(kind), kind, std::move(check));
}

void F_LOAD(int kind, const QString &name, int bank, int /*reserved*/)
{
    // On success the file's bytes are in FILEMANData and its path in FILEMANFileName. A kind
    // without a reader stops after that, with the bytes left there and no message even for a short
    // file.
    if (!SetFileDial(kind, LoadMode, name))
        return;
    // The raw sysex kind has no reader: its caller takes the file from FILEMANData.
    if (kind == Kind::RawSysex || !hasReader(kind))
        return;
    // This copy keeps the file's bytes for the reader even if the reader starts another load or
    // save that replaces FILEMANData.
    const QByteArray data = FILEMANData;
    // A file of 9 bytes is refused and one of 10 goes to the reader. Empty files end here too,
    // since SetFileDial lets them through.
    if (data.size() < ShortestFile) {
        FileDialogCalls::showMessage(QStringLiteral("The file \"%1\" is empty or too short; nothing was loaded.")
                                         .arg(shown(ZAD_FileL_Module::FILEMANFileName)));
        return;
    }
    read(kind, data, bank);
}

bool F_SAVE(int kind, const QString &name, int bank, const QByteArray &data)
{
    // Cleared first, so a save that ends for lack of contents does not leave the path of an
    // earlier file.
    ZAD_FileL_Module::FILEMANFileName.clear();
    QByteArray contents;
    QString suggested = name;
    switch (kind) {
    case Kind::AllData:
        contents = ZAD_FileL_Module::Save_Rodev_All();
        break;
    case Kind::ProgramBank:
        suggested = bankName("Program Bank ", bank, name);
        contents = ZAD_FileL_Module::Save_Program_Bank(bank);
        break;
    case Kind::ComboBank:
        suggested = bankName("Combo Bank ", bank, name);
        contents = ZAD_FileL_Module::Save_Combo_Bank(bank);
        break;
    case Kind::SingleProgram:
    case Kind::SingleCombo:
        contents = data;
        break;
    case Kind::ProgramLibrary:
    case Kind::ComboLibrary:
        // Contents given by the caller win; the registered writer is asked only when there are
        // none.
        contents = data.isEmpty() ? writtenBy(kind, bank) : data;
        break;
    default:
        // The data argument is not used for these kinds.
        contents = writtenBy(kind, bank);
        break;
    }
    // Tested before the dialog, so the user is never asked for a name when there is nothing to
    // write.
    if (contents.isEmpty())
        return false;
    FILEMANData = contents;
    if (!saveThroughDialog(kind, suggested, bank))
        return false;
    // The listener hears only of files actually written through F_SAVE. A save made by calling
    // SetFileDial directly does not reach it.
    if (const auto found = savedListeners().find(kind); found != savedListeners().end())
        found->second(bank, ZAD_FileL_Module::FILEMANFileName);
    return true;
}

bool SetFileDial(int kind, int mode, const QString &name)
{
    using ZAD_FileL_Module::FILEMANDialogTitle;
    using ZAD_FileL_Module::FILEMANFileName;
    const KindEntry *entry = findKind(kind);
    if (!entry)
        return false;
    const FileTypes::FileType &type = entry->type();
    FILEMANFileName = name;

    // Writes whatever FILEMANData holds at this moment, so the caller must have filled it. A save
    // check is still run and gets -1 as its bank.
    if (mode == SaveMode)
        return saveThroughDialog(kind, name, NoBank);

    if (mode == LoadMode) {
        FILEMANDialogTitle = QStringLiteral("Load ") + type.displayName;
        // Emptied before the dialog opens, so after a cancelled or failed load nobody can take the
        // previous file's bytes for the new one.
        FILEMANData = QByteArray();
        FILEMANSeen = {};
        if (!ShowMeOpen(LoadMode, type, QString()))
            return false;
        QByteArray bytes;
        switch (WholeFiles::read(FILEMANFileName, bytes)) {
        case WholeFiles::ReadStatus::TooLarge:
            FileDialogCalls::showMessage(
                QStringLiteral("The file \"%1\" is too large to be a Rodev file; nothing was loaded.")
                    .arg(shown(FILEMANFileName)));
            // The chosen path is needed for the message above, so it is put back to the caller's
            // name only afterwards.
            FILEMANFileName = name;
            return false;
        case WholeFiles::ReadStatus::Unreadable:
            FileDialogCalls::showMessage(
                QStringLiteral("The file \"%1\" could not be read; nothing was loaded.").arg(shown(FILEMANFileName)));
            FILEMANFileName = name;
            return false;
        case WholeFiles::ReadStatus::Read:
        // An empty file counts as read here and gives true with no bytes; judging the length is
        // left to the caller.
        case WholeFiles::ReadStatus::Empty:
            break;
        }
        FILEMANData = bytes;
        FILEMANSeen = WholeFiles::seenOf(bytes);
        return true;
    }
    return false;
}

bool ShowMeOpen(int mode, const FileTypes::FileType &fileType, const QString &name)
{
    using ZAD_FileL_Module::FILEMANDialogTitle;
    using ZAD_FileL_Module::FILEMANFileName;
    QString chosen;
    if (mode == SaveMode)
        chosen = FileDialogCalls::chooseSavePath(FILEMANDialogTitle, fileType, name);
    else if (mode == LoadMode)
        chosen = FileDialogCalls::chooseOpenPath(FILEMANDialogTitle, fileType);
    else
        return false;
    // A cancelled dialog leaves FILEMANFileName as the caller set it.
    if (chosen.isEmpty())
        return false;
    FILEMANFileName = QFileInfo(chosen).absoluteFilePath();

    // Any known extension is kept, not only the kind's own. With ".t4p" as default, "Lead" becomes
    // "Lead.t4p", while "Lead.syx" stays because its last four characters are a known extension.
    if (mode == SaveMode && !DefExt.isEmpty() && !CheckExtensions(FILEMANFileName.right(DefExt.size()))) {
        FILEMANFileName += DefExt;
        // The dialog confirmed the name the user typed, not this one.
        if (QFileInfo::exists(FILEMANFileName)
            && !FileDialogCalls::askOK(QStringLiteral("\"%1\" already exists. Do you want to replace it?")
                                           .arg(shown(FILEMANFileName)))) {
            // Answering no ends the save; the dialog is not opened again for another name.
            FILEMANFileName = name;
            return false;
        }
    }
    return true;
}

bool CheckExtensions(const QString &tail)
{
    // The comparison is with the whole tail, so the caller must cut it to the length of an
    // extension, dot included. Case does not matter: ".SYX" passes.
    static const char *const extensions[] = {".t4m", ".t4b", ".syx", ".t4l", ".t4s",
                                             ".tt4", ".t4_c", ".t4cb", ".t4cl", ".t4p"};
    for (const char *extension : extensions)
        if (tail.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace Files_Module

namespace ZAD_FileL_Module {

QString FILEMANFileName;
QString FILEMANDialogTitle;

// Gives a name of exactly 16 characters, padded with blanks or cut. "/a/Lead.t4p" gives "Lead" and
// 12 blanks; a path without a slash gives 16 blanks.
QString GetFileName(const QString &path)
{
    constexpr int Width = 16;
    // The dialogs give paths with '/' on every platform.
    const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
    QString fileName = separator < 0 ? QString() : path.mid(separator + 1);
    // Four characters are dropped only when they start with a dot and something stands before
    // them, so a file named just ".t4p" keeps its name.
    if (fileName.size() > 4 && fileName.at(fileName.size() - 4) == QLatin1Char('.'))
        fileName.chop(4);
    return fileName.leftJustified(Width, QLatin1Char(' '), true);
}

} // namespace ZAD_FileL_Module
