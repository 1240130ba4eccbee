/*
 * Keeps a table from menu item name to an action and an optional availability test, and looks
 * items up in it without regard to case. The table is built at the first lookup and is not changed
 * afterwards, but its closures read the mode, the selected sound and the registered windows at the
 * moment they are called. Many entries send a numeric code to the router Access; the others call a
 * dialog, a list action or the editor directly. A pick goes through run(), which applies the same
 * availability test that available() reports.
 */
#include "MenuBars.h"

#include "About.h"
#include "Access_Module.h"
#include "App.h"

#include "banks/TMAIN.h"
#include "core/BankLists.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/PrefWin.h"
#include "editor/EditX.h"
#include "files/DataContainer.h"
#include "files/ListActions.h"
#include "files/ReplaceMarked.h"
#include "files/gui/PatchView.h"

#include "transfer/ADOSUP.h"

#include <QHash>

namespace AppMenuHandlers {

namespace {

using Access_Module::Access;

struct Handler
{
    std::function<bool()> run;
    std::function<bool()> available; // empty: always there
};

bool editorThere()
{
    return EditX::current() != nullptr;
}

// The single rule for an item that runs a router command: it is there when
// the command's window or operation is registered.
std::function<bool()> routed(int code)
{
    // Asked anew at each call, so a window or operation registered after the table was built makes
    // its item available without a rebuild.
    return [code] { return Access_Module::hasHandler(code); };
}

// The result is fixed when the entry is made and says nothing of how the command went: router(508,
// 0, false) calls Access(508, 0) and then returns false in every case.
std::function<bool()> router(int code, int arg, bool result)
{
    return [code, arg, result] {
        Access(code, arg);
        return result;
    };
}

// An item that the editor's bars of both modes carry under one name but
// that acts on the sound of the mode: the combo code in combo mode, the
// program code in program and multi mode.
std::function<bool()> byMode(int programCode, int comboCode, bool result)
{
    return [programCode, comboCode, result] {
        // The mode is read when the item is picked, not when the table is made. With byMode(404,
        // 402, true), combo mode sends 402 and the other modes send 404.
        Access(Program_Module::Rodev_Mode == Program_Module::ModeCombo ? comboCode : programCode, 0);
        return result;
    };
}

// Restores the factory banks in memory after asking (TMAIN::loadFactoryPresets).
bool loadFactoryPresets()
{
    TMAIN::loadFactoryPresets();
    return true;
}

// Initialises a program bank (0-3) or the combo bank (-1) in memory after
// asking, as restoring the factory presets does; No keeps the bank.
void initializeBank(int programBank)
{
    ZZZZZ::MqBOXReplacing(ReplaceMarked::initializeQuestion(programBank));
    // The answer comes back through the shared OKSelect, so it is read straight after the
    // question, before anything else can ask. A value other than 1 leaves the bank as it is.
    if (Declaration_Module::OKSelect != 1)
        return;
    if (programBank < 0)
        Program_Module::initial_CMB_bank(0, true);
    else
        Program_Module::initial_PRG_bank(programBank, true);
}

QHash<QString, Handler> makeHandlers()
{
    QHash<QString, Handler> h;
    // Keys are stored in lower case because the lookups lower the name they are given. Adding a
    // name twice keeps the later entry. Without a test the item counts as available, even when its
    // router code has no registered handler.
    auto add = [&h](const char *name, std::function<bool()> run, std::function<bool()> available = {}) {
        h.insert(QString::fromLatin1(name).toLower(), Handler{std::move(run), std::move(available)});
    };
    const char *const letters = "ABCD";

    add("AppleAbout", [] {
        About::showModal();
        return false;
    });
    add("FilePreferences", [] {
        PrefWin::accessor();
        return true;
    });
    add("FileProgramBanks", [] {
        TMAIN::showWindow();
        return true;
    });
    // The code stands twice, once to be sent and once to be looked up. The two must agree, or the
    // item would follow the registration of another command.
    add("FileProgramPhantomBanks", router(501, 0, true), routed(501));
    add("FilePhantomBanks", router(508, 0, false), routed(508));
    add("meuMIDISet", router(502, 0, true));
    add("mueMainSet", router(507, 0, true));
    add("OptionsProgramGenetics", router(503, 0, true), routed(503));
    add("OptionsMorpher", router(505, 0, true), routed(505));
    add("OptionsVPiano", router(504, 0, true), routed(504));
    add("SnapShotViewSnapShots", router(506, 0, true), routed(506));
    add("SnapShotAddSnapshot", router(800, 0, false), routed(800));
    add("ProgramWriteProgram", byMode(701, 700, true));
    add("ComboWriteCombo", router(700, 0, true));
    add("HelpDovorovMacHelp", [] {
        About::openProductPage(QStringLiteral("Rodev Help"));
        return false;
    });
    add("HelpHelpOnLine", [] {
        About::openProductPage(QStringLiteral("Help On Line"));
        return true;
    });
    add("FileLoadAllRodevData", router(300, 0, true));
    add("FileSaveAllRodevData", router(200, 0, true));
    // Each pass adds five entries for one bank, inserted directly and so lowered here. Bank 1 has
    // the letter B: "loadprogrambanktoprogrambankb" runs Access(301, 1).
    for (int bank = 0; bank < 4; ++bank) {
        const QByteArray letter(1, letters[bank]);
        h.insert(("LoadProgramBankToProgramBank" + letter).toLower(), Handler{router(301, bank, true), {}});
        h.insert(("SaveProgramBankProgramBank" + letter).toLower(), Handler{router(205, bank, true), {}});
        h.insert(("ReceiveBankProgramBank" + letter).toLower(), Handler{router(403, bank, true), {}});
        h.insert(("TransmitBankProgramBank" + letter).toLower(), Handler{router(604, bank, true), {}});
        // The bank is captured by value; a reference to the loop variable would dangle by the time
        // the item is picked.
        h.insert(("InitializeProgramBank" + letter).toLower(), Handler{[bank] {
                                                                           initializeBank(bank);
                                                                           return bank == 3;
                                                                       },
                                                                       {}});
    }
    add("ComboLoadComboBank", router(301, 0, true));
    add("ComboSaveComboBank", router(205, 0, true));
    add("ProgramLoadSingleProgram", router(304, 0, true));
    add("ComboLoadSingleCombo", router(304, 0, true));
    add("ProgramSaveSingleProgram", router(204, 0, true));
    add("ComboSaveSingleCombo", router(204, 0, true));
    add("LoadFactoryPresetsRodev", loadFactoryPresets);
    add("ReceiveBankAllProgramBanks", router(400, 0, true));
    add("meuReceiveALL", router(400, 0, true));
    add("ComboReceive", router(401, 0, true));
    add("TransmitBankAllProgramBanks", router(600, 0, true));
    add("mueTransmitALL", router(600, 0, true));
    add("ComboTransmitComboBank", router(603, 0, true));
    add("MIDIReceiveCurrentProgram", byMode(404, 402, true));
    add("MIDITransmitCurrentProgram", byMode(601, 602, true));
    add("ComboInitializeComboBank", [] {
        initializeBank(-1);
        return true;
    });
    using Program_Module::Cur_CBn;
    using Program_Module::Cur_CPr;
    using Program_Module::Cur_SBn;
    using Program_Module::Cur_SPr;
    // Makes a handler with a fixed action and result. The bank and program are not captured: they
    // are read from the shared selection when the handler runs, so it acts on the sound selected
    // then.
    auto programList = [](int action, bool result) {
        return [action, result] {
            ModPop::ProgramListMenu(action, Cur_SBn, Cur_SPr);
            return result;
        };
    };
    auto comboList = [](int action, bool result) {
        return [action, result] {
            ModPop::ComboListMenu(action, Cur_CBn, Cur_CPr);
            return result;
        };
    };
    using namespace ModPop::ListAction;
    add("ProgramEditProgram", programList(EditCurrent, false));
    add("ComboEditCombo", comboList(EditCurrent, true));
    // The helper is captured by copy because this entry outlives makeHandlers(), where the helper
    // is a local.
    add("meuCopyP", [programList] {
        // The count is cleared before the list action runs, so a copy begins at zero and not at
        // what an earlier one left.
        Declaration_Module::COPY_PROG_COUNT = 0;
        return programList(Copy, false)();
    });
    add("meuCopyC", [comboList] {
        Declaration_Module::COPY_CMB_COUNT = 0;
        return comboList(Copy, true)();
    });
    add("meuPasteP", programList(Paste, false));
    add("meuPasteC", comboList(Paste, true));
    // Renaming needs the rename dialog, as the router's rename does.
    add("meuRenP", programList(Rename, false), routed(1400));
    add("meuRenC", comboList(Rename, true), routed(1400));
    add("EditCopyProgram", router(1100, 0, true));
    add("EditPasteProgram", router(1200, 0, true));
    add("EditInitialProgram", router(1300, 0, true));
    add("EditRenameProgram", router(1400, 0, true), routed(1400));
    // The result is the quit action's own, decided at each call, not a constant given here.
    add("FileQuit", [] { return App::_FileQuit_Action(); });
    // Both toggle the editor between its voice panels and its sequencer page.
    auto switchPanels = [] {
        // Without an editor nothing is toggled and the result is still true. Through run() that
        // case does not come up, since editorThere refuses the item first.
        if (EditX *editor = EditX::current())
            editor->SwitchPanels();
        return true;
    };
    add("EditControls", switchPanels, editorThere);
    add("EditSequencer", switchPanels, editorThere);
    // The Patch View: the File menu's item, and the bank managers' item name.
    auto patchView = [] {
        PatchView::showWindow();
        return true;
    };
    add("FilePatchView", patchView);
    add("mnuPatcgView", patchView);
    // The OS update is reached only through these two handler names.
    add("FileRodevOSUpdate", [] {
        ZAD_FileL_Module::OSUPDATER();
        return true;
    });
    add("HelpDovorov08OSUpdate", [] {
        ZAD_FileL_Module::OSUPDATER();
        return true;
    });
    return h;
}

const QHash<QString, Handler> &handlers()
{
    // A local static is built once, on the first call, and lives until the program ends, so
    // iterators into it stay valid while a handler runs.
    static const QHash<QString, Handler> table = makeHandlers();
    return table;
}

} // namespace

// A false result can mean an unknown name, an item that is not available, or a handler that ran
// and returned false, as "AppleAbout" does. It does not prove that nothing happened.
bool run(const QString &name)
{
    const auto it = handlers().constFind(name.toLower());
    if (it == handlers().constEnd())
        return false;
    // Tested again at the pick, so a caller that did not ask available() first is still refused.
    if (it->available && !it->available())
        return false;
    return it->run();
}

// Looks at the name alone: "FilePhantomBanks" is found even while code 508 has no handler.
bool has(const QString &name)
{
    return handlers().contains(name.toLower());
}

bool available(const QString &name)
{
    const auto it = handlers().constFind(name.toLower());
    // The order matters: the end iterator must not be dereferenced, and calling an empty
    // std::function throws, so both are ruled out before the test is called.
    return it != handlers().constEnd() && (!it->available || it->available());
}

// The names come back as stored, in lower case and in no particular order: "FileQuit" is listed as
// "filequit".
QStringList names()
{
    return handlers().keys();
}

void install()
{
    // Both functions are handed over together, so the test for an item and its action use the same
    // table. This call does not build the table; the first lookup does.
    Menus::setApplicationHandlers({run, available});
}

} // namespace AppMenuHandlers
