/*
 * Builds the editor's two menu bars from static item tables and switches between them when the
 * mode changes. install() registers one object under two view interfaces; calls through either set
 * the shared mode and then run show(). show() first hands the mode's table to the application-wide
 * shortcuts, and goes on to a real menu bar only if the attached editor is the current one.
 * attach() supplies that editor, so until it has run a mode change reaches the shortcuts alone.
 * Menu choices and enabled states both go through the item's name, which is the same in both
 * modes.
 */
#include "EditorMenuBars.h"

#include "App.h"

#include "banks/ModeSwitch.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "editor/EditX.h"

#include <QMenuBar>
#include <QPointer>

namespace EditorMenuBars {

namespace {

// Each row gives parent, name, caption and shortcut. An empty parent marks a top-level menu,
// listed ahead of its items, and the caption "-" a separator. makeEditC finds rows by name, so a
// name changed here must change there too.
const std::vector<Menus::ItemSpec> editP = {
    {"", "FileMenu", "&File", ""},
    {"FileMenu", "ProgramLoadSingleProgram", "Load Single Program", "Cmd+0"},
    {"FileMenu", "ProgramSaveSingleProgram", "Save Single Program", "Cmd+S"},
    {"FileMenu", "UntitledSeparator", "-", nullptr},
    {"FileMenu", "FileProgramBanks", "Program Banks", "Cmd+B"},
    {"FileMenu", "FileProgramPhantomBanks", "Rodev Bank Manager/Librarian", "Cmd+L"},
    {"FileMenu", "FilePhantomBanks", "Phantom Banks", "Cmd+Shift+L"},
    {"FileMenu", "UntitledSeparator1", "-", nullptr},
    {"FileMenu", "FilePreferences", "Preferences", "Cmd+'"},
    {"FileMenu", "UntitledSeparator4", "-", nullptr},
    {"FileMenu", "FileQuit", "Quit", "Cmd+Q"},
    {"", "EditMenu", "&Edit", ""},
    {"EditMenu", "EditControls", "Controls", "Option+C"},
    {"EditMenu", "EditSequencer", "Sequencer", "Option+S"},
    {"EditMenu", "UntitledSeparator0", "-", nullptr},
    {"EditMenu", "EditCopyProgram", "Copy", "Cmd+C"},
    {"EditMenu", "EditPasteProgram", "Paste", "Cmd+V"},
    {"EditMenu", "ProgramWriteProgram", "Write", "Cmd+W"},
    {"EditMenu", "UntitledMenu17", "-", nullptr},
    {"EditMenu", "EditRenameProgram", "Rename", "Cmd+N"},
    {"EditMenu", "EditInitialProgram", "Initialize", "Cmd+I"},
    {"", "MIDImnu", "MIDI", ""},
    {"MIDImnu", "MIDIReceiveCurrentProgram", "Receive Current Program", "Cmd+R"},
    {"MIDImnu", "MIDITransmitCurrentProgram", "Transmit Current Program", "Cmd+T"},
    {"MIDImnu", "UntitledMenu14", "-", nullptr},
    {"MIDImnu", "mueMainSet", "Global Settings", "Cmd+G"},
    {"MIDImnu", "UntitledMenu13", "-", nullptr},
    {"MIDImnu", "meuMIDISet", "MIDI Setup", "Cmd+M"},
    {"", "OptionMenu", "Options", ""},
    {"OptionMenu", "OptionsProgramGenetics", "Program Genetics", "Cmd+Shift+G"},
    {"OptionMenu", "OptionsMorpher", "Morpher", "Cmd+Shift+M"},
    {"OptionMenu", "UntitledSeparator2", "-", nullptr},
    {"OptionMenu", "OptionsVPiano", "V-Piano", "Cmd+P"},
    {"", "SnapShotMenu", "Snap Shots", ""},
    {"SnapShotMenu", "SnapShotAddSnapshot", "Add Snapshot", "Cmd+A"},
    {"SnapShotMenu", "SnapShotViewSnapShots", "View Snap Shots", "Cmd+Shift+Option+A"},
    {"", "HelpMenu", "Help", ""},
    {"HelpMenu", "AppleAbout", "About", ""},
    {"HelpMenu", "HelpHelpOnLine", "Help On Line", ""},
};

// MenuEditP with the combo captions and the one combo shortcut.
std::vector<Menus::ItemSpec> makeEditC()
{
    std::vector<Menus::ItemSpec> table = editP;
    struct Change
    {
        const char *name;
        const char *caption;
        const char *shortcut;
    };
    // Both fields are overwritten on a match, so a value that stays the same is repeated.
    // FilePhantomBanks keeps its caption while its keys go from Cmd+Shift+L to Cmd+Shift+Option+L;
    // the other five keep their keys and change caption.
    static const Change changes[] = {
        {"ProgramLoadSingleProgram", "Load Single Combo", "Cmd+0"},
        {"ProgramSaveSingleProgram", "Save Single Combo", "Cmd+S"},
        {"FileProgramBanks", "Combo Bank", "Cmd+B"},
        {"FilePhantomBanks", "Phantom Banks", "Cmd+Shift+Option+L"},
        {"MIDIReceiveCurrentProgram", "Receive Current Combo", "Cmd+R"},
        {"MIDITransmitCurrentProgram", "Transmit Current Combo", "Cmd+T"},
    };
    for (Menus::ItemSpec &item : table) {
        for (const Change &change : changes) {
            // Compares the text, not the pointers. A name found in no row changes nothing and
            // gives no warning.
            if (QLatin1String(item.name) == QLatin1String(change.name)) {
                item.caption = change.caption;
                item.shortcut = change.shortcut;
            }
        }
    }
    return table;
}

// Must stay below editP: statics of one source file are initialised in order of definition, and
// this one copies editP.
const std::vector<Menus::ItemSpec> editC = makeEditC();

struct Bars
{
    // QPointer turns null when its widget is destroyed, so barFor then builds the bar anew instead
    // of returning a dangling pointer.
    QPointer<QMenuBar> editP;
    QPointer<QMenuBar> editC;
    // The editor window they belong to, once attached.
    QPointer<EditX> host;
    int mode = Program_Module::ModeProgram;

