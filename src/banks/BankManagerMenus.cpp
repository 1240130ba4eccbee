/*
 * Builds the bank manager window's menu bar and carries out its items, for either kind of sound.
 * One shared table is filled in for each Shelf, and the item names in it are the keys by which
 * runHandler finds an action. The same lookup serves twice: a plain name runs the action, while a
 * name with a leading "?" only tells whether there is one, which decides if an item is enabled.
 * Actions work on shownBank_ or on the shelf's category, through the window's own members,
 * numbered commands, the files module or the application's handlers.
 */
#include "BankManagerShared.h"
#include "TMAIN.h"

#include "controls/ManagerGrid.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/Clipboards.h"
#include "dialogs/Commands.h"
#include "dialogs/MessageQuestion.h"
#include "files/DataContainer.h"
#include "files/FilesModule.h"
#include "files/Libraries.h"
#include "files/ListActions.h"
#include "platform/MenuTables.h"

#include <QMenuBar>
#include <QVBoxLayout>

#include <deque>

using namespace BankManagerShared;

namespace {

// The menu bar's table: menus left to right, items top to bottom. In the
// shared table "@" stands for the kind's word and "#" for the genetics item.
template <typename Shelf>
const std::vector<Menus::ItemSpec> &menuBankTable()
{
    // Each row is parent, name, caption and shortcut; an empty parent makes a menu of the bar
    // itself, and a row naming another item as parent goes into that item's submenu. Names take
    // the "@" filling too and must then match the comparisons in runHandler: "Edit@FromLib" turns
    // into "EditProgramFromLib" for programs and "EditComboFromLib" for combos.
    static const std::vector<Menus::ItemSpec> shared = {
        {"", "UntitledMenu8", "File", nullptr},
        {"UntitledMenu8", "FileLoadAllRodevData", "Load All Rodev Data", "Cmd+O"},
        {"UntitledMenu8", "FileSaveAllRodevData", "Save All Rodev Data", "Cmd+S"},
        {"UntitledMenu8", "UntitledSeparator", "-", nullptr},
        {"UntitledMenu8", "FileLoadFactoryPresets", "Load Factory Presets", nullptr},
        {"FileLoadFactoryPresets", "LoadFactoryPresetsRodev", "Rodev", nullptr},
        {"UntitledMenu8", "UntitledSeparator0", "-", nullptr},
        {"UntitledMenu8", "FileProgramBanks", "@ Banks", "Cmd+B"},
        {"UntitledMenu8", "FilePhantom@Banks", "Phantom @ Banks", "Cmd+Shift+L"},
        {"UntitledMenu8", "UntitledSeparator1", "-", nullptr},
        {"UntitledMenu8", "FileClose", "Close", "Cmd+W"},
        {"", "FileMenu", "&Bank", nullptr},
        {"FileMenu", "mnuCopy", "Copy", "Cmd+C"},
        {"FileMenu", "mnuPaste", "Paste", "Cmd+V"},
        {"FileMenu", "mnuRen", "Rename", "Cmd+N"},
        {"FileMenu", "mnuIni", "Initialize", "Cmd+I"},
        {"FileMenu", "Edit@FromBank", "Edit @ From Bank", "Cmd+E"},
        {"FileMenu", "UntitledMenu6", "-", nullptr},
        {"FileMenu", "BankNewBank", "New Bank", nullptr},
        {"FileMenu", "UntitledMenu5", "-", nullptr},
        {"FileMenu", "mnuLUD", "Load User Bank Data", "Cmd+Shift+O"},
        {"FileMenu", "mnuSUD", "Save User Bank Data As", "Cmd+Shift+S"},
        {"", "LibrarianMenu", "Librarian", nullptr},
        {"LibrarianMenu", "mnuLCopy", "Copy", "Cmd+Shift+Option+C"},
        {"LibrarianMenu", "mnuLPaste", "Paste", "Cmd+Shift+Option+V"},
        {"LibrarianMenu", "mnuLCut", "Cut", "Cmd+Shift+Option+X"},
        {"LibrarianMenu", "mnuLDel", "Delete", "Cmd+Shift+Option+D"},
        {"LibrarianMenu", "Edit@FromLib", "Edit @ From Lib", "Cmd+Shift+Option+E"},
        {"LibrarianMenu", "mnuLRen", "Rename @", "Cmd+Shift+Option+N"},
        {"LibrarianMenu", "UntitledMenu3", "-", nullptr},
        {"LibrarianMenu", "mnuNEWL", "New Library", nullptr},
        {"LibrarianMenu", "UntitledMenu2", "-", nullptr},
        {"LibrarianMenu", "mnuRenCat", "Rename Category", nullptr},
        {"LibrarianMenu", "EditClearCategory", "Clear Category", nullptr},
        {"LibrarianMenu", "UntitledMenu1", "-", nullptr},
        {"LibrarianMenu", "mnuLibLoad", "Load Rodev File", nullptr},
        {"LibrarianMenu", "mnuLibSave", "Save Rodev File As", nullptr},
        {"LibrarianMenu", "UntitledMenu0", "-", nullptr},
        {"LibrarianMenu", "mnuLFUB", "Load From User Bank Data", nullptr},
        {"LibrarianMenu", "mnuAFT", "Add From Top Offspring", nullptr},
        {"", "MIDIMenu", "MIDI", nullptr},
        {"MIDIMenu", "mnuRC", "Receive User Bank", "Cmd+R"},
        {"MIDIMenu", "mnuTR", "Transmit User Bank", "Cmd+T"},
        {"MIDIMenu", "UntitledSeparator2", "-", nullptr},
        {"MIDIMenu", "MIDIMidiSetup", "MIDI Setup", "Cmd+M"},
        {"MIDIMenu", "MIDIGlobalSettings", "Global Settings", "Cmd+G"},
        {"", "Options", "Options", nullptr},
        {"Options", "OptionsGenetics", "#", "Cmd+Shift+G"},
        {"Options", "OptionsPiano", "V-Piano", "Cmd+P"},
        {"", "HelpMenu", "Help", nullptr},
        {"HelpMenu", "HelpRodevHelp", "Rodev Help", nullptr},
        {"HelpMenu", "FileAbout", "About", nullptr},
    };
    // The finished table holds bare character pointers, so the filled texts need an owner that
    // lives as long as it does. Appending to a deque leaves the earlier elements where they are.
    static std::deque<QByteArray> texts;
    // Filled on the first call for each Shelf; later calls return the same vector. It stands after
    // texts, so it is destroyed before the texts it points into.
    static const std::vector<Menus::ItemSpec> table = [] {
        auto fill = [](const char *text) -> const char * {
            // An item without a shortcut keeps a null pointer instead of getting an empty text.
            if (!text)
                return nullptr;
            QByteArray filled(text);
            // "Phantom @ Banks" becomes "Phantom Program Banks" or "Phantom Combo Banks", and "#"
            // becomes "Program Genetics" or "Genetics".
            filled.replace("@", Shelf::word().toLatin1()).replace("#", Shelf::GeneticsCaption);
            texts.push_back(filled);
            return texts.back().constData();
        };
        std::vector<Menus::ItemSpec> items;
        for (const Menus::ItemSpec &item : shared)
            items.push_back({fill(item.parent), fill(item.name), fill(item.caption), fill(item.shortcut)});
        return items;
    }();
    return table;
}

// Item names match whatever their letter case, so "mnulud" finds the same action as "mnuLUD".
bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

template <typename Shelf>
void BankManager<Shelf>::buildMenuBar()
{
    auto choose = [this](const QString &name) { chooseItem(name); };
    // An item is enabled when either the window or the application has a handler for it.
    // "FileProgramBanks", for one, has no branch in runHandler and depends on the application. The
    // handled flag is needed for the call only; with "?" in front it stays false and no action
    // runs.
    auto enabled = [this](const QString &name) {
        bool handled = false;
        return runHandler(QStringLiteral("?") + name, handled) || Menus::applicationHandlerAvailable(name);
    };
    // The bar is kept in MenuBank because Bank_DisplayAll later looks up items in it by name to
    // put the bank's letter into their captions.
    MenuBank = Menus::buildBar(menuBankTable<Shelf>(), choose, enabled, this);
    MenuBank->setObjectName(Shelf::MenuBarName);
    layout_->setMenuBar(MenuBank);
}

// ------------------------------------------------------------------ menus

template <typename Shelf>
void BankManager<Shelf>::chooseItem(const QString &name)
{
    // The dispatcher's own flag is handed on by reference, so runHandler can report that the
    // choice has been carried out.
    Menus::dispatch(name, [this](const QString &item, bool &handled) { return runHandler(item, handled); });
}

// The chain of comparisons only picks a closure; it runs at the very end, and only when the
// request is not a question. The result says whether the name is known, while handled says whether
// its action was run, so a question about a known name returns true with handled false.
template <typename Shelf>
bool BankManager<Shelf>::runHandler(const QString &request, bool &handled)
{
    // "?name" only asks whether the window has a handler of that name.
    const bool asking = request.startsWith(QLatin1Char('?'));
    // "?mnuCopy" is looked up as "mnuCopy".
    const QString name = asking ? request.mid(1) : request;
    handled = false;
    // Stays empty when no name matches, which is how the end of the function recognises an unknown
    // item.
    std::function<void()> run;
    // Makes a closure that sends a numbered command; the argument is 0 unless one is given.
    // Receive and transmit do not use it, since they read shownBank_ at the moment they run.
    auto route = [](int code, int arg = 0) { return [code, arg] { Commands::run(code, arg); }; };
    namespace Kind = Files_Module::Kind;
    if (same(name, "mnuLUD"))
        run = [this] { Files_Module::F_LOAD(Shelf::BankFile, QString(), shownBank_, 0); };
    else if (same(name, "mnuSUD"))
        run = [this] { Files_Module::F_SAVE(Shelf::BankFile, QString(), shownBank_, QByteArray()); };
    else if (same(name, "mnuLFUB"))
        run = [this] { mnuLFUBAction(); };
    else if (same(name, "mnuMS") || same(name, "MIDIMidiSetup"))
        run = route(502);
    else if (same(name, "mnuPaste"))
        run = [this] { PasteToBank(); };
    else if (same(name, "mnuLPaste"))
        run = [this] { mnuLPasteAction(); };
    else if (same(name, "mnuLibSave"))
        run = [] { Files_Module::F_SAVE(Shelf::LibraryFile, QString(), 0, QByteArray()); };
    else if (same(name, "mnuLibLoad"))
        run = [] { Files_Module::F_LOAD(Shelf::IntoLibraryFile, QString(), 0, 0); };
    else if (same(name, "mnuNEWL"))
        run = [] { Shelf::Libra_NewLibrary(); };
    else if (same(name, "mnuRC"))
        run = [this] { Commands::run(Shelf::ReceiveCode, shownBank_); };
    else if (same(name, "mnuTR"))
        run = [this] { Commands::run(Shelf::TransmitCode, shownBank_); };
    else if (same(name, "mnuLCopy"))
        run = [this] { mnuLCopyAction(); };
    else if (same(name, "mnuLDel"))
        run = [this] { mnuLDelAction(); };
    else if (same(name, "mnuLCut"))
        run = [this] {
            // The copy has to come first: the delete takes out the selected entries, and nothing
            // chosen would be left to copy.
            mnuLCopyAction();
            mnuLDelAction();
        };
    else if (same(name, "mnuRenCat"))
        run = [this] { CatN_DblClick(Shelf::category()); };
    else if (same(name, "mnuCopy"))
        run = [this] { CopyFromBank(); };
    else if (same(name, "mnuLRen"))
        run = [this] { RenameL(); };
    else if (same(name, "mnuIni"))
        run = [this] { InitializeChosenSlot(); };
    else if (same(name, "mnuRen"))
        run = [this] { RenameB(); };
    else if (same(name, "mnuAFT"))
        run = [this] { CopyFromTopToLib(); };
    else if (same(name, "BankNewBank"))
        run = [this] { BankNewBankAction(); };
    else if (same(name, "OptionsGenetics"))
        run = route(503);
    else if (same(name, "OptionsPiano"))
        run = route(504);
    else if (same(name, "MIDIGlobalSettings"))
        run = route(507);
    else if (same(name, "FilePhantom" + Shelf::word() + "Banks"))
        run = route(508);
    else if (same(name, "EditClearCategory"))
        run = [this] {
            // With no rows shown there is nothing to clear, so the library is not called.
            if (LbGrid->rowCount() > 0)
                Shelf::Libra_ClearCat(Shelf::category());
        };
    else if (same(name, "LoadFactoryPresetsRodev"))
        run = [this] { LoadFactoryPresetsAction(); };
    else if (same(name, "FileLoadAllRodevData"))
        run = route(300);
    else if (same(name, "FileSaveAllRodevData"))
        run = route(200);
    else if (same(name, "Edit" + Shelf::word() + "FromLib"))
        run = [this] {
            // Without a chosen row there is no library index to look up.
            if (LbGrid->listIndex() < 0 || LbGrid->rowCount() == 0)
                return;
            // The row is turned into the library's own index before the lookup; a null entry sends
            // nothing.
            if (const Ref<Shelf> sound = Shelf::entry(Shelf::category(), LbGrid->hiddenIndex(LbGrid->listIndex())))
                Shelf::Send_Edit(*sound, true);
        };
    else if (same(name, "Edit" + Shelf::word() + "FromBank"))
        run = [this] {
            // CatN_DblClick sets NoGo when it opens the category name field, and
            // closeCategoryField clears it. While it is set this item does nothing. The sound
            // edited is the shelf's current one, not the row chosen in the list.
            if (!NoGo)
                Shelf::ListMenu(ModPop::ListAction::EditCurrent, Shelf::currentBank(), Shelf::currentSlot());
        };
    else if (same(name, "FileAbout"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("AppleAbout")); };
    else if (same(name, "HelpRodevHelp"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("HelpDovorovMacHelp")); }; // titled "Rodev Help"
    else if (same(name, "HelpOnLine"))
        run = [] { Menus::runApplicationHandler(QStringLiteral("HelpHelpOnLine")); };
    else if (same(name, "FileClose")) {
        // This branch returns by itself and does not reach the shared step below; a mere question
        // leaves the window open.
        if (!asking) {
            close();
            handled = true;
        }
        return true;
    } else if (same(name, "CloseMenu")) {
        run = [this] { close(); };
    }
    // An unknown name leaves handled false, so the caller can tell that nothing was done here.
    if (!run)
        return false;
    if (!asking) {
        run();
        // Handled here: the application's handler of the same name does not
        // run it a second time.
        handled = true;
    }
    return true;
}

// Copies the shown bank into the library. OK (1) puts each sound into the category it carries, NO
// (2) puts them all into the category shown, and any other answer ends here.
template <typename Shelf>
void BankManager<Shelf>::mnuLFUBAction()
{
    // The box leaves its answer in OKSelect, which is read straight afterwards.
    ZZZZZ::MOKBox(Shelf::SortQuestion);
    const int answer = Declaration_Module::OKSelect;
    if (answer != 1 && answer != 2)
        return;
    const bool sorted = answer == 1;
    // The list stays hidden while sounds are added. The loop below ends with break, not return, so
    // that the list is shown again in every case.
    LbGrid->setVisible(false);
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot) {
        const Ref<Shelf> sound = Shelf::bankRecord(shownBank_, slot);
        if (!sound)
            continue;
        const int cat = sorted ? Libraries::fileCategory(sound->Cat()) : Shelf::category();
        // A refusal alone does not end the loop: with room left in the category the sound is
        // passed over, and only a full category brings the message and the stop.
        if (!Shelf::AddPresetToLibLg(*sound, cat) && Shelf::roomIn(cat) == 0) {
            message(this, QStringLiteral("The category is full: no more %1 can be added to it.").arg(Shelf::word().toLower() + QLatin1Char('s')));
            break;
        }
    }
    // Counts and list are redisplayed once, after the loop, also when it stopped early.
    Shelf::Libra_DispNumsInCat();
    Shelf::Libra_DisplayCat(Shelf::category());
    LbGrid->setVisible(true);
}

