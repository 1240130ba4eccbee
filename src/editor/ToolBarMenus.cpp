/*
 * Builds the toolbar's popup menus from the current editing state and carries out the chosen item.
 * MBar_Click makes the list with MBarMenu, pops it up and hands the chosen item's tag to
 * MBarAction, which has a branch for the tag or looks up a router command with commandOf. The tag
 * is the one link between an item and its action, so a new item needs its tag in one of those two
 * places. Layer_ID decides between program and combo items, and COPY_Layer serves as the clipboard
 * for program layers and combo voices alike.
 */
#include "ToolBarMenus.h"

#include "core/Clipboards.h"
#include "core/RecordNames.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "dialogs/PrefWin.h"
#include "files/ListActions.h"
#include "platform/SingleWindow.h"

#include <QHash>

namespace ToolBarMenus {

namespace {

using PopupMenus::Item;
using namespace Declaration_Module;

bool programSide()
{
    // The upper bound is decimal 200, while comboSide starts at 0x200, which is 512. Values from
    // 201 to 511 belong to neither side, and the menus then leave out the items of both.
    return Program_Module::Layer_ID >= 0 && Program_Module::Layer_ID <= 200;
}

bool comboSide()
{
    return Program_Module::Layer_ID >= 0x200 && Program_Module::Layer_ID <= 0x500;
}

ProgramRef editedProgram()
{
    const int part = Program_Module::CUR_CHANNEL;
    // A part outside the table gives null, so callers must test the result before using it.
    return part >= 0 && part < static_cast<int>(T4_PRGE.size()) ? T4_PRGE[static_cast<size_t>(part)] : nullptr;
}

// The router command each tag runs.
int commandOf(const QString &tag)
{
    // The table is built on the first call. Program and combo tags may share a command: CP and CC
    // both give 1100.
    static const QHash<QString, int> commands = {
        {QStringLiteral("CP"), 1100},  {QStringLiteral("CC"), 1100},  {QStringLiteral("PP"), 1200},
        {QStringLiteral("PC"), 1200},  {QStringLiteral("RP"), 1400},  {QStringLiteral("RC"), 1400},
        {QStringLiteral("IP"), 1300},  {QStringLiteral("IC"), 1300},  {QStringLiteral("AS"), 800},
        {QStringLiteral("VS"), 506},   {QStringLiteral("MI"), 502},   {QStringLiteral("GL"), 507},
        {QStringLiteral("PB"), 508},   {QStringLiteral("ML"), 501},   {QStringLiteral("RCP"), 404},
        {QStringLiteral("SNP"), 601},  {QStringLiteral("RCC"), 402},  {QStringLiteral("SNC"), 602},
    };
    // 0 stands for a tag without a router command; available and MBarAction both rely on no real
    // code being 0.
    return commands.value(tag, 0);
}

bool pageCommandsThere()
{
    return Views::registered<EditorPageCommands>() != nullptr;
}

// Whether the item's target is there: its router command's handler, the
// editor window's page toggles or the Import window.
bool available(const QString &tag)
{
    // A tag in the command table is judged by its handler alone and never reaches the tests below.
    if (const int code = commandOf(tag))
        return Access_Module::hasHandler(code);
    if (tag == QLatin1String("SQ") || tag == QLatin1String("VC") || tag == QLatin1String("HV"))
        return pageCommandsThere();
    if (tag == QLatin1String("IML") || tag == QLatin1String("IMV"))
        return Views::registered<LayerImportView>() != nullptr;
    if (tag == QLatin1String("LY"))
        return Access_Module::hasHandler(900);
    // Tags that reach this point, such as LP, PF or CL, are handled directly in MBarAction and
    // count as available.
    return true;
}

Item item(const char *caption, const char *tag)
{
    const QString t = QLatin1String(tag);
    return {QLatin1String(caption), t, available(t)};
}

Item separator()
{
    // The empty tag makes MBarAction return without doing anything.
    return {QStringLiteral("-"), QString()};
}

// A paste item, or a blank item in its place while its clipboard is empty.
Item pasteItem(bool filled, const QString &caption, const char *tag)
{
    // The blank item keeps the later items in their places, and its empty tag makes it do nothing
    // if chosen.
    if (!filled)
        return {QString(), QString()};
    const QString t = QLatin1String(tag);
    return {caption, t, available(t)};
}

QList<Item> fileMenu()
{
    QList<Item> items;
    if (programSide())
        items << item("Load Single Program", "LP") << item("Save Single Program", "SP");
    else if (comboSide())
        items << item("Load Single Combo", "LC") << item("Save Single Combo", "SC");
    items << separator() << item("Rodev Bank Manager/Librarian", "ML") << item("Phantom Banks", "PB") << separator()
          << item("Preferences", "PF");
    return items;
}

QList<Item> editMenu()
{
    // One clipboard serves both sides, so a layer copied from a program also fills the Paste Voice
    // item of a combo.
    const bool layerCopied = !COPY_Layer.isEmpty();
    if (programSide()) {
        // The pointer may be null. The caption is put together before pasteItem can discard it, so
        // the name has to be guarded there as well.
        const ProgramRef copied = ModPop::clipboardProgram();
        return {item("Copy Layer", "CL"),
                pasteItem(layerCopied, QStringLiteral("Paste Layer"), "PL"),
                item("Import Layer", "IML"),
                separator(),
                item("Copy Program: ", "CP"),
                pasteItem(copied != nullptr,
                          QStringLiteral("Paste Program: ") + (copied ? RecordNames::shown(copied->Name()) : QString()),
                          "PP"),
                item("Rename Program", "RP"),
                separator(),
                item("Initialize Program", "IP")};
    }
    if (comboSide()) {
        const ComboRef copied = ModPop::clipboardCombo();
        return {item("Copy  Combo ", "CC"),
                item("Copy Voice", "CV"),
                pasteItem(layerCopied, QStringLiteral("Paste Voice"), "PV"),
                item("Import Voice", "IMV"),
                separator(),
                pasteItem(copied != nullptr,
                          QStringLiteral("Paste  Combo: ") + (copied ? RecordNames::shown(copied->Name()) : QString()),
                          "PC"),
                item("Rename Combo", "RC"),
                separator(),
                item("Initialize  Combo", "IC")};
    }
    return {};
}

QList<Item> viewMenu()
{
    QList<Item> items;
    // SQ and VC lead to the same page toggle, so only the one that fits the page now shown is
    // offered.
    if (Declarations::Panel_Mode == 0)
        items << item("Sequencer   -> Home Key", "SQ") << item("Toggle Layer View   -> End Key", "HV");
    else
        items << item("Voice  -> Home Key", "VC");
    const int layer = Program_Module::Layer_ID;
    // Both captions carry the tag LY; nextLayer decides between layers and voices when the item
    // runs.
    items << (layer == 0 || layer == 200 ? item("Toggle Layers  -> Page Up-Dn Key", "LY")
                                         : item("Toggle Voices  -> Page Up-Dn Key", "LY"));
    return items;
}

QList<Item> midiMenu()
{
    QList<Item> items{item("MIDI Setup", "MI"), separator()};
    if (programSide())
        items << item("Receive Current Program", "RCP") << item("Send Current Program", "SNP");
    else if (comboSide())
        items << item("Receive Current Combo", "RCC") << item("SendCurrent Combo", "SNC");
    items << separator() << item("Global Settings", "GL");
    return items;
}

// The Page Up key's layer step outside the compact view: layer A and B
// swap; voices step forward 1, 2, 3, 4, 1.
void nextLayer()
{
    // For a program, layer 0 asks for 1 and layer 200 asks for 0. For a combo the voice index is
    // raised by one and wrapped: 0x200 gives 1, and 0x500 gives (3 + 1) % 4 = 0, the first voice
    // again.
    const int layer = Program_Module::Layer_ID;
    if (layer == 0 || layer == 200)
        Commands::run(900, layer == 0 ? 1 : 0);
    else if (comboSide())
        Commands::run(901, ((layer - 0x200) / 0x100 + 1) % 4);
}

void pasteLayer()
{
    // The clipboard is tested again here because MBarAction can be called with a tag directly,
    // without the menu that blanks the item.
    const ProgramRef program = editedProgram();
    if (!program || COPY_Layer.isEmpty())
        return;
    // The record is changed first, so that the send that follows carries the pasted layer.
    program->SetLayer(Program_Module::Layer_ID, COPY_Layer);
    ZZZZZ::Send_Edit_Program(*program, true);
}

void pasteVoice()
{
    // Works like pasteLayer, but on the single combo edit record, which may be null.
    if (!T4_CMBE || COPY_Layer.isEmpty())
        return;
    T4_CMBE->SetVoice(Program_Module::Layer_ID, COPY_Layer);
    ZZZZZ::Send_Edit_Combo(*T4_CMBE, true);
}

// The held bytes are the present content of the edited layer or voice, read by the caller; its
// number goes to the import window with them.
void showImport(const QByteArray &held)
{
    const int layer = Program_Module::Layer_ID;
    Views::notify<LayerImportView>([&](LayerImportView &import) { import.ShowME(layer, held); });
}

} // namespace

QList<PopupMenus::Item> MBarMenu(int index)
{
    // Genetics and Morpher have no list and fall to the default; MBar_Click deals with them before
    // it asks for one.
    switch (index) {
    case File:
        return fileMenu();
    case Edit:
        return editMenu();
    case Snap:
        return {item("Add Snapshot", "AS"), item("View Snapshots", "VS")};
    case View:
        return viewMenu();
    case MIDI:
        return midiMenu();
    default:
        return {};
    }
}

bool MBarAvailable(int index)
{
    // These two buttons run a command directly, so they depend on its handler. The others open a
    // menu and need only a valid index.
    if (index == Genetics)
        return Access_Module::hasHandler(503);
    if (index == Morpher)
        return Access_Module::hasHandler(505);
    return index >= 0 && index <= MIDI;
}

void MBarAction(const QString &tag)
{
    // Separators and blank paste items carry an empty tag, so choosing one ends here.
    if (tag.isEmpty())
        return;
    using namespace ModPop::ListAction;
    if (tag == QLatin1String("LP")) {
        ModPop::ProgramListMenu(Load, 0, 0);
    } else if (tag == QLatin1String("SP")) {
        ModPop::ProgramListMenu(SaveEditBuffer, 0, 0);
    } else if (tag == QLatin1String("LC")) {
        ModPop::ComboListMenu(Load, 0, 0);
    } else if (tag == QLatin1String("SC")) {
        ModPop::ComboListMenu(SaveEditBuffer, 0, 0);
    } else if (tag == QLatin1String("PF")) {
        showInFront(*PrefWin::accessor());
    } else if (tag == QLatin1String("CL")) {
        // Layer_ID is read when the item runs, so the copy is of the layer being edited at that
        // moment.
        if (const ProgramRef program = editedProgram())
            COPY_Layer = program->GetLayer(Program_Module::Layer_ID);
    } else if (tag == QLatin1String("PL")) {
        pasteLayer();
    } else if (tag == QLatin1String("CV")) {
        if (T4_CMBE)
            COPY_Layer = T4_CMBE->GetVoice(Program_Module::Layer_ID);
    } else if (tag == QLatin1String("PV")) {
        pasteVoice();
    } else if (tag == QLatin1String("IMV")) {
        if (T4_CMBE)
            showImport(T4_CMBE->GetVoice(Program_Module::Layer_ID));
    } else if (tag == QLatin1String("IML")) {
        if (const ProgramRef program = editedProgram())
            showImport(program->GetLayer(Program_Module::Layer_ID));
    } else if (tag == QLatin1String("VC") || tag == QLatin1String("SQ")) {
        // One toggle serves both tags; the direction follows from the page shown, not from the
        // tag.
        Views::notify<EditorPageCommands>([](EditorPageCommands &editor) { editor.SwitchPanels(); });
    } else if (tag == QLatin1String("HV")) {
        Views::notify<EditorPageCommands>([](EditorPageCommands &editor) { editor.TBarArr_Click(); });
    } else if (tag == QLatin1String("LY")) {
        nextLayer();
    } else if (const int code = commandOf(tag)) {
        // Takes the tags without a branch of their own: CP runs 1100, for example, while an
        // unknown tag gives 0 and runs nothing.
        Commands::run(code, 0);
    }
}

void MBar_Click(int index, QPoint at)
{
    // These two are handled before the menu is built, since their empty list would otherwise end
    // the call without running anything.
    if (index == Genetics) {
        Commands::run(503, 0);
        return;
    }
    if (index == Morpher) {
        Commands::run(505, 0);
        return;
    }
    // The list is made afresh for each click, so captions, paste items and availability match the
    // present state. It is kept until after the popup because the chosen index refers to it.
    const QList<PopupMenus::Item> items = MBarMenu(index);
    if (items.isEmpty())
        return;
    const int chosen = PopupMenus::pop(items, at);
    // A negative result means that no item was chosen.
    if (chosen >= 0)
        MBarAction(items.at(chosen).tag);
}

} // namespace ToolBarMenus
