/*
 * Holds one fixed table of file types and hands out references into it. The first call of any
 * accessor builds the table, and later calls return the same objects, so a reference may be kept
 * while the program runs. Nothing changes an entry after that. An extension alone does not tell
 * the type, since several entries share ".syx".
 */
#include "FileTypes.h"

#include <array>

namespace FileTypes {

namespace {

// The position of each name here must match the position of its entry in the table below: ZadT4C
// is 6 and picks the seventh entry, "Rodev Combo". Count gives the array its size, so a name added
// without an entry would compile and yield a type with empty strings.
enum Index { DsT4m, ZadT4b, DsT4l, ZadT4s, ZadTt4, ZadSyx, ZadT4C, ZadT4cb, ZadT4cl, ZadT4p, ZadT4ps, ZadT4cs, Count };

const std::array<FileType, Count> &types()
{
    // In creation order.
    static const std::array<FileType, Count> all = {{
        {QStringLiteral("Rodev Main Settings"), {QStringLiteral(".t4m")}, {}},
        {QStringLiteral("Rodev Program Bank"), {QStringLiteral(".t4b"), QStringLiteral(".syx")}, {}},
        {QStringLiteral("Program Library"), {QStringLiteral(".t4l")}, QStringLiteral("PE00")},
        {QStringLiteral("Sequence Templates"), {QStringLiteral(".t4s")}, QStringLiteral("PE01")},
        {QStringLiteral("Rodev Data"), {QStringLiteral(".tt4")}, QStringLiteral("PE01")},
        {QStringLiteral("Raw Sysex Data"), {QStringLiteral(".syx")}, QStringLiteral("PE01")},
        {QStringLiteral("Rodev Combo"), {QStringLiteral(".t4_c"), QStringLiteral(".syx")}, {}},
        {QStringLiteral("Rodev Combo Bank"), {QStringLiteral(".t4cb"), QStringLiteral(".syx")}, {}},
        {QStringLiteral("Rodev Combo Library"), {QStringLiteral(".t4cl")}, {}},
        {QStringLiteral("Rodev Program"), {QStringLiteral(".t4p"), QStringLiteral(".syx")}, {}},
        {QStringLiteral("Rodev Programs"),
         {QStringLiteral(".t4l"), QStringLiteral(".t4b"), QStringLiteral(".t4p"), QStringLiteral(".syx")}, {}},
        {QStringLiteral("Rodev Combos"),
         {QStringLiteral(".t4cl"), QStringLiteral(".t4cb"), QStringLiteral(".t4_c"), QStringLiteral(".syx")}, {}},
    }};
    return all;
}

} // namespace

void _Initialize()
{
    (void)types();
}

const FileType &ApplicationDsT4m() { return types()[DsT4m]; }
const FileType &ApplicationZadT4b() { return types()[ZadT4b]; }
const FileType &ApplicationDsT4l() { return types()[DsT4l]; }
const FileType &ApplicationZadT4s() { return types()[ZadT4s]; }
const FileType &ApplicationZadTt4() { return types()[ZadTt4]; }
const FileType &ApplicationZadSyx() { return types()[ZadSyx]; }
const FileType &ApplicationZadT4C() { return types()[ZadT4C]; }
const FileType &ApplicationZadT4cb() { return types()[ZadT4cb]; }
const FileType &ApplicationZadT4cl() { return types()[ZadT4cl]; }
const FileType &ApplicationZadT4p() { return types()[ZadT4p]; }
const FileType &ApplicationZadT4ps() { return types()[ZadT4ps]; }
const FileType &ApplicationZadT4cs() { return types()[ZadT4cs]; }

// Puts a star before each extension and joins them with blanks inside the parentheses, the form
// Qt's file dialogs read. The program bank type gives "Rodev Program Bank (*.t4b *.syx)".
QString nameFilter(const FileType &type)
{
    QStringList patterns;
    for (const QString &extension : type.extensions)
        patterns << QLatin1Char('*') + extension;
    return type.displayName + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace FileTypes
