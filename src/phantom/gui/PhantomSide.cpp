/*
 * Ties the one bank window to either of two stores, programs or combos. Kind gathers what depends
 * on the record type, and TypedSide answers the window's calls by passing them to the store of its
 * type. Changes come back the other way: the store's view calls reach a Follower, whose
 * PhantomWindowFollowers writes the window's rows. On that way back the flags showingRow_ and
 * selecting_ are raised, so that the window does not take these writes for the user's own input.
 * The sides keep no state; bank, slot and records are read from the store at each call.
 */
#include "PhantomSide.h"

#include "phantom/PhantomBanks.h"

#include "controls/ManagerGrid.h"
#include "core/RecordNames.h"
#include "core/ShowingGuard.h"
#include "core/SoundPlaces.h"
#include "core/SoundSenders.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"

#include <QDir>

using PhantomSides::Banks;
using PhantomSides::Slots;

namespace {

// The menu bars: File, Edit, MIDI.
const std::vector<Menus::ItemSpec> &programBar()
{
    // Each row gives the parent item, the item's own name, its caption and its shortcut; an empty
    // parent makes a top menu. The window's chooseItem goes by the own names, not the captions.
    // For the load and dump items it reads the last character as the bank, so
    // "LoadFromProgramBank2" means bank 2, and a renamed item loses its command.
    static const std::vector<Menus::ItemSpec> table = {
        {"", "FileMenu", "&File", nullptr},
        {"FileMenu", "FileLoadBankData", "Load Vazid Bank Data", "Cmd+L"},
        {"FileMenu", "FileSaveAs", "Save As", "Cmd+S"},
        {"FileMenu", "FileLoadFrom", "Load From", nullptr},
        {"FileLoadFrom", "LoadFromProgramBank0", "Program Bank A", nullptr},
        {"FileLoadFrom", "LoadFromProgramBank1", "Program Bank B", nullptr},
        {"FileLoadFrom", "LoadFromProgramBank2", "Program Bank C", nullptr},
        {"FileLoadFrom", "UntitledMenu1", "-", nullptr},
        {"FileLoadFrom", "LoadFromGeneticsTopOffSpring", "Genetics Top OffSpring", "Cmd+G"},
        {"FileMenu", "UntitledMenu0", "-", nullptr},
        {"FileMenu", "FileClose", "Close", "Cmd+W"},
        {"", "EditMenu", "&Edit", nullptr},
        {"EditMenu", "EditCopyX", "Copy Program", "Cmd+C"},
        {"EditMenu", "EditPaste", "Paste Program", "Cmd+V"},
        {"EditMenu", "EditRename", "Rename", "Cmd+N"},
        {"EditMenu", "UntitledSeparator", "-", nullptr},
        {"EditMenu", "EditInsterInitialProgram", "Insert Initial Program", "Cmd+I"},
        {"EditMenu", "EditClearBank", "Remove Bank", "Cmd+Shift+Option+I"},
        {"", "MIDIMenu", "MIDI", nullptr},
        {"MIDIMenu", "MIDIDumpBanktoBank0", "Dump Bank to Bank A ", nullptr},
        {"MIDIMenu", "MIDIDumpBanktoBank1", "Dump Bank to Bank B", nullptr},
        {"MIDIMenu", "MIDIDumpBanktoBank2", "Dump Bank to Bank C", nullptr},
    };
    return table;
}

// The combo window shares chooseItem with the program window, so an item with the same effect must
// carry the same name in both tables, even where that name says "Program". The one combo bank is
// named with "A" in place of a digit, which chooseItem takes as bank 0.
const std::vector<Menus::ItemSpec> &comboBar()
{
    static const std::vector<Menus::ItemSpec> table = {
        {"", "FileMenu", "&File", nullptr},
        {"FileMenu", "FileLoadBankData", "Load Combo Bank", "Cmd+L"},
        {"FileMenu", "FileSaveAs", "Save As", "Cmd+S"},
        {"FileMenu", "FileLoadFrom", "Load From", nullptr},
        {"FileLoadFrom", "LoadFromProgramBankA", "Combo Bank", nullptr},
        {"FileMenu", "UntitledMenu0", "-", nullptr},
        {"FileMenu", "FileClose", "Close", "Cmd+W"},
        {"", "EditMenu", "&Edit", nullptr},
        {"EditMenu", "EditCopyX", "Copy Combo", "Cmd+C"},
        {"EditMenu", "EditPaste", "Paste Combo", "Cmd+V"},
        {"EditMenu", "EditRename", "Rename", "Cmd+N"},
        {"EditMenu", "UntitledSeparator", "-", nullptr},
        {"EditMenu", "EditInsterInitialProgram", "Insert Initial Combo", "Cmd+I"},
        {"EditMenu", "EditClearBank", "Remove Bank", "Cmd+Shift+Option+I"},
        {"", "MIDIMenu", "MIDI", nullptr},
        {"MIDIMenu", "MIDIDumpBanktoBankA", "Dump Combo Bank", nullptr},
    };
    return table;
}

} // namespace

