#pragma once

// The sequence template file (.t4s, file kind 16): "Rodev  Data >", the
// 82-byte templates of the list back to back, "< Rodev  Data"; on disk one
// zero byte stands before them.
//
// A file is checked whole before the list changes: one without both markers,
// without a whole template, or with a step value above 127 gets a message and
// leaves the list as it was. Bytes after the last whole template are ignored.

#include <QByteArray>
#include <QList>

namespace ZAD_FileL_Module {

// The file's contents, or empty when there is nothing to save: no template
// list yet (no message), or an empty one ("Nothing to save.").
QByteArray Save_Sequence_Templates();

// Replaces the template list with the templates of the file; true when it
// did. A refused file changes nothing.
bool Load_Sequence_Templates(const QByteArray &data);

} // namespace ZAD_FileL_Module

namespace SequenceTemplateFile {

enum class Check {
    Whole,      // templates in the list
    NotTemplates, // markers missing or out of order
    Empty,      // no whole template between the markers
    BadSteps,   // a step value above 127
};

// Cuts a file into its templates without changing anything.
Check templatesOf(const QByteArray &data, QList<QByteArray> &templates);

// Binds the reader and writer of file kind 16.
void installFileKind();

} // namespace SequenceTemplateFile
