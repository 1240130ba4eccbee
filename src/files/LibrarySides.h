/*
 * Two sets of static members give the program library and the combo library the same names, so a
 * template that takes either as its Side parameter serves both. The accessors hand out references
 * to the shared stores, counts and current category, so a write through them changes the library
 * itself. The templates at the end build on this: append adds a checked copy and reports the
 * change to the file state, while holdsAny reads the counts.
 */
#pragma once

// What differs between the program library and the combo library, for the
// code that serves both (Libraries.cpp, LibraryFiles.cpp). Not for other users.

#include "Libraries.h"
#include "LibraryViews.h"
#include "ListFileState.h"
#include "SysexFiles.h"

#include "core/Stores.h"

#include <QByteArray>

namespace LibrarySides {

// Holds no state of its own. A member that a shared template uses must exist under the same name
// in Combos, or the combo instantiation does not compile.
struct Programs
{
    using Record = Rodev_program;
    using Ref = ProgramRef;
    using View = ProgramLibraryPaneView;

    static auto &store() { return PRG_Lib_Module::LIB_PRG; }
    static auto &sizes() { return PRG_Lib_Module::LIB_SIZE; }
    static int &current() { return PRG_Lib_Module::Cur_Cat; }
    static auto &drag() { return PRG_Lib_Module::drag_prg; }
    static int &dragCount() { return Program_Module::drag_prg_count; }
    static ListFileState &fileState() { return PRG_Lib_Module::fileState(); }
    // The sound being edited: the current part's edit buffer.
    static Ref editBuffer()
    {
        // The part is checked before it is cast to an index, since -1 would become a huge one. Out
        // of range gives null, so the result needs a test before use.
        const int part = Program_Module::CUR_CHANNEL;
        if (part < 0 || part >= static_cast<int>(Declaration_Module::T4_PRGE.size()))
            return nullptr;
        return Declaration_Module::T4_PRGE[static_cast<size_t>(part)];
    }

    static QByteArray ofBankDump(const QByteArray &message) { return ZAD_FileL_Module::programOfBankDump(message); }
    static QByteArray ofSingleFile(const QByteArray &data) { return ZAD_FileL_Module::programOfSingleFile(data); }
    static bool addItem(const Record &record, int cat) { return PRG_Lib_Module::Libra_AddItem(record, cat); }
    static void dispNumsInCat() { PRG_Lib_Module::Libra_DispNumsInCat(); }
    static void displayCat(int cat) { PRG_Lib_Module::Libra_DisplayCat(cat); }

    static constexpr const char *sounds = "programs";
    static constexpr const char *noSounds = "Rodev programs";
    static constexpr const char *openMarker = "Rodev  Libr >";
    static constexpr const char *closeMarker = "< Rodev  Libr";
    static constexpr const char *sortQuestion =
        "Sort bank programs into corresponding library categories? NO puts them all into the category shown.";
};

struct Combos
{
    using Record = Rodev_Combo;
    using Ref = ComboRef;
    using View = ComboLibraryPaneView;

    static auto &store() { return CMB_Lib_Module::LIB_CMB; }
    static auto &sizes() { return CMB_Lib_Module::LIC_SIZE; }
    static int &current() { return CMB_Lib_Module::Cur_CCat; }
    static auto &drag() { return CMB_Lib_Module::drag_Cmb; }
    static int &dragCount() { return CMB_Lib_Module::drag_Cmb_count; }
    static ListFileState &fileState() { return CMB_Lib_Module::fileState(); }
    // There is one combo edit buffer, so no part is chosen here.
    static Ref editBuffer() { return Declaration_Module::T4_CMBE; }

    static QByteArray ofBankDump(const QByteArray &message) { return ZAD_FileL_Module::comboOfBankDump(message); }
    static QByteArray ofSingleFile(const QByteArray &data) { return ZAD_FileL_Module::comboOfSingleFile(data); }
    static bool addItem(const Record &record, int cat) { return CMB_Lib_Module::Libra_AddItem(record, cat); }
    static void dispNumsInCat() { CMB_Lib_Module::Libra_DispNumsInCat(); }
    static void displayCat(int cat) { CMB_Lib_Module::Libra_DisplayCat(cat); }

    static constexpr const char *sounds = "combos";
    static constexpr const char *noSounds = "Rodev combos";
    static constexpr const char *openMarker = "RodevC Libr >";
    static constexpr const char *closeMarker = "< RodevC Libr";
    static constexpr const char *sortQuestion =
        "Sort bank Combos into corresponding library categories? NO puts them all into the category shown.";
};

// True for a category that is shown, offered and saved (0-23).
inline bool isShownCategory(int cat)
{
    return cat >= 0 && cat < Libraries::Categories;
}

// Appends a copy of the record's data with its category byte set to cat,
// without display; false for an incomplete record, a category outside 0-23
// or a full category.
template <typename Side>
bool append(const QByteArray &data, int cat)
{
    using Record = typename Side::Record;
    // Both checks come before the category serves as an index, and a refused call leaves the list,
    // the count and the file state as they were.
    if (data.size() != Record::Size || !isShownCategory(cat))
        return false;
    int &count = Side::sizes()[static_cast<size_t>(cat)];
    auto copy = std::make_shared<Record>();
    copy->SetData(data);
    // Set after the data because the category is one of the record's own bytes: in the other order
    // SetData would bring back the category the sound came with.
    copy->SetCat(cat);
    if (!Declaration_Module::appendLimited(Side::store()[static_cast<size_t>(cat)], count, Libraries::CategoryLimit,
                                           std::move(copy)))
        return false;
    // Reached only once the record is in, so a full category does not report a change.
    Side::fileState().changed();
    return true;
}

// True when any category 0-23 holds a record.
template <typename Side>
bool holdsAny()
{
    // The counts decide, not the lists, and the first one above zero ends the search.
    for (int cat = 0; cat < Libraries::Categories; ++cat) {
        if (Side::sizes()[static_cast<size_t>(cat)] > 0)
            return true;
    }
    return false;
}

} // namespace LibrarySides
