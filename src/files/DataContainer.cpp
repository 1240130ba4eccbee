#include "DataContainer.h"

#include "FileDialogs.h"
#include "LineFiles.h"
#include "ReplaceMarked.h"
#include "WholeFiles.h"

#include "core/BankLists.h"
#include "core/FactoryBanks.h"
#include "core/MarkerReader.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"

#include <QCryptographicHash>

#include <array>
#include <cstring>
#include <memory>

namespace ZAD_FileL_Module {

namespace {

const QByteArray containerStart = QByteArrayLiteral("Rodev  Data >");
const QByteArray containerEnd = QByteArrayLiteral("< Rodev  Data");

QByteArray programStart(int bank) { return "T4 PrgBnk " + QByteArray::number(bank) + ">"; }
QByteArray programEnd(int bank) { return "<T4 PrgBnk " + QByteArray::number(bank); }
QByteArray comboStart(int bank) { return "T4 CmbBnk " + QByteArray::number(bank) + ">"; }
QByteArray comboEnd(int bank) { return "<T4 CmbBnk " + QByteArray::number(bank); }

bool programBankExists(int bank) { return bank >= 0 && bank < Declaration_Module::ProgramBanks; }
bool comboBankExists(int bank)
{
    return bank >= 0 && bank < static_cast<int>(Declaration_Module::TRT_COMB.size());
}

QString programBankName(int bank)
{
    return QStringLiteral("Program Bank ") + QChar(QLatin1Char('A').unicode() + bank);
}

const QString comboBankName = QStringLiteral("Combo Bank");

constexpr int Slots = Declaration_Module::BankSlots;
constexpr int MarkerLength = 12;

// The five bank sections a container can hold: program banks 0-3, then the
// combo bank. A section is its start marker, the records of its 128 slots
// back to back, and its end marker.
constexpr int SectionCount = Declaration_Module::ProgramBanks + 1;
constexpr int ComboSection = Declaration_Module::ProgramBanks;

struct SectionKind
{
    QByteArray start;
    QByteArray end;
    qsizetype dataLength;
};

const std::array<SectionKind, SectionCount> &sectionKinds()
{
    static const std::array<SectionKind, SectionCount> kinds = [] {
        std::array<SectionKind, SectionCount> k;
        for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
            k[static_cast<size_t>(bank)] = {programStart(bank), programEnd(bank), Slots * Rodev_program::Size};
        k[ComboSection] = {comboStart(0), comboEnd(0), Slots * Rodev_Combo::Size};
        return k;
    }();
    return kinds;
}

// The record bytes of every whole section of a text; an empty view for a
// section the text does not hold whole.
using Sections = std::array<QByteArrayView, SectionCount>;

// The section that stands whole at `at` (start marker there, end marker
// exactly its fixed length further on), or -1.
int wholeSectionAt(QByteArrayView text, qsizetype at)
{
    const QByteArrayView rest = text.sliced(at);
    for (int k = 0; k < SectionCount; ++k) {
        const SectionKind &kind = sectionKinds()[static_cast<size_t>(k)];
        const qsizetype endAt = MarkerLength + kind.dataLength;
        if (rest.startsWith(kind.start) && rest.size() >= endAt + MarkerLength
            && rest.sliced(endAt, MarkerLength) == QByteArrayView(kind.end))
            return k;
    }
    return -1;
}

// Finds the next place where a section may start, for resynchronising
// after a damaged section. Each marker's next occurrence is kept, so that a
// text full of markers is still searched only once per marker.
class MarkerSearch
{
public:
    explicit MarkerSearch(QByteArrayView text)
        : text_(text)
    {
        next_.fill(NotSearched);
    }

