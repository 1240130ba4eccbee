/*
 * Defines the state that the whole program shares and the functions that reset it. The initialize
 * functions bring each group back to its starting values and leave the edit buffers null;
 * openEditBuffers then creates their records, so it has to run after them. The showing flag is the
 * one value here kept private, changed through ShowingGuard.
 */
#include "Stores.h"

#include "DumpReceivers.h"
#include "PendingRequests.h"
#include "Selection.h"
#include "ShowingGuard.h"
#include "SlotMarks.h"

#include <QDir>
#include <QStandardPaths>

namespace Declaration_Module {

// Null until openEditBuffers runs, so readers test the reference first.
std::array<ProgramRef, 4> T4_PRGE;
ComboRef T4_CMBE;
// A null entry is an empty slot.
std::array<std::array<ProgramRef, BankSlots>, ProgramBanks> EVL_PROG;
std::array<std::array<ComboRef, BankSlots>, 1> TRT_COMB;
std::vector<ProgramRef> COPY_PRG;
int COPY_PROG_COUNT = 0;
std::vector<ComboRef> COPY_CMB;
int COPY_CMB_COUNT = 0;
int MenuBankNo = 0;
int MenuProgNo = 0;
QByteArray COPY_Layer;
std::array<ProgramRef, BankSlots> MW_KidP;
std::array<ComboRef, BankSlots> MW_KidC;
std::vector<ProgramRef> TopPKids;
int TopPKidsCount = 0;
std::vector<ComboRef> TopCKids;
int TopCKidsCount = 0;
int Win_GENE = 0;
bool LIVEEDIT = false;
std::array<QString, 201> SndLab;
std::array<QString, 21> SndGroup;
std::array<int, 401> sp_min{};
std::array<int, 401> sp_max{};
std::array<QString, 128> CCCol;
// The senders overwrite this with each dump they format, and it stays filled after sending.
QByteArray MIDIOutXBuffer;
QString CakePatchFileName;
QString CubasePatchFileName;
std::array<int, 51> TransPar{};
int Win_Lib = 0;
int Win_LibC = 0;

void initialize()
{
    T4_PRGE = {};
    T4_CMBE.reset();
    for (auto &bank : EVL_PROG)
        bank = {};
    for (auto &bank : TRT_COMB)
        bank = {};
    // Marks describe the sounds in the banks, so they must go with them; a mark left behind would
    // claim a change in an empty slot.
    SlotMarks::initialize();
    COPY_PRG.clear();
    COPY_PROG_COUNT = 0;
    COPY_CMB.clear();
    COPY_CMB_COUNT = 0;
    MenuBankNo = 0;
    MenuProgNo = 0;
    COPY_Layer.clear();
    MW_KidP = {};
    MW_KidC = {};
    TopPKids.clear();
    TopPKidsCount = 0;
    TopCKids.clear();
    TopCKidsCount = 0;
    Win_GENE = 0;
    LIVEEDIT = false;
    SndLab = {};
    SndGroup = {};
    sp_min = {};
    sp_max = {};
    CCCol = {};
    MIDIOutXBuffer.clear();
    CakePatchFileName.clear();
    CubasePatchFileName.clear();
    TransPar = {};
    Win_Lib = 0;
    Win_LibC = 0;
}

} // namespace Declaration_Module

namespace Program_Module {

int Rodev_Mode = ModeProgram;
int CUR_CHANNEL = 0;
int Layer_ID = 0;
int Cur_SBn = 0;
int Cur_SPr = 0;
int Cur_CBn = 0;
int Cur_CPr = 0;
bool Receive_ON = false;
bool E_FIX = false;
std::array<bool, 4> SyncV{};

void initialize()
{
    Rodev_Mode = ModeProgram;
    CUR_CHANNEL = 0;
    Layer_ID = 0;
    Cur_SBn = 0;
    Cur_SPr = 0;
    Cur_CBn = 0;
    Cur_CPr = 0;
    ProgramSlotKnown = false;
    ComboSlotKnown = false;
    Receive_ON = false;
    clearRequestInFlight();
    forgetPendingRequests();
    E_FIX = false;
    SyncV = {};
}

void openEditBuffers()
{
    using namespace Declaration_Module;
    Rodev_Mode = ModeProgram;
    E_FIX = false;
    CUR_CHANNEL = 0;
    for (auto &part : T4_PRGE) {
        // Each part gets a record of its own, so editing one cannot alter another. Code still
        // holding an earlier reference keeps the old record, not this one.
        part = std::make_shared<Rodev_program>();
        part->INITIALIZE();
    }
    T4_CMBE = std::make_shared<Rodev_Combo>();
    T4_CMBE->INITIALIZE();
    MIDI_Module::Receive_TYPE = -1;
}

ProgramRef currentPartProgram()
{
    using Declaration_Module::T4_PRGE;
    // CUR_CHANNEL is a plain int that can be set freely, so it is checked before it is used as an
    // index. The result can also be null for a valid part whose record was not created yet.
    if (CUR_CHANNEL < 0 || CUR_CHANNEL >= static_cast<int>(T4_PRGE.size()))
        return nullptr;
    return T4_PRGE[static_cast<size_t>(CUR_CHANNEL)];
}

} // namespace Program_Module

namespace Declarations {

int Panel_Mode = 0;

namespace {
bool showing = false;
} // namespace

// A read-only view of the flag above: it follows each change, but cannot be used to make one.
const bool &GONOT = showing;

ShowingGuard::ShowingGuard()
    : m_before(showing)
{
    showing = true;
}

ShowingGuard::~ShowingGuard()
{
    // Putting back the saved value instead of false makes nesting work: an inner guard saved true,
    // so the outer one still holds after it ends.
    showing = m_before;
}

QByteArray QHEAD;
QString app_pref_path;

void initialize()
{
    Panel_Mode = 0;
    showing = false;
    QHEAD.clear();
    app_pref_path.clear();
}

void buildQHEAD()
{
    // 0xF0 is the status byte that opens a MIDI System Exclusive message.
    QHEAD = QByteArray("\xF0\x01\x26", 3);
}

bool setAppPrefPath(const QString &folder)
{
    // Cleared first, so a failure leaves an empty path and not the previous folder.
    app_pref_path.clear();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QString path = QDir(folder).absolutePath();
    // The closing slash lets file names be appended directly. A root folder already ends in one,
    // hence the test.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    app_pref_path = path;
    return true;
}

bool findAppPrefPath()
{
    // Qt gives an empty string when it cannot determine the location, which setAppPrefPath turns
    // into false.
    return setAppPrefPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace Declarations

namespace MIDI_Module {
int Receive_TYPE = -1;
} // namespace MIDI_Module

namespace PRG_Lib_Module {
std::array<QString, 256> CatLabel;
} // namespace PRG_Lib_Module