template <typename Shelf>
void BankManager<Shelf>::BankNewBankAction()
{
    // Bank_Warning reads the answer this box leaves in OKSelect, so no other question may come
    // between the two.
    ZZZZZ::MOKBox(NewBankQuestion);
    if (!Bank_Warning())
        return;
    // Reached after a successful save or after NO; a cancelled question or a failed save leaves
    // the bank as it was.
    Shelf::initialBank(shownBank_, true);
    Bank_DisplayAll();
}

template <typename Shelf>
void BankManager<Shelf>::LoadFactoryPresetsAction()
{
    // The lists are redrawn afterwards because the shown rows still hold the earlier names and
    // categories.
    TMAIN::loadFactoryPresets();
    Bank_DisplayAll();
}

// The members above, for both kinds of sound.
template void BankManager<ProgramShelf>::buildMenuBar();
template void BankManager<ProgramShelf>::chooseItem(const QString &name);
template bool BankManager<ProgramShelf>::runHandler(const QString &request, bool &handled);
template void BankManager<ProgramShelf>::mnuLFUBAction();
template void BankManager<ProgramShelf>::BankNewBankAction();
template void BankManager<ProgramShelf>::LoadFactoryPresetsAction();
// The template bodies stand in this source file, so other files can link only to what is
// instantiated here. A new member needs a line for each shelf.
template void BankManager<ComboShelf>::buildMenuBar();
template void BankManager<ComboShelf>::chooseItem(const QString &name);
template bool BankManager<ComboShelf>::runHandler(const QString &request, bool &handled);
template void BankManager<ComboShelf>::mnuLFUBAction();
template void BankManager<ComboShelf>::BankNewBankAction();
template void BankManager<ComboShelf>::LoadFactoryPresetsAction();