    // The first position at or after `from` where a section's start marker
    // stands, or -1.
    qsizetype nextFrom(qsizetype from)
    {
        qsizetype best = -1;
        for (size_t k = 0; k < next_.size(); ++k) {
            qsizetype &at = next_[k];
            if (at == NotSearched || (at >= 0 && at < from))
                at = text_.indexOf(QByteArrayView(sectionKinds()[k].start), from);
            if (at >= 0 && (best < 0 || at < best))
                best = at;
        }
        return best;
    }

private:
    static constexpr qsizetype NotSearched = -2;
    QByteArrayView text_;
    std::array<qsizetype, SectionCount> next_{};
};

// Walks the sections in order: each starts where the previous one ended and
// is taken by its fixed length, its end marker standing where it must. What
// a name or a record holds is never searched, so marker texts inside the
// records cannot disturb the reading. Only after a damaged section is the
// text searched for the next section's start marker, to go on from there.
// The walk ends where the container's end marker stands in place of a
// section, or at the end of the text (a file cut short keeps the sections
// before the cut). Of a section that appears twice, the first whole one
// counts.
Sections readSections(QByteArrayView text)
{
    Sections sections;
    MarkerSearch search(text);
    qsizetype at = 0;
    while (at < text.size()) {
        if (text.sliced(at).startsWith(QByteArrayView(containerEnd)))
            break;
        if (const int k = wholeSectionAt(text, at); k >= 0) {
            const qsizetype length = sectionKinds()[static_cast<size_t>(k)].dataLength;
            QByteArrayView &section = sections[static_cast<size_t>(k)];
            if (section.isNull())
                section = text.sliced(at + MarkerLength, length);
            at += MarkerLength + length + MarkerLength;
            continue;
        }
        at = search.nextFrom(at + 1);
        if (at < 0)
            break;
    }
    return sections;
}

// The text that follows the container's start marker; a null view when the
// data holds no container.
QByteArrayView containerText(QByteArrayView data)
{
    const qsizetype at = data.indexOf(QByteArrayView(containerStart));
    if (at < 0)
        return {};
    return data.sliced(at + containerStart.size());
}

// Every slot of the bank gets a fresh record from the section's bytes.
template <typename Record>
void takeBank(std::array<std::shared_ptr<Record>, Slots> &slots, QByteArrayView section)
{
    for (int i = 0; i < Slots; ++i) {
        auto record = std::make_shared<Record>();
        record->SetData(section.sliced(i * Record::Size, Record::Size).toByteArray());
        slots[static_cast<size_t>(i)] = std::move(record);
    }
}

// Takes section k into its bank; false (and nothing changed) when the text
// did not hold it whole.
bool takeSection(const Sections &sections, int k)
{
    const QByteArrayView section = sections[static_cast<size_t>(k)];
    if (section.isNull())
        return false;
    if (k == ComboSection)
        takeBank(Declaration_Module::TRT_COMB[0], section);
    else
        takeBank(Declaration_Module::EVL_PROG[static_cast<size_t>(k)], section);
    return true;
}

// Every slot of section k's bank gets a new record without data.
void giveEmptyRecords(int k)
{
    if (k == ComboSection) {
        for (ComboRef &slot : Declaration_Module::TRT_COMB[0])
            slot = std::make_shared<Rodev_Combo>();
    } else {
        for (ProgramRef &slot : Declaration_Module::EVL_PROG[static_cast<size_t>(k)])
            slot = std::make_shared<Rodev_program>();
    }
}

QString sectionName(int k)
{
    return k == ComboSection ? comboBankName : programBankName(k);
}

void refreshSection(int k)
{
    for (int row = 0; row < Slots; ++row) {
        if (k == ComboSection)
            Program_Module::CmbBankList(0, row);
        else
            Program_Module::PrgBankList(k, row);
    }
}

// Appends a bank record to out: the start marker, the records of the 128
// slots, the end marker. A slot without a complete record would spoil the
// whole bank record; it first gets the initial sound (and its list row is
// refreshed). So the record's length is known before, and it is written in
// place.
template <typename Record>
void appendBankRecord(QByteArray &out, std::array<std::shared_ptr<Record>, Slots> &slots, const QByteArray &start,
                      const QByteArray &end, void (*refreshRow)(int bank, int slot), int bank)
{
    const qsizetype from = out.size();
    out.resize(from + start.size() + Slots * Record::Size + end.size());
    char *to = out.data() + from;
    auto put = [&to](const char *bytes, qsizetype size) {
        std::memcpy(to, bytes, static_cast<size_t>(size));
        to += size;
    };
    put(start.constData(), start.size());
    for (int i = 0; i < Slots; ++i) {
        std::shared_ptr<Record> &record = slots[static_cast<size_t>(i)];
        if (!record || !record->OK()) {
            record = std::make_shared<Record>();
            record->INITIALIZE();
            refreshRow(bank, i);
        }
        put(record->Data.constData(), Record::Size);
    }
    put(end.constData(), end.size());
}

// Appends the bank record to out; false (and out unchanged) for a bank that
// does not exist.
bool appendProgramBank(QByteArray &out, int bank)
{
    if (!programBankExists(bank))
        return false;
    appendBankRecord(out, Declaration_Module::EVL_PROG[static_cast<size_t>(bank)], programStart(bank),
                     programEnd(bank), Program_Module::PrgBankList, bank);
    return true;
}

bool appendComboBank(QByteArray &out, int bank)
{
    if (!comboBankExists(bank))
        return false;
    appendBankRecord(out, Declaration_Module::TRT_COMB[static_cast<size_t>(bank)], comboStart(bank), comboEnd(bank),
                     Program_Module::CmbBankList, bank);
    return true;
}

void appendAllBanks(QByteArray &out)
{
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
        appendProgramBank(out, bank);
    appendComboBank(out, 0);
}

} // namespace

bool Get_Program_Bank(const QByteArray &text, int bank)
{
    return programBankExists(bank) && takeSection(readSections(text), bank);
}

bool Get_Combo_Bank(const QByteArray &text, int bank)
{
    return comboBankExists(bank) && takeSection(readSections(text), ComboSection);
}

QByteArray Set_Program_Bank(int bank)
{
    QByteArray record;
    record.reserve(ProgramBankRecordLength);
    return appendProgramBank(record, bank) ? record : QByteArray();
}

QByteArray Set_Combo_Bank(int bank)
{
    QByteArray record;
    record.reserve(ComboBankRecordLength);
    return appendComboBank(record, bank) ? record : QByteArray();
}

QByteArray FormatRodev()
{
    QByteArray all;
    all.reserve(ContainerLength);
    appendAllBanks(all);
    return all;
}

QByteArray Save_Rodev_All()
{
    QByteArray all;
    all.reserve(ContainerLength);
    all.append(containerStart);
    appendAllBanks(all);
    all.append(containerEnd);
    return all;
}

bool Save_Rodev(const QString &path)
{
    return ZZZZZ::Save_Settings(path, Save_Rodev_All());
}

namespace {

// Every slot of section k's bank marked or not.
void markSection(int k, bool marked)
{
    if (k == ComboSection)
        SlotMarks::setComboBankMarks(0, marked);
    else
        SlotMarks::setProgramBankMarks(k, marked);
}

// Takes every whole section into its bank, marks its slots as changed on the
// computer and refreshes its rows; returns the names of the banks that keep
// what they held.
QStringList loadBanks(const Sections &sections)
{
    QStringList kept;
    for (int k = 0; k < SectionCount; ++k) {
        if (takeSection(sections, k)) {
            markSection(k, true);
            refreshSection(k);
        } else {
            kept << sectionName(k);
        }
    }
    return kept;
}

} // namespace

QStringList Load_Rodev_Data(const QByteArray &text)
{
    return loadBanks(readSections(text));
}

bool Load_Rodev_All(const QByteArray &data)
{
    const Sections sections = readSections(containerText(data));
    // The banks the file replaces: marked slots among them are asked about first.
    std::vector<ReplaceMarked::Bank> replaced;
    for (int k = 0; k < SectionCount; ++k) {
        if (!sections[static_cast<size_t>(k)].isNull())
            replaced.push_back({k == ComboSection, k == ComboSection ? 0 : k});
    }
    if (!replaced.empty() && !ReplaceMarked::mayReplace(replaced))
        return false;
    const QStringList kept = loadBanks(sections);
    if (kept.size() == SectionCount) {
        FileDialogCalls::showMessage(QStringLiteral("This file holds no Rodev data; nothing was loaded."));
        return false;
    }
    if (!kept.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("These banks could not be read from the file and were left as they were: %1.")
                .arg(kept.join(QStringLiteral(", "))));
    }
    return true;
}

