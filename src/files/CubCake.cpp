/*
 * Turns the names in the shared program store into two sequencer text files. For each format,
 * small builders return finished blocks of text, a Create...Scr function joins them in file order,
 * and a Create...File function writes the result to the path held in the settings and tells the
 * user. Building only reads the store, so a script can be made at any time without changing a
 * sound. Both formats take their names through bankName, which keeps control characters out of the
 * line structure.
 */
#include "CubCake.h"

#include "FileDialogs.h"
#include "LineFiles.h"
#include "WholeFiles.h"

#include "core/Stores.h"

#include <QFile>

namespace CubCake {

namespace {

// Both exports and the Cakewalk bank table loop up to this count, so they stay in step. It must
// not exceed ProgramBanks: bankName gives empty names beyond that.
constexpr int ExportedBanks = 3; // A, B and C
constexpr int CubaseGroups = 4;
constexpr int CubaseGroupSize = 25;
constexpr int ShortestCakePath = 10;
constexpr int MultiBankNumber = 4192;
const char *const MakerWebAddress = "https://rodev.example.org/";

char letterOf(int bank)
{
    return static_cast<char>('A' + bank);
}

// Pads but never cuts: 7 gives "007", 128 stays "128".
QByteArray threeDigits(int number)
{
    return QByteArray::number(number).rightJustified(3, '0');
}

QByteArray line(const QByteArray &text = QByteArray())
{
    return text + NL();
}

// The Cubase entries of a bank: number in three digits, two blanks, name.
QList<QByteArray> cubaseEntries(int bank)
{
    // All 128 slots are listed, although CUB_SEGMENT reads only indexes 0 to 99.
    QList<QByteArray> entries;
    for (int n = 0; n < Declaration_Module::BankSlots; ++n)
        entries.append(threeDigits(n + 1) + "  " + bankName(bank, n));
    return entries;
}

// The text between the brackets is the key by which CakeInsDefBnk refers to this list, so the two
// wordings must stay identical.
QByteArray cakeHeading(int bank)
{
    return QByteArray("[ZAD Rodev Program Bank ") + letterOf(bank) + ']';
}

// Writes the text with the atomic writer, as plain text that starts with its
// first line (other programs read it; it has no leading zero byte like the
// program's own files); on failure shows "Invalid Path" with the hint for
// that export.
bool writeExport(const QString &path, const QByteArray &text, const char *what)
{
    QString error;
    if (LineFiles::writeWholeFile(path, text, &error))
        return true;
    FileDialogCalls::showMessage(QStringLiteral("Invalid Path") + QString::fromLatin1(NL())
                                 + QStringLiteral("Use PatchView's File Menu to set new path to ")
                                 + QLatin1String(what));
    return false;
}

} // namespace

QByteArray NL()
{
    return WholeFiles::lineEnd();
}

QByteArray exportedName(const QByteArray &name)
{
    QByteArray shown = name;
    for (char &c : shown) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the "< 0x20" test;
        // the cast keeps them unchanged. Each replacement is one byte for one, so the name keeps
        // its length.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '?';
    }
    return shown;
}

