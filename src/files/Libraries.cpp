/*
 * Holds the two in-memory sound libraries and keeps each category's records, its count, the
 * unsaved-changes state and the pane in step. The operations are written once as templates over a
 * Side type, which supplies the store, counts, current category and view of programs or combos;
 * the two public namespaces bind them to their side. Single adds and removals check category and
 * index, alter the library and then refresh the pane, while the batch forms leave the refresh to
 * their caller. Reads go by the count, so a list and its count must change together.
 */
#include "Libraries.h"

#include "FileDialogs.h"
#include "FilesModule.h"
#include "LibrarySides.h"
#include "LibraryViews.h"

#include "core/ViewRegistry.h"

namespace LibraryPane {

namespace {
constexpr int TallestList = 376;
} // namespace

QString countCaption(int count)
{
    return count == 0 ? QStringLiteral("-") : QStringLiteral("(%1)").arg(count);
}

// Rows are numbered from 1 and padded to at least three digits: index 0 gives 001, index 1000
// gives 1001.
QString rowNumber(int index)
{
    return QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

// The height follows the rows until it would reach 376, then stays there. With rows of 15 and a
// chrome of 1, 24 rows give 361, while 25 give 376 and count as scrolling. Sharing listScrolls
// keeps the height and the scrolling decision in agreement.
int listHeight(int rows, int rowHeight, int chrome)
{
    return listScrolls(rows, rowHeight, chrome) ? TallestList : rowHeight * rows + chrome;
}

bool listScrolls(int rows, int rowHeight, int chrome)
{
    return rowHeight * rows + chrome >= TallestList;
}

} // namespace LibraryPane

namespace Libraries {

int fileCategory(int categoryByte)
{
    return LibrarySides::isShownCategory(categoryByte) ? categoryByte : UnassignedCategory;
}

} // namespace Libraries

namespace {

using LibrarySides::isShownCategory;

const char *const NothingInTheLibrary = "Nothing in the Library!";
const char *const SaveChangesQuestion =
    "Would you like to save changes to the library? NO starts the new library without saving.";

template <typename Side, typename Call>
void toPane(Call &&call)
{
    Views::notify<typename Side::View>(std::forward<Call>(call));
}

template <typename Side>
int countOf(int cat)
{
    return Side::sizes()[static_cast<size_t>(cat)];
}

template <typename Side>
typename Side::Ref entry(int cat, int index)
{
    if (!isShownCategory(cat) || index < 0 || index >= countOf<Side>(cat))
        return nullptr;
    const auto &list = Side::store()[static_cast<size_t>(cat)];
    // The count decides which entries exist, but it is a separate variable from the list, so the
    // list's own size is tested too: a count ahead of its list gives null instead of a read past
    // the end.
    return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

template <typename Side>
void initialize()
{
    for (auto &category : Side::store())
        category.clear();
    Side::sizes() = {};
    Side::current() = 0;
    Side::drag().clear();
    Side::dragCount() = 0;
    Side::fileState() = ListFileState();
}

template <typename Side>
int roomIn(int cat)
{
    return isShownCategory(cat) ? Libraries::CategoryLimit - countOf<Side>(cat) : 0;
}

template <typename Side>
void showCount(int cat)
{
    toPane<Side>([cat](LibraryPaneView &pane) { pane.setCountCaption(cat, LibraryPane::countCaption(countOf<Side>(cat))); });
}

template <typename Side>
void dispNumsInCat()
{
    for (int cat = 0; cat < Libraries::Categories; ++cat)
        showCount<Side>(cat);
}

template <typename Side>
void displayCat(int cat)
{
    if (!isShownCategory(cat))
        return;
    // The choice is stored before the pane is looked for, so later adds go to this category even
    // when no pane is open.
    Side::current() = cat;
    if (!Views::registered<typename Side::View>())
        return;
    const auto &entries = Side::store()[static_cast<size_t>(cat)];
    const int count = countOf<Side>(cat);
    QList<LibraryPane::Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto &record = entries[static_cast<size_t>(i)];
        // The third value is the zero-based index, one below the number shown: the first row is
        // 001 with index 0. A null record still gets a row, with an empty name, so that rows and
        // indices stay aligned.
        rows.append({LibraryPane::rowNumber(i), record ? record->Name() : QByteArray(), QString::number(i)});
    }
    toPane<Side>([&](LibraryPaneView &pane) { pane.displayCategory(cat, rows); });
}

// After one category changed: redisplay it when it is shown, else set its count.
template <typename Side>
void refreshChanged(int cat)
{
    if (cat == Side::current())
        displayCat<Side>(cat);
    else
        showCount<Side>(cat);
}

template <typename Side>
bool addPreset(const typename Side::Record &record, int cat)
{
    return LibrarySides::append<Side>(record.Data, cat);
}

template <typename Side>
bool addItem(const typename Side::Record &record, int cat)
{
    if (record.Data.size() != Side::Record::Size || !isShownCategory(cat))
        return false;
    // Size and category were tested above, so a failed append is taken to mean a full category,
    // and the message says so.
    if (!addPreset<Side>(record, cat)) {
        FileDialogCalls::showMessage(
            QStringLiteral("The library category \"%1\" already holds %2 %3; nothing was added.")
                .arg(PRG_Lib_Module::CatLabel[static_cast<size_t>(cat)], QString::number(Libraries::CategoryLimit),
                     QLatin1String(Side::sounds)));
        return false;
    }
    refreshChanged<Side>(cat);
    return true;
}

template <typename Side>
bool addCurrent()
{
    const typename Side::Ref sound = Side::editBuffer();
    return sound && addItem<Side>(*sound, Side::current());
}

template <typename Side>
bool deleteItemS(int index, int cat)
{
    if (!isShownCategory(cat) || index < 0 || index >= countOf<Side>(cat))
        return false;
    auto &entries = Side::store()[static_cast<size_t>(cat)];
    // Later records move down one index: once 2 is removed, the former 5 is found at 4.
    entries.erase(entries.begin() + index);
    --Side::sizes()[static_cast<size_t>(cat)];
    Side::fileState().changed();
    return true;
}

template <typename Side>
void deleteItem(int index, int cat)
{
    if (deleteItemS<Side>(index, cat))
        refreshChanged<Side>(cat);
}

template <typename Side>
void clearCat(int cat)
{
    if (!isShownCategory(cat))
        return;
    toPane<Side>([](LibraryPaneView &pane) { pane.clearList(false); });
    // The count is read before the list is emptied, and clearing a category that held nothing
    // marks no unsaved change.
    if (countOf<Side>(cat) > 0)
        Side::fileState().changed();
    Side::store()[static_cast<size_t>(cat)].clear();
    Side::sizes()[static_cast<size_t>(cat)] = 0;
    showCount<Side>(cat);
    if (cat == Side::current())
        displayCat<Side>(cat);
}

template <typename Side>
bool checkYes()
{
    if (LibrarySides::holdsAny<Side>())
        return true;
    FileDialogCalls::showMessage(QLatin1String(NothingInTheLibrary));
    return false;
}

template <typename Side>
bool newLibrary(int saveKind)
{
    // An empty library skips the question: checkYes shows its message, and the code goes straight
    // on to the reset and returns true.
    if (checkYes<Side>()) {
        switch (FileDialogCalls::askOKNoCancel(QLatin1String(SaveChangesQuestion))) {
        // The empty data argument carries no contents; those come from the writer set for
        // saveKind. F_SAVE gives false whenever no file was written, a cancelled dialog included,
        // and the library then stays as it is.
        case FileAnswer::OK:
            // The library is emptied only once it is safely in a file.
            if (!Files_Module::F_SAVE(saveKind, QString(), 0, QByteArray()))
                return false;
            break;
        case FileAnswer::No:
            break;
        default:
            return false;
        }
    }
    toPane<Side>([](LibraryPaneView &pane) { pane.clearList(true); });
    for (int cat = 0; cat < Libraries::Categories; ++cat) {
        Side::store()[static_cast<size_t>(cat)].clear();
        Side::sizes()[static_cast<size_t>(cat)] = 0;
        toPane<Side>([cat](LibraryPaneView &pane) { pane.setCountCaption(cat, LibraryPane::countCaption(0)); });
    }
    Side::fileState().startedAnew();
    return true;
}

template <typename Side>
bool drag(const typename Side::Record *record)
{
    if (!record)
        return false;
    // The buffer gets a record of its own, so a later edit or removal of the library entry does
    // not reach a drag under way.
    auto copy = std::make_shared<typename Side::Record>();
    copy->CopyFrom(*record);
    return Declaration_Module::appendLimited(Side::drag(), Side::dragCount(), Libraries::DragLimit, std::move(copy));
}

} // namespace

namespace Program_Module {
int drag_prg_count = 0;
} // namespace Program_Module

namespace PRG_Lib_Module {

using Side = LibrarySides::Programs;

std::array<std::vector<ProgramRef>, Libraries::StoreCategories> LIB_PRG;
std::array<int, Libraries::StoreCategories> LIB_SIZE{};
int Cur_Cat = 0;
std::vector<ProgramRef> drag_prg;
int DragPosition = 0;
int Cur_InBank = 0;

// The state is created at the first call and lives until the program ends, so a pointer to it
// stays valid for callers that keep one.
ListFileState &fileState()
{
    static ListFileState state;
    return state;
}

void initialize()
{
    ::initialize<Side>();
    DragPosition = 0;
    Cur_InBank = 0;
}

void setCategoryName(int cat, const QString &name)
{
    if (!isShownCategory(cat))
        return;
    QString kept;
    // Filtering comes before the cut, so removed characters use up none of the 16 places. The line
    // and paragraph separators are tested by name because Unicode does not class them as control
    // characters.
    for (const QChar c : name) {
        if (!c.isNull() && c.category() != QChar::Other_Control && c != QChar::LineSeparator
            && c != QChar::ParagraphSeparator)
            kept.append(c);
    }
    CatLabel[static_cast<size_t>(cat)] = kept.left(CategoryNameWidth);
}

// The leading :: reaches the template in the unnamed namespace; the plain name would find the
// function being defined here, which hides it.
int roomIn(int cat) { return ::roomIn<Side>(cat); }
ProgramRef entry(int cat, int index) { return ::entry<Side>(cat, index); }
void Libra_DispNumsInCat() { dispNumsInCat<Side>(); }
void Libra_DisplayCat(int cat) { displayCat<Side>(cat); }
bool Libra_AddItem(const Rodev_program &program, int cat) { return addItem<Side>(program, cat); }
bool AddPresetToLibLg(const Rodev_program &program, int cat) { return addPreset<Side>(program, cat); }
bool Libra_AddCurrent() { return addCurrent<Side>(); }
void Libra_DeleteItem(int index, int cat) { deleteItem<Side>(index, cat); }
void Libra_DeleteItemS(int index, int cat) { deleteItemS<Side>(index, cat); }
void Libra_ClearCat(int cat) { clearCat<Side>(cat); }
bool Libra_CheckYes() { return checkYes<Side>(); }
// The kind must match the side: with the other library's kind, OK would save one library and then
// empty the other.
bool Libra_NewLibrary() { return newLibrary<Side>(Files_Module::Kind::ProgramLibrary); }
bool DragProgram(const Rodev_program *program) { return drag<Side>(program); }

} // namespace PRG_Lib_Module

namespace CMB_Lib_Module {

using Side = LibrarySides::Combos;

std::array<std::vector<ComboRef>, Libraries::StoreCategories> LIB_CMB;
std::array<int, Libraries::StoreCategories> LIC_SIZE{};
int Cur_CCat = 0;
std::vector<ComboRef> drag_Cmb;
int drag_Cmb_count = 0;

ListFileState &fileState()
{
    static ListFileState state;
    return state;
}

// DragPosition and Cur_InBank serve the combo windows too, but only the program side's initialize
// resets them.
void initialize() { ::initialize<Side>(); }
int roomIn(int cat) { return ::roomIn<Side>(cat); }
ComboRef entry(int cat, int index) { return ::entry<Side>(cat, index); }
void Libra_DispNumsInCat() { dispNumsInCat<Side>(); }
void Libra_DisplayCat(int cat) { displayCat<Side>(cat); }
bool Libra_AddItem(const Rodev_Combo &combo, int cat) { return addItem<Side>(combo, cat); }
bool AddPresetToLibLg(const Rodev_Combo &combo, int cat) { return addPreset<Side>(combo, cat); }
bool Libra_AddCurrent() { return addCurrent<Side>(); }
void Libra_DeleteItem(int index, int cat) { deleteItem<Side>(index, cat); }
void Libra_DeleteItemS(int index, int cat) { deleteItemS<Side>(index, cat); }
void Libra_ClearCat(int cat) { clearCat<Side>(cat); }
bool Libra_CheckYes() { return checkYes<Side>(); }
bool Libra_NewLibrary() { return newLibrary<Side>(Files_Module::Kind::ComboLibrary); }
bool DragCombo(const Rodev_Combo *combo) { return drag<Side>(combo); }

} // namespace CMB_Lib_Module