namespace {

// Declared without a body: a side for any other record type does not compile until it gets its own
// specialisation.
template <typename Record>
struct Kind;

template <>
struct Kind<Rodev_program>
{
    using View = PhantomProgramView;
    static PhantomStore<Rodev_program> &store() { return Phantom_Module_Prg::store(); }
    // Must equal the code under which registerSoundPlaces enters this store's slots, as the rename
    // dialog is given nothing else to tell the two stores apart.
    static const char *code() { return "PHP"; }
    static void send(Rodev_program &r) { ZZZZZ::Send_Edit_Program(r, Declaration_Module::LIVEEDIT); }
    static void rename(RenameDialogView &dialog, const ProgramRef &r, int bank, int slot)
    {
        dialog.Set_RenameP(r, bank, slot, QString::fromLatin1(code()));
    }
    // The list and its count are separate values and need not agree, so a reader has to stay
    // within both, as clipboardNames does.
    static const std::vector<ProgramRef> &clipboard() { return Declaration_Module::COPY_PRG; }
    static int clipboardCount() { return Declaration_Module::COPY_PROG_COUNT; }
};

template <>
struct Kind<Rodev_Combo>
{
    using View = PhantomComboView;
    static PhantomStore<Rodev_Combo> &store() { return Phantom_Module_Cmb::store(); }
    // Paired with the combo entry in registerSoundPlaces, in the same way as the program code.
    static const char *code() { return "PHC"; }
    static void send(Rodev_Combo &r) { ZZZZZ::Send_Edit_Combo(r, Declaration_Module::LIVEEDIT); }
    static void rename(RenameDialogView &dialog, const ComboRef &r, int bank, int slot)
    {
        dialog.Set_RenameC(r, bank, slot, QString::fromLatin1(code()));
    }
    static const std::vector<ComboRef> &clipboard() { return Declaration_Module::COPY_CMB; }
    static int clipboardCount() { return Declaration_Module::COPY_CMB_COUNT; }
};

} // namespace

// What a window shows of its store while it lives.
struct PhantomWindowFollowers
{
    // Not owned. The window holds the follower through its registrations_, so the follower goes
    // when the window does and this pointer stays valid for as long as it is used.
    PhantomBankWindow *window;

    void bankRow(int bank, const QString &file, const QString &path)
    {
        // A row the list does not have yet is passed over. Nothing is lost by that, since
        // Event_Open writes all bank rows once it has set the row count.
        if (bank < 0 || bank >= window->pathList->rowCount())
            return;
        window->showBankFile(bank, file, path);
        // The whole row, its number too, shows whether the bank is detached.
        window->pathList->viewport()->update();
    }
    void slotRow(int slot, const QString &name, const QString &category, bool valid)
    {
        if (slot < 0 || slot >= window->LPrGrid->rowCount())
            return;
        // Writing a cell raises itemChanged, and the window passes a changed name cell on to
        // renameInPlace. Without the flag, showing a name would count as the user typing it.
        window->showingRow_ = true;
        window->LPrGrid->setCell(slot, 1, name);
        window->LPrGrid->setCell(slot, 2, category);
        // An empty slot offers nothing to send.
        window->LPrGrid->setCell(slot, 3, valid ? QStringLiteral("->") : QString());
        // Setting the alignment is an item change too, so it stays ahead of lowering the flag.
        window->LPrGrid->item(slot, 3)->setTextAlignment(Qt::AlignCenter);
        window->showingRow_ = false;
    }
    void selectBank(int bank)
    {
        if (bank < 0 || bank >= window->pathList->rowCount())
            return;
        // Selecting a row raises itemSelectionChanged. With the flag up, pathList_Change returns
        // at once instead of asking the store to change to the bank it has just reported.
        window->selecting_ = true;
        window->pathList->selectRow(bank);
        window->selecting_ = false;
    }
};