QStringList PreLoad_App(const QByteArray &text, bool report)
{
    const Sections saved = readSections(containerText(text));
    // The factory text is compiled in and never changes: read once.
    static const Sections factory = readSections(FactoryBanks::text());
    QStringList fromFactory;
    for (int k = 0; k < SectionCount; ++k) {
        if (takeSection(saved, k))
            continue;
        fromFactory << sectionName(k);
        if (!takeSection(factory, k))
            giveEmptyRecords(k);
    }
    if (report && !text.isEmpty() && !fromFactory.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("The banks saved when the editor last closed could not all be read. "
                           "These banks hold the factory sounds instead: %1.")
                .arg(fromFactory.join(QStringLiteral(", "))));
    }
    return fromFactory;
}

QString autosavePath()
{
    if (Declarations::app_pref_path.isEmpty())
        return {};
    return Declarations::app_pref_path + QStringLiteral("Rodev4.dat");
}

bool PreSave_App()
{
    const QString path = autosavePath();
    if (path.isEmpty()) {
        FileDialogCalls::showMessage(
            QStringLiteral("The banks could not be saved: the preferences folder is not known."));
        return false;
    }
    const QByteArray container = Save_Rodev_All();
    if (!ZZZZZ::Save_Settings(path, container))
        return false;
    // The marks name the autosave as it stands in its file: the zero byte, then the container.
    const QByteArray autosaveFile = QByteArray(1, '\0') + container;
    QString error;
    if (!LineFiles::writeWholeFile(marksPath(), Format_Slot_Marks(autosaveFile), &error)) {
        FileDialogCalls::showMessage(WholeFiles::writeFailureText(marksPath(), error));
        return false;
    }
    return true;
}

