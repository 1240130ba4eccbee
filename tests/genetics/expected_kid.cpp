// Prints the program edit-buffer dumps, in hexadecimal as the synth simulator
// logs them, of the mother, the father and the kid that a user breeds in a fresh editor (factory banks,
// nothing edited): mother A001 and father A002, both layer A, clicked in that
// order with "Auto Audition" on (so the edit buffer holds the father), the
// method "Morph", the target layer A.
//
//   genetics_expected_kid KID     (KID 0-127): three lines, mother, father, kid

#include "core/Catalogue.h"
#include "core/DumpMessages.h"
#include "core/Stores.h"
#include "files/DataContainer.h"
#include "genetics/Breeding.h"
#include "genetics/Parents.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const int kid = std::atoi(argv[1]);
    if (kid < 0 || kid >= Genetics::KidCount)
        return 2;
    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    Program_Module::openEditBuffers();
    Declarations::buildQHEAD();
    Declarations::LoadLabels();
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false);

    using Declaration_Module::EVL_PROG;
    Declaration_Module::T4_PRGE[0]->CopyFrom(*EVL_PROG[0][1]);
    Genetics::ExclusionFlags excluded{};
    Genetics::Generator generator(1); // "Morph" draws nothing
    if (!Genetics::GenerateP(Genetics::Morph, Genetics::Set_Data(0, 0, 0), Genetics::Set_Data(0, 1, 0), excluded, 0,
                             generator))
        return 1;
    for (const ProgramRef &program : {EVL_PROG[0][0], EVL_PROG[0][1], Declaration_Module::MW_KidP[static_cast<size_t>(kid)]})
        std::printf("%s\n", ZZZZZ::Format_Rodev_Program_Edit(*program).toHex(' ').constData());
    return 0;
}
