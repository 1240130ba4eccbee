/*
 * Packs the sequence template list into one block of bytes between two markers, and cuts such a
 * block back into templates. installFileKind registers both directions with Files_Module, so
 * reading and writing this file kind end in the two ZAD_FileL_Module functions. templatesOf checks
 * everything on a local list; Load_Sequence_Templates calls replaceTemplates only after
 * Check::Whole, and otherwise shows why it refused.
 */
#include "SequenceTemplateFile.h"

#include "FileDialogs.h"
#include "FilesModule.h"
#include "core/SequenceTemplates.h"
#include "core/SequencerSteps.h"

namespace {

const QByteArray openMarker = QByteArrayLiteral("Rodev  Data >");
const QByteArray closeMarker = QByteArrayLiteral("< Rodev  Data");

// Shorter than this, a file holds no template (the opening marker and less
// than a few bytes).
constexpr int ShortestContents = 20;

constexpr int HighestDataByte = 127;

} // namespace

namespace SequenceTemplateFile {

Check templatesOf(const QByteArray &data, QList<QByteArray> &templates)
{
    using Seq_Module::TemplateSize;
    templates.clear();
    // Searched for, not expected at the start, so bytes before the marker, such as the zero byte
    // on disk, do not matter.
    const qsizetype open = data.indexOf(openMarker);
    if (open < 0)
        return Check::NotTemplates;
    const qsizetype from = open + openMarker.size();
    // The last closing marker ends the body: a template's name may hold the
    // marker's text.
    const qsizetype close = data.lastIndexOf(closeMarker);
    // This also catches a missing closing marker: lastIndexOf then gives -1, and from is at least
    // 13.
    if (close < from)
        return Check::NotTemplates;
    // Whole division drops a partial template at the end: 169 bytes between the markers make 2
    // templates of 82, with 5 ignored.
    const qsizetype count = (close - from) / TemplateSize;
    if (count == 0)
        return Check::Empty;
    QList<QByteArray> found;
    found.reserve(count);
    for (qsizetype k = 0; k < count; ++k) {
        const QByteArray item = data.mid(from + k * TemplateSize, TemplateSize);
        // The cast matters where char is signed: a byte of 200 would compare as -56 and pass. One
        // bad step refuses the whole file.
        for (int i = 0; i < Seq_Module::Steps; ++i)
            if (static_cast<unsigned char>(item.at(Seq_Module::TemplateStepsAt + i)) > HighestDataByte)
                return Check::BadSteps;
        found.append(item);
    }
    templates = std::move(found);
    return Check::Whole;
}

void installFileKind()
{
    using Files_Module::Kind::SequenceTemplates;
    // The bool result is dropped here; the user learns of a refusal from the message box.
    Files_Module::setKindReader(SequenceTemplates, [](const QByteArray &data, int, const QString &) {
        ZAD_FileL_Module::Load_Sequence_Templates(data);
    });
    Files_Module::setKindWriter(SequenceTemplates, [](int) { return ZAD_FileL_Module::Save_Sequence_Templates(); });
}

} // namespace SequenceTemplateFile

namespace ZAD_FileL_Module {

QByteArray Save_Sequence_Templates()
{
    if (!Seq_Module::SEQ_COL)
        return {};
    QByteArray contents = openMarker;
    for (const QByteArray &item : *Seq_Module::SEQ_COL)
        contents += item;
    // An empty list leaves only the 13-byte opening marker, which is below 20; a single 82-byte
    // template already makes 95.
    if (contents.size() < ShortestContents) {
        FileDialogCalls::showMessage(QStringLiteral("Nothing to save."));
        return {};
    }
    return contents + closeMarker;
}

bool Load_Sequence_Templates(const QByteArray &data)
{
    using SequenceTemplateFile::Check;
    QList<QByteArray> templates;
    switch (SequenceTemplateFile::templatesOf(data, templates)) {
    case Check::NotTemplates:
        FileDialogCalls::showMessage(
            QStringLiteral("This is not a sequence template file, or it is damaged; the templates were not changed."));
        return false;
    case Check::Empty:
        FileDialogCalls::showMessage(
            QStringLiteral("This sequence template file holds no template; the templates were not changed."));
        return false;
    case Check::BadSteps:
        FileDialogCalls::showMessage(QStringLiteral(
            "This sequence template file holds step values above 127 and is damaged; the templates were not changed."));
        return false;
    case Check::Whole:
        break;
    }
    Seq_Module::replaceTemplates(templates);
    return true;
}

} // namespace ZAD_FileL_Module
