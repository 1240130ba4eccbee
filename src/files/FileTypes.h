#pragma once

#include <QString>
#include <QStringList>

// The twelve kinds of file the editor offers in its open and save dialogs.
namespace FileTypes {

struct FileType
{
    QString displayName;
    QStringList extensions; // each with its leading dot
    QString macCreator;     // empty where the type has none
};

// Creates the twelve types once; the accessors below also create them on
// first use, so calling this at start only fixes the moment.
void _Initialize();

const FileType &ApplicationDsT4m();
const FileType &ApplicationZadT4b();
const FileType &ApplicationDsT4l();
const FileType &ApplicationZadT4s();
const FileType &ApplicationZadTt4();
const FileType &ApplicationZadSyx();
const FileType &ApplicationZadT4C();
const FileType &ApplicationZadT4cb();
const FileType &ApplicationZadT4cl();
const FileType &ApplicationZadT4p();
const FileType &ApplicationZadT4ps();
const FileType &ApplicationZadT4cs();

// The dialog filter of a type: "Rodev Program (*.t4p *.syx)".
QString nameFilter(const FileType &type);

} // namespace FileTypes
