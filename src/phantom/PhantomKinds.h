/*
 * Lets one store template serve two record types without run-time branches: the store names
 * Side<Record>, and the compiler picks the constants and static functions of that type. Both
 * specializations must keep the same member names and compatible signatures, because the shared
 * template code is compiled against each of them. The functions hold no state of their own and
 * pass on to the formatting, clipboard and synth memory modules. The range checks at the end guard
 * the casts to size_t with which the store indexes its fixed arrays.
 */
#pragma once

// What the phantom bank store does differently for programs and for combos
// (their dump messages, bank file kind, list file, synth banks, edit buffer
// and clipboard), and the ranges of its banks and slots. Shared by the
// store's own files only.

#include "PhantomBanks.h"

#include "Clipboards.h"
#include "DumpMessages.h"
#include "Stores.h"
#include "ZAD_Format.h"
#include "files/FilesModule.h"

#include <memory>
#include <vector>

namespace PhantomKinds {

// Declared but not defined, so a store for any other record type fails to compile.
template <typename Record>
struct Side;

template <>
struct Side<Rodev_program>
{
    using View = PhantomProgramView;
    static constexpr int MessageLength = ZZZZZ::ProgramDumpLength;
    static constexpr int PackedOffset = 6;
    static constexpr int PackedLength = 439;
    static constexpr int Kind = Files_Module::Kind::PhantomProgramBank;
    static constexpr const char *ListFile = "t4phanprg.ini";
    static QByteArray message(const Rodev_program &r, int slot) { return ZZZZZ::Format_Rodev_Program(r, 0, slot); }
    static void queue(const Rodev_program &r, int target, int slot) { ZAD_Format::Format_Program_Set(r, target, slot); }
    static int transmitType(int target) { return target + 1; }
    // Only the bank is checked here; the caller must pass a slot that is in range.
    static std::shared_ptr<Rodev_program> source(int bank, int slot)
    {
        if (bank < 0 || bank >= Declaration_Module::ProgramBanks)
            return nullptr;
        return Declaration_Module::EVL_PROG[size_t(bank)][size_t(slot)];
    }
    static std::shared_ptr<Rodev_program> editBuffer() { return Program_Module::currentPartProgram(); }
    static bool copy(const Rodev_program &r, bool reset) { return ModPop::CopyProgram(r, reset); }
    static std::vector<std::shared_ptr<Rodev_program>> &clipboard() { return Declaration_Module::COPY_PRG; }
    static int clipboardCount() { return Declaration_Module::COPY_PROG_COUNT; }
};

template <>
struct Side<Rodev_Combo>
{
    using View = PhantomComboView;
    static constexpr int MessageLength = ZZZZZ::ComboDumpLength;
    static constexpr int PackedOffset = 5;
    static constexpr int PackedLength = 1171;
    static constexpr int Kind = Files_Module::Kind::PhantomComboBank;
    static constexpr const char *ListFile = "t4phancmb.ini";
    static QByteArray message(const Rodev_Combo &r, int slot) { return ZZZZZ::Format_Rodev_Combo(r, 0, slot); }
    static void queue(const Rodev_Combo &r, int target, int slot) { ZAD_Format::Format_Combo_Set(r, target, slot); }
    // The target plays no part here, whereas programs give target + 1, such as 3 for bank 2.
    static int transmitType(int) { return 9; }
    static std::shared_ptr<Rodev_Combo> source(int bank, int slot)
    {
        // Combos are taken from bank 0 only; any other number gives null.
        if (bank != 0)
            return nullptr;
        return Declaration_Module::TRT_COMB[0][size_t(slot)];
    }
    static std::shared_ptr<Rodev_Combo> editBuffer() { return Declaration_Module::T4_CMBE; }
    static bool copy(const Rodev_Combo &r, bool reset) { return ModPop::CopyCombo(r, reset); }
    static std::vector<std::shared_ptr<Rodev_Combo>> &clipboard() { return Declaration_Module::COPY_CMB; }
    static int clipboardCount() { return Declaration_Module::COPY_CMB_COUNT; }
};

// Banks and Slots do not depend on the record type, so the program store's constants hold for
// combos too: banks 0 to 99, slots 0 to 127.
inline bool inBank(int bank)
{
    return bank >= 0 && bank < PhantomStore<Rodev_program>::Banks;
}

inline bool inSlot(int slot)
{
    return slot >= 0 && slot < PhantomStore<Rodev_program>::Slots;
}

} // namespace PhantomKinds
