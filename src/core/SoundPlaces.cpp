/*
 * Maps place codes to the owners of their sounds and forwards lookups to them. The table holds
 * bare pointers, so an owner must outlive its Registration.
 */
#include "SoundPlaces.h"

#include <QHash>

// These defaults let an owner override only the kind of sound its places hold.
ProgramRef SoundPlaceOwner::program(int, int)
{
    return nullptr;
}

ComboRef SoundPlaceOwner::combo(int, int)
{
    return nullptr;
}

void SoundPlaceOwner::renamed(int, int, const QString &)
{
}

namespace SoundPlaces {

namespace {

QHash<QString, SoundPlaceOwner *> &owners()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static QHash<QString, SoundPlaceOwner *> table;
    return table;
}

} // namespace

Registration::Registration(const QString &code, SoundPlaceOwner *owner)
    : m_code(code)
{
    if (!owner || owners().contains(code))
        return;
    owners().insert(code, owner);
    m_active = true;
}

Registration::~Registration()
{
    // A refused registration must leave the entry alone: it belongs to the first owner.
    if (m_active)
        owners().remove(m_code);
}

SoundPlaceOwner *owner(const QString &code)
{
    return owners().value(code, nullptr);
}

ProgramRef ownedProgram(const QString &code, int bank, int slot)
{
    SoundPlaceOwner *place = owner(code);
    return place ? place->program(bank, slot) : nullptr;
}

ComboRef ownedCombo(const QString &code, int bank, int slot)
{
    SoundPlaceOwner *place = owner(code);
    return place ? place->combo(bank, slot) : nullptr;
}

} // namespace SoundPlaces