namespace {

template <typename Record>
struct TypedSide final : PhantomBankWindow::Side
{
    using K = Kind<Record>;
    static PhantomStore<Record> &store() { return K::store(); }

    // Receives the store's view calls for one window. A bank row arrives as a number alone, and
    // its texts are fetched from the store at that moment; a slot row brings its texts along.
    struct Follower : K::View
    {
        PhantomWindowFollowers rows;
        void bankRowChanged(int bank) override
        {
            rows.bankRow(bank, fileText(bank), QDir::toNativeSeparators(store().bankPath(bank)));
        }
        void slotRowChanged(int slot, const QString &name, const QString &category, bool sendMark) override
        {
            rows.slotRow(slot, name, category, sendMark);
        }
        void selectBankRow(int bank) override { rows.selectBank(bank); }
    };
    // The order of the two members matters: the registration is declared last and therefore
    // destroyed first, while the follower it points at still exists.
    struct Following
    {
        Follower follower;
        Views::Registration<typename K::View> registration;
    };

    bool programs() const override { return std::is_same_v<Record, Rodev_program>; }
    QString title() const override
    {
        return programs() ? QStringLiteral("Phantom Program Banks") : QStringLiteral("Phantom Combo Banks");
    }
    QString soundWord() const override { return programs() ? QStringLiteral("Program") : QStringLiteral("Combo"); }
    const std::vector<Menus::ItemSpec> &bar() const override { return programs() ? programBar() : comboBar(); }
    std::unique_ptr<void, void (*)(void *)> follow(PhantomBankWindow *window) override
    {
        // The window keeps this as a void pointer, because the type depends on the record type and
        // is unknown outside this template. The deleter casts back to the exact type; without that
        // cast the destructors of the follower and the registration would not run.
        auto *following = new Following;
        // Set before the registration, so that no view call can find the follower without a
        // window.
        following->follower.rows.window = window;
        following->registration.reset(&following->follower);
        return {following, [](void *p) { delete static_cast<Following *>(p); }};
    }

    bool windowOpened() override { return store().windowOpened(); }
    void readList() override { store().readList(); }
    void writeList() override { store().writeList(); }
    bool ChangePhanBank(int bank) override { return store().ChangePhanBank(bank); }
    int shownBank() const override { return store().shownBank(); }
    int selectedSlot() const override { return store().selectedSlot(); }
    void selectSlot(int slot) override { store().selectSlot(slot); }
    // A slot number from the window means a slot of the shown bank, here and in the other methods
    // that take a slot alone.
    bool valid(int slot) override { return store().valid(shownBank(), slot); }
    QString name(int slot) override
    {
        // The validity test comes first, so the record of an empty slot is never dereferenced;
        // such a slot has an empty name.
        return valid(slot) ? RecordNames::shown(store().record(shownBank(), slot)->Name()) : QString();
    }
    static QString fileText(int bank)
    {
        // The name is trimmed where a mark follows, so that "Mine  " becomes "Mine (missing)"
        // without a gap. A usable file leaves the switch and its name is returned as the store
        // gives it.
        switch (store().fileState(bank)) {
        case BankFileState::Missing: return store().bankFileName(bank).trimmed() + QStringLiteral(" (missing)");
        case BankFileState::Unreadable: return store().bankFileName(bank).trimmed() + QStringLiteral(" (unreadable)");
        case BankFileState::Usable: break;
        }
        return store().bankFileName(bank);
    }
    QString bankFileText(int bank) const override { return fileText(bank); }
    QString bankPath(int bank) const override { return store().bankPath(bank); }
    bool detached(int bank) const override { return store().fileState(bank) != BankFileState::Usable; }

