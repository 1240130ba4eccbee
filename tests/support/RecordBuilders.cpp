/*
 * Builds program and combo records with computed bytes, and puts the stores into a known state for
 * tests.
 */
#include "support/RecordBuilders.h"

#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "core/ZAD_Format.h"

namespace TestRecords {

// Both steps used below, 7 and 11, are odd, so 256 bytes in a row hold every value once. With step
// 7 and offset 0, byte 37 is 259 mod 256 = 3.
QByteArray pattern(int n, int step, int offset)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * step + offset) & 0xFF);
    return b;
}

ProgramRef program(const QByteArray &data)
{
    auto p = std::make_shared<Rodev_program>();
    p->SetData(data);
    return p;
}

ProgramRef patternProgram(int seed)
{
    return program(pattern(Rodev_program::Size, 7, seed));
}

ComboRef combo(const QByteArray &data)
{
    auto c = std::make_shared<Rodev_Combo>();
    c->SetData(data);
    return c;
}

ComboRef patternCombo(int seed)
{
    return combo(pattern(Rodev_Combo::Size, 11, seed));
}

void resetStores()
{
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    ZAD_Format::newQueue();
    Seq_Module::initialize();
    // Run after the initialisers above, so that the buffers start from reset stores.
    Program_Module::openEditBuffers();
    Declarations::buildQHEAD();
}

void fillBanks()
{
    using namespace Declaration_Module;
    for (int b = 0; b < ProgramBanks; ++b)
        for (int s = 0; s < BankSlots; ++s)
            EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)] = patternProgram(b * BankSlots + s);
    for (int s = 0; s < BankSlots; ++s)
        TRT_COMB[0][static_cast<size_t>(s)] = patternCombo(s);
}

} // namespace TestRecords
