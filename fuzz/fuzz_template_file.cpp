// The sequence template file (.t4s), as file kind 16 hands it to its reader.
// A file is checked whole before the template list changes: a refused file
// leaves the list exactly as it was; an accepted one fills it with whole
// 82-byte templates whose step bytes are all data bytes, and the list saved
// again reads back to the same templates.
//
// Input: the file's bytes.

#include "FuzzSupport.h"

#include "core/SequenceTemplates.h"
#include "core/SequencerSteps.h"
#include "files/SequenceTemplateFile.h"

namespace {

QByteArray templateBytes(char name, char step)
{
    QByteArray item = QByteArray(Seq_Module::TemplateNameSize, name);
    item += QByteArray(Seq_Module::Steps, step);
    item += '\x78';
    item += '\x04';
    return item;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    const QByteArray open = "Rodev  Data >";
    const QByteArray close = "< Rodev  Data";
    // The writer's own files: the templates of a factory bank, and one.
    Fuzz::loadFactoryBanks();
    Seq_Module::initialize();
    Seq_Module::loadTemplatesFromBank(1);
    const QByteArray bank = QByteArray(1, '\0') + ZAD_FileL_Module::Save_Sequence_Templates();
    Seq_Module::clearTemplates();
    Seq_Module::addCurrentTemplate();
    const QByteArray one = QByteArray(1, '\0') + ZAD_FileL_Module::Save_Sequence_Templates();
    return {
        bank,
        one,
        QByteArray(1, '\0') + open + templateBytes('A', '\x3C') + templateBytes('B', '\x7E') + close,
        open + templateBytes('C', '\x7F') + QByteArray(40, 'r') + close,
        open + templateBytes('D', '\x40').replace(20, 1, "\x80") + close,
        open + close,
        QByteArray("no markers at all"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = Fuzz::bytes(data, size);
    Seq_Module::initialize();
    // A list already held, which a refused file must leave alone.
    Seq_Module::SEQ_COL.emplace();
    Seq_Module::SEQ_COL->append(templateBytes('H', '\x10'));
    const QList<QByteArray> before = *Seq_Module::SEQ_COL;

    if (!ZAD_FileL_Module::Load_Sequence_Templates(file)) {
        FUZZ_CHECK(Seq_Module::SEQ_COL && *Seq_Module::SEQ_COL == before);
        return 0;
    }
    FUZZ_CHECK(Seq_Module::SEQ_COL && !Seq_Module::SEQ_COL->isEmpty());
    const QList<QByteArray> loaded = *Seq_Module::SEQ_COL;
    for (const QByteArray &item : loaded) {
        FUZZ_CHECK(item.size() == Seq_Module::TemplateSize);
        for (int i = 0; i < Seq_Module::Steps; ++i)
            FUZZ_CHECK(static_cast<unsigned char>(item.at(Seq_Module::TemplateStepsAt + i)) <= 127);
    }
    const QByteArray saved = ZAD_FileL_Module::Save_Sequence_Templates();
    FUZZ_CHECK(ZAD_FileL_Module::Load_Sequence_Templates(saved));
    FUZZ_CHECK(*Seq_Module::SEQ_COL == loaded);
    return 0;
}