    void copyRows(const QList<int> &rows) override { store().copyRows(rows); }
    void paste() override { store().paste(); }
    void initializeSlot() override { store().initializeSlot(); }
    void addCurrent() override { store().addCurrent(); }
    void setCategory(int slot, int category) override { store().setCategory(slot, category); }
    void renameInPlace(int slot, const QString &typed) override { store().renameInPlace(slot, typed); }
    void rename() override
    {
        // Bank and slot are read once, so that the dialog and the mark below mean the same bank
        // even if the shown one changes in between.
        const int bank = shownBank();
        const int slot = selectedSlot();
        if (!valid(slot))
            return;
        const auto record = store().record(bank, slot);
        Views::notify<RenameDialogView>([&](RenameDialogView &dialog) { K::rename(dialog, record, bank, slot); });
        // Marked whatever the answer: the dialog may still be open.
        store().markChanged(bank);
    }
    void markChanged() override { store().markChanged(shownBank()); }
    void insertInitial() override { store().InstertInitialPrograms(); }
    void clearBank() override { store().removeShownBank(); }
    void dump(int target) override
    {
        store().DumpPhantomBank(target, shownBank());
        Access_Module::openWindow(Access_Module::Window::M_TRN);
    }
    void loadFromBank(int source) override { store().LoadFromBankToPhantom(source); }
    void saveAs() override { store().saveAs(); }
    void loadFile() override { store().loadFile(); }
    void fillFromOffspring() override
    {
        // The combo side does nothing here, and its menu has no such item. The body is compiled
        // for programs alone, because the list holds program records.
        if constexpr (std::is_same_v<Record, Rodev_program>) {
            QList<ProgramRef> kids;
            const auto &top = Declaration_Module::TopPKids;
            // With Win_GENE at 0 the list stays empty, and the store is still called with it.
            if (Declaration_Module::Win_GENE != 0) {
                // Bounded by the count and by the vector's size: a count of 10 with 8 entries
                // reads 8.
                for (int i = 0; i < Declaration_Module::TopPKidsCount && i < int(top.size()); ++i)
                    kids.append(top[size_t(i)]);
            }
            store().fillFromOffspring(kids);
        }
    }
    void send(int slot) override
    {
        if (!valid(slot))
            return;
        // Lives to the end of the method and so covers the whole send.
        const Declarations::ShowingGuard showing;
        K::send(*store().record(shownBank(), slot));
    }
    QStringList clipboardNames() const override
    {
        QStringList names;
        const auto &clip = K::clipboard();
        // An empty entry adds an empty name and is not skipped, so names keep their clipboard
        // positions: three entries with the middle one null give three names, the second empty.
        for (int k = 0; k < K::clipboardCount() && k < int(clip.size()); ++k)
            names << (clip[size_t(k)] ? RecordNames::shown(clip[size_t(k)]->Name()) : QString());
        return names;
    }
};

// The sound places "PHP" and "PHC": the slots of the phantom banks, which the
// rename dialog writes and the list menus copy from.
template <typename Record>
struct PhantomPlace : SoundPlaceOwner
{
    std::shared_ptr<Record> slot(int bank, int index)
    {
        // Callers name a place by plain numbers, so the range is checked here: banks 0 to 99 and
        // slots 0 to 127 reach the store, anything else gives null.
        if (bank < 0 || bank >= Banks || index < 0 || index >= Slots)
            return nullptr;
        return Kind<Record>::store().record(bank, index);
    }
    // Both places answer for both kinds of sound, and the one of the wrong kind returns null. The
    // test is made at compile time because a combo record does not convert to a program reference.
    ProgramRef program(int bank, int index) override
    {
        if constexpr (std::is_same_v<Record, Rodev_program>)
            return slot(bank, index);
        return nullptr;
    }
    ComboRef combo(int bank, int index) override
    {
        if constexpr (std::is_same_v<Record, Rodev_Combo>)
            return slot(bank, index);
        return nullptr;
    }
    // The new name is not passed on; the store is told the place alone.
    void renamed(int bank, int index, const QString &) override { Kind<Record>::store().PhanList(bank, index); }
};

} // namespace

std::unique_ptr<PhantomBankWindow::Side> PhantomSides::programs()
{
    return std::make_unique<TypedSide<Rodev_program>>();
}

std::unique_ptr<PhantomBankWindow::Side> PhantomSides::combos()
{
    return std::make_unique<TypedSide<Rodev_Combo>>();
}

void PhantomSides::registerSoundPlaces()
{
    // The places and registrations are function statics: they last until the program ends, and a
    // second call registers nothing again. The places come first, so they are destroyed after the
    // registrations that point at them.
    static PhantomPlace<Rodev_program> programPlace;
    static PhantomPlace<Rodev_Combo> comboPlace;
    static SoundPlaces::Registration programRegistration(QStringLiteral("PHP"), &programPlace);
    static SoundPlaces::Registration comboRegistration(QStringLiteral("PHC"), &comboPlace);
}
