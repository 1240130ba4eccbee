/*
 * Builds 82-byte templates from program records and keeps SEQ_COL in step with the rows of the
 * registered list view. Each way of filling the list ends in AddSeqTemp, which appends one item
 * and one row, so a row's index is also its item's index. The collection has to exist before that
 * call, which is why the callers create or empty it first and set the list's height last.
 * sendTemplate goes the other way and writes an item's steps into a layer or voice.
 */
#include "SequenceTemplates.h"

#include "SequencerSteps.h"
#include "Stores.h"
#include "ViewRegistry.h"

namespace Seq_Module {

namespace {

constexpr int RowHeight = 15;
constexpr int HeadingHeight = 20;
constexpr int TallestGrowingList = 366;
constexpr int ScrollingListHeight = 183;

template <typename Call>
void toList(Call &&call)
{
    Views::notify<SequenceTemplateListView>(std::forward<Call>(call));
}

void emptyCollection()
{
    // Replaces any old collection with an empty one that exists, so AddSeqTemp will accept items
    // afterwards.
    SEQ_COL.emplace();
    toList([](SequenceTemplateListView &list) { list.clearRows(); });
}

void showList(int height)
{
    toList([&](SequenceTemplateListView &list) {
        list.setListVisible(true);
        list.setListHeight(height);
    });
}

} // namespace

int templateListHeight(int count)
{
    // 23 templates give 15 x 23 + 20 = 365, still below 366 and used as it is; 24 give 380, so the
    // list drops to 183.
    const int h = RowHeight * count + HeadingHeight;
    return h < TallestGrowingList ? h : ScrollingListHeight;
}

QString templateRowNumber(int row)
{
    return QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0'));
}

QByteArray templateOf(const Rodev_program &program)
{
    // Padded or cut to exactly 16 bytes, since the steps must start at item byte 16 whatever the
    // record's length.
    QByteArray item = program.Name().leftJustified(TemplateNameSize, ' ', true);
    // Each step held within its limits, as a send would hold it: the list,
    // and so its file, holds only what the template file's reader takes.
    const QByteArray steps = program.Sequence1().leftJustified(Steps, '\0', true);
    for (int i = 0; i < Steps; ++i)
        item += static_cast<char>(clampStep(i, static_cast<unsigned char>(steps.at(i))));
    item += static_cast<char>(program.BPM1());
    item += static_cast<char>(program.ClockDiv1());
    return item;
}

void AddSeqTemp(const QByteArray &name, const QByteArray &data)
{
    // An absent collection gets no row either, so the list cannot run ahead of the items.
    if (!SEQ_COL)
        return;
    SEQ_COL->append(name + data);
    // Taken after the append, so the new item's index is size - 1: the first item gets row 0 and
    // shows "001".
    const QString number = templateRowNumber(static_cast<int>(SEQ_COL->size()) - 1);
    toList([&](SequenceTemplateListView &list) { list.addRow(number, name); });
}

void loadTemplatesFromBank(int bank)
{
    using Declaration_Module::EVL_PROG;
    if (bank < 0 || bank >= static_cast<int>(EVL_PROG.size()))
        return;
    emptyCollection();
    for (const ProgramRef &program : EVL_PROG[static_cast<size_t>(bank)]) {
        // An empty slot still takes a row, with a blank name and steps made from zeros, so that
        // row numbers go on matching program numbers.
        const QByteArray item = program ? templateOf(*program) : templateOf(Rodev_program());
        AddSeqTemp(item.left(TemplateNameSize), item.mid(TemplateNameSize));
    }
    showList(ScrollingListHeight);
}

void replaceTemplates(const QList<QByteArray> &items)
{
    emptyCollection();
    for (const QByteArray &item : items)
        AddSeqTemp(item.left(TemplateNameSize), item.mid(TemplateNameSize));
    showList(templateListHeight(static_cast<int>(SEQ_COL->size())));
}

void addCurrentTemplate()
{
    using Declaration_Module::T4_PRGE;
    const int part = Program_Module::CUR_CHANNEL;
    // Checked before the collection is created, so a part without a program leaves SEQ_COL as it
    // was.
    if (part < 0 || part >= static_cast<int>(T4_PRGE.size()) || !T4_PRGE[static_cast<size_t>(part)])
        return;
    if (!SEQ_COL)
        SEQ_COL.emplace();
    const QByteArray item = templateOf(*T4_PRGE[static_cast<size_t>(part)]);
    AddSeqTemp(item.left(TemplateNameSize), item.mid(TemplateNameSize));
    showList(templateListHeight(static_cast<int>(SEQ_COL->size())));
}

void clearTemplates()
{
    // Leaves an empty collection rather than none.
    emptyCollection();
    toList([](SequenceTemplateListView &list) { list.setListVisible(false); });
}

bool sendTemplate(int row, int base)
{
    if (!SEQ_COL || row < 0 || row >= SEQ_COL->size())
        return false;
    const QByteArray item = SEQ_COL->at(row);
    for (int i = 0; i < Steps; ++i) {
        const int at = TemplateStepsAt + i;
        // An item that ends early counts as 0 for its remaining steps, so all 64 steps are written
        // either way.
        const int value = at < item.size() ? static_cast<unsigned char>(item.at(at)) : 0;
        writeStep(base, i, value);
    }
    return true;
}

} // namespace Seq_Module