QByteArray bankName(int bank, int slot)
{
    // A bank or slot out of range gives an empty name, not the 16 blanks of an empty slot.
    if (bank < 0 || bank >= Declaration_Module::ProgramBanks || slot < 0 || slot >= Declaration_Module::BankSlots)
        return {};
    const ProgramRef &program = Declaration_Module::EVL_PROG[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    QByteArray name = program ? program->Name() : QByteArray();
    if (name.size() < Rodev_program::NameLength)
        name = name.leftJustified(Rodev_program::NameLength, ' ');
    return exportedName(name);
}

QByteArray CubPSHead()
{
    QByteArray text;
    text += line("[cubase parse file]");
    text += line("[parser version 0001]");
    text += line();
    text += line("[creators first name]Brellwick Rodev");
    text += line(QByteArray("[creators last name]") + MakerWebAddress);
    text += line("[device manufacturer]Waldorf");
    text += line("[device name]ZAD Rodev");
    text += line("[script name]ZAD Rodev");
    text += line("[script version]version 1.00");
    text += line();
    text += line("[define patchnames]");
    text += line();
    return text;
}

QByteArray CUB_SEGMENT(const QByteArray &title, char letter, int bankMsb, int bankLsb,
                       const QList<QByteArray> &entries)
{
    QByteArray text = line("[g1] " + title);
    for (int group = 0; group < CubaseGroups; ++group) {
        // Group 1 of bank B starts at index 25, so its heading reads "B026 - B050" while its
        // program lines carry the numbers 25 to 49.
        const int first = group * CubaseGroupSize;
        // The first heading has eight blanks after its tag, the others one.
        const QByteArray tag = group == 0 ? QByteArray("[g2]        ") : QByteArray("[g2] ");
        text += line(tag + letter + threeDigits(first + 1) + " - " + letter + threeDigits(first + CubaseGroupSize));
        for (int p = first; p < first + CubaseGroupSize; ++p) {
            // A list that is too short still yields its line, with the letter alone after the
            // bracket, so the segment length never varies.
            const QByteArray entry = p < entries.size() ? entries.at(p) : QByteArray();
            text += line("[p3, " + QByteArray::number(p) + ", " + QByteArray::number(bankMsb) + ", "
                         + QByteArray::number(bankLsb) + "] " + letter + entry);
        }
    }
    return text;
}

QByteArray CubPSProgramBn()
{
    QByteArray text = line("[mode] Programs");
    // The bank index doubles as the bank LSB, with MSB 0: the first line of bank B starts "[p3, 0,
    // 0, 1] B001".
    for (int bank = 0; bank < ExportedBanks; ++bank)
        text += CUB_SEGMENT(QByteArray("Programs ") + letterOf(bank), letterOf(bank), 0, bank, cubaseEntries(bank));
    return text;
}

QByteArray CreateCubScr()
{
    return CubPSHead() + CubPSProgramBn() + line("[end]");
}

bool CreateCubFile(QByteArray &script, bool report)
{
    // Filled before the write, so the caller has the text even when false is returned. The report
    // flag silences only the success message, not the failure one.
    script = CreateCubScr();
    const QString &path = Declaration_Module::CubasePatchFileName;
    if (!writeExport(path, script, "Cubase script"))
        return false;
    if (report)
        FileDialogCalls::showMessage(QStringLiteral("Cubase script created in: ") + QString::fromLatin1(NL()) + path);
    return true;
}

QByteArray CAKEBRAKE()
{
    return line("; " + QByteArray(70, '-'));
}

QByteArray CakePSProgramBn()
{
    QByteArray text = line();
    for (int bank = 0; bank < ExportedBanks; ++bank) {
        text += line(cakeHeading(bank));
        // The key counts from 0 and the label from 1: slot 0 of bank A gives "0=A001 " and its
        // name, slot 127 gives "127=A128 ".
        for (int n = 0; n < Declaration_Module::BankSlots; ++n)
            text += line(QByteArray::number(n) + '=' + letterOf(bank) + threeDigits(n + 1) + ' ' + bankName(bank, n));
        text += line();
    }
    text += line();
    return text;
}

QByteArray CakeInsDefBnk()
{
    QByteArray text;
    text += line(".Instrument Definitions");
    text += line();
    text += line("[ZAD Rodev Programs]");
    // Ties bank numbers 0 to 2 to the lists headed by cakeHeading, for example "Patch[1]=ZAD Rodev
    // Program Bank B".
    for (int bank = 0; bank < ExportedBanks; ++bank)
        text += line("Patch[" + QByteArray::number(bank) + "]=ZAD Rodev Program Bank " + letterOf(bank));
    text += line("[ZAD Rodev Multies]");
    text += line("Patch[" + QByteArray::number(MultiBankNumber) + "]=ZAD Rodev Multi Bank");
    text += line();
    return text;
}

QByteArray CreateCakeScr()
{
    // The name lists come first, then the instrument definitions that refer to them, each part
    // under its own dashed rule.
    QByteArray text = CAKEBRAKE() + line() + line();
    text += line(".Patch Names");
    text += CakePSProgramBn();
    text += CAKEBRAKE() + line() + line();
    text += CakeInsDefBnk();
    text += line();
    return text;
}

QByteArray CreateCakeFile(bool *written)
{
    // Cleared first, so that both the early return and a failed write leave it false.
    if (written)
        *written = false;
    const QByteArray text = CreateCakeScr();
    const QString &path = Declaration_Module::CakePatchFileName;
    // The length is counted in encoded bytes, not characters, so a letter outside ASCII can count
    // more than once. Too short a path returns without a message.
    if (QFile::encodeName(path).size() < ShortestCakePath)
        return {};
    if (writeExport(path, text, "Cakewalk INS")) {
        if (written)
            *written = true;
        FileDialogCalls::showMessage(QStringLiteral("Cakewalk Instrument File created in: ")
                                     + QString::fromLatin1(NL()) + path);
    }
    return text;
}

} // namespace CubCake
