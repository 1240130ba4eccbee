/*
 * Keeps copies of programs and combos in two limited stores, both through one template that checks
 * the record, copies it and hands the copy on with the store's count.
 */
#include "TopOffspring.h"

#include "core/Stores.h"

namespace Genetics {

namespace {

template <typename Record>
TopAppend append(Record &record, std::vector<std::shared_ptr<Record>> &store, int &count)
{
    // Tested before the copy is made, so an invalid record is reported as Invalid even when the
    // store is full.
    if (!record.OK())
        return TopAppend::Invalid;
    auto copy = std::make_shared<Record>();
    copy->CopyFrom(record);
    return Declaration_Module::appendLimited(store, count, Declaration_Module::TopKidsLimit, std::move(copy))
               ? TopAppend::Appended
               : TopAppend::Full;
}

} // namespace

TopAppend AddToTopOfP(Rodev_program &program)
{
    return append(program, Declaration_Module::TopPKids, Declaration_Module::TopPKidsCount);
}

TopAppend AddToTopOfC(Rodev_Combo &combo)
{
    return append(combo, Declaration_Module::TopCKids, Declaration_Module::TopCKidsCount);
}

// Only the count goes back to 0, so readers must stop at the count, not at the vector's size.
void clearTop(int mode)
{
    if (mode == Program_Module::ModeProgram)
        Declaration_Module::TopPKidsCount = 0;
    else if (mode == Program_Module::ModeCombo)
        Declaration_Module::TopCKidsCount = 0;
}

QString topFullMessage()
{
    return QStringLiteral("Top Offspring is full: it holds %1 sounds, no more can be added.")
        .arg(Declaration_Module::TopKidsLimit);
}

} // namespace Genetics