namespace {

const QString marksHeading = QStringLiteral("Rodev slot marks 2");
const QString autosaveLead = QStringLiteral("autosave sha256 ");

QString autosaveLine(const QByteArray &autosaveFile)
{
    return autosaveLead + QString::fromLatin1(QCryptographicHash::hash(autosaveFile, QCryptographicHash::Sha256).toHex());
}

bool markedInSection(int k, int slot)
{
    return k == ComboSection ? SlotMarks::comboMarked(0, slot) : SlotMarks::programMarked(k, slot);
}

} // namespace

QString marksPath()
{
    if (Declarations::app_pref_path.isEmpty())
        return {};
    return Declarations::app_pref_path + QStringLiteral("Rodev4.marks");
}

QByteArray Format_Slot_Marks(const QByteArray &autosaveFile)
{
    QByteArray text = LineFiles::textLine(marksHeading) + LineFiles::textLine(autosaveLine(autosaveFile));
    for (int k = 0; k < SectionCount; ++k) {
        QString line(Slots, QLatin1Char('0'));
        for (int slot = 0; slot < Slots; ++slot) {
            if (markedInSection(k, slot))
                line[slot] = QLatin1Char('1');
        }
        text += LineFiles::textLine(line);
    }
    return text;
}

QString marksMismatchText()
{
    return QStringLiteral("The marks of changed slots did not match the saved banks: every slot is marked until it "
                          "is sent or received.");
}

bool Load_Slot_Marks(const QByteArray &bytes, const QByteArray &autosaveFile, const QStringList &notFromAutosave)
{
    // Checked whole before any mark is set: a damaged file counts for nothing.
    constexpr int MarkLinesFrom = 2;
    const QStringList lines = LineFiles::splitLines(bytes, SectionCount + MarkLinesFrom + 1);
    if (lines.size() != SectionCount + MarkLinesFrom || lines.at(0) != marksHeading
        || lines.at(1) != autosaveLine(autosaveFile))
        return false;
    for (int k = 0; k < SectionCount; ++k) {
        const QString &line = lines.at(k + MarkLinesFrom);
        if (line.size() != Slots)
            return false;
        for (const QChar c : line) {
            if (c != QLatin1Char('0') && c != QLatin1Char('1'))
                return false;
        }
    }
    for (int k = 0; k < SectionCount; ++k) {
        if (notFromAutosave.contains(sectionName(k)))
            continue;
        const QString &line = lines.at(k + MarkLinesFrom);
        for (int slot = 0; slot < Slots; ++slot) {
            const bool marked = line.at(slot) == QLatin1Char('1');
            if (k == ComboSection)
                SlotMarks::setComboMark(0, slot, marked);
            else
                SlotMarks::setProgramMark(k, slot, marked);
        }
    }
    return true;
}

bool PreLoad_Slot_Marks(const QByteArray &autosaveFile, const QStringList &notFromAutosave, QString *toTell)
{
    if (toTell)
        toTell->clear();
    QByteArray bytes;
    const QString path = marksPath();
    if (!path.isEmpty() && LineFiles::readConfigFile(path, bytes) && Load_Slot_Marks(bytes, autosaveFile, notFromAutosave))
        return true;
    // Which sounds the synth lacks is not known: every sound from the
    // autosave counts as the computer's only until it is sent or received.
    bool marked = false;
    for (int k = 0; k < SectionCount; ++k) {
        if (notFromAutosave.contains(sectionName(k)))
            continue;
        markSection(k, true);
        marked = true;
    }
    if (marked && toTell)
        *toTell = marksMismatchText();
    else if (marked)
        FileDialogCalls::showMessage(marksMismatchText());
    return false;
}

} // namespace ZAD_FileL_Module
