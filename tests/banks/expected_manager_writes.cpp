// What the program bank manager's whole-application test expects, for a fresh
// editor (factory banks) whose user sorted bank B into the library with "No"
// (every program into category 0, "Library (Not Assigned)"):
//
//   bank_manager_expected write FROM TO
//     prints, in hexadecimal as the synth simulator logs it, the program dump
//     that writes library program FROM (bank B's slot FROM, 0-127, with
//     category 0) into bank B's slot TO;
//   bank_manager_expected check AUTOSAVE SLOT FROM
//     exits 0 when bank B's slot SLOT in the autosave file holds library
//     program FROM, or, with FROM equal to SLOT, still its factory program.

#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/DataContainer.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int BankB = 1;

bool isSlot(int slot)
{
    return slot >= 0 && slot < Declaration_Module::BankSlots;
}

void loadBanks(const QByteArray &autosave)
{
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    Declarations::buildQHEAD();
    ZAD_FileL_Module::PreLoad_App(autosave, false);
}

// Bank B's factory program in that slot, as the library holds it.
Rodev_program libraryProgram(int from)
{
    loadBanks(QByteArray());
    Rodev_program program;
    program.CopyFrom(*Declaration_Module::EVL_PROG[BankB][static_cast<size_t>(from)]);
    program.SetCat(0);
    return program;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "write") {
        const int from = std::atoi(argv[2]);
        const int to = std::atoi(argv[3]);
        if (!isSlot(from) || !isSlot(to))
            return 2;
        std::printf("%s\n", ZZZZZ::Format_Rodev_Program(libraryProgram(from), BankB, to).toHex(' ').constData());
        return 0;
    }
    if (argc == 5 && QByteArray(argv[1]) == "check") {
        const int slot = std::atoi(argv[3]);
        const int from = std::atoi(argv[4]);
        if (!isSlot(slot) || !isSlot(from))
            return 2;
        QByteArray expected;
        if (from == slot) {
            loadBanks(QByteArray());
            expected = Declaration_Module::EVL_PROG[BankB][static_cast<size_t>(slot)]->Data;
        } else {
            expected = libraryProgram(from).Data;
        }
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        loadBanks(file.readAll());
        if (Declaration_Module::EVL_PROG[BankB][static_cast<size_t>(slot)]->Data != expected) {
            std::fprintf(stderr, "B%03d does not hold the program expected\n", slot + 1);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: bank_manager_expected write FROM TO | check AUTOSAVE SLOT FROM\n");
    return 2;
}