    // The bar of that mode, built the first time its mode is shown.
    QMenuBar *barFor(int shown)
    {
        // Any mode other than ModeCombo gets the program bar.
        const bool combo = shown == Program_Module::ModeCombo;
        // A reference, so that the bar built below is stored in the member and found again next
        // time. Without a host nothing is built and the result is null.
        QPointer<QMenuBar> &bar = combo ? editC : editP;
        if (!bar && host) {
            auto choose = [](const QString &name) { Menus::dispatch(name, {}); };
            auto enabled = [](const QString &name) { return AppMenuHandlers::available(name); };
            bar = Menus::buildBar(combo ? menuEditCTable() : menuEditPTable(), choose, enabled, host);
            bar->setObjectName(combo ? QStringLiteral("MenuEditC") : QStringLiteral("MenuEditP"));
            bar->hide();
        }
        return bar.data();
    }

    void show()
    {
        // The editor's bar is the application's: its keys work in the
        // windows that have no bar of their own, also before the editor opens.
        Menus::setApplicationShortcuts(mode == Program_Module::ModeCombo ? menuEditCTable() : menuEditPTable());
        EditX *editor = EditX::current();
        // Null as well when another editor than the attached one is current; the shortcuts set
        // above still hold.
        QMenuBar *bar = editor && editor == host ? barFor(mode) : nullptr;
        if (!editor || !bar)
            return;
        // The bars share keys such as Cmd+S, and Qt triggers neither of two active actions with
        // the same shortcut, so only the shown bar keeps its own. A bar not built yet is passed as
        // null.
        for (QMenuBar *other : {editP.data(), editC.data()})
            Menus::setBarShortcutsActive(other, other == bar);
        // A bar is kept between mode changes, so its enabled states may be out of date by the time
        // it is shown again.
        Menus::refreshEnabled(bar, [](const QString &name) { return AppMenuHandlers::available(name); });
        editor->installBar(bar);
    }
};

Bars &bars()
{
    static Bars b;
    return b;
}

struct Installers : AppMenuBarInstaller, AppModeMenuBarView
{
    void installMenuEditP() override
    {
        bars().mode = Program_Module::ModeProgram;
        bars().show();
    }
    void installForMode(int mode) override
    {
        bars().mode = mode;
        bars().show();
    }
};

} // namespace

const std::vector<Menus::ItemSpec> &menuEditPTable()
{
    return editP;
}

const std::vector<Menus::ItemSpec> &menuEditCTable()
{
    return editC;
}

void install()
{
    // Declared before the registrations that point to it, so it is destroyed after them.
    static Installers installers;
    static Views::Registration<AppMenuBarInstaller> programBar;
    static Views::Registration<AppModeMenuBarView> modeBars;
    // An active registration is left alone, which lets install() be called again.
    if (!programBar.active())
        programBar.reset(&installers);
    if (!modeBars.active())
        modeBars.reset(&installers);
}

void attach(EditX *editor)
{
    Bars &b = bars();
    // Each mode's bar is built when its mode is first shown.
    b.host = editor;
    // Replaces whatever mode an installer call stored earlier. The host must be set before show(),
    // which compares it with EditX::current().
    b.mode = Program_Module::Rodev_Mode;
    b.show();
}

} // namespace EditorMenuBars
