/*
 * Saves and loads files of sequence templates through the general file module, with fake dialogs
 * supplying the paths and a fake list recording what would be shown. A file is an optional zero
 * byte, an opening marker, templates of 82 bytes each and a closing marker. The fixture registers
 * the reader and writer for this kind before each test and removes them afterwards. The tests put
 * templates into the shared list, save or load, then compare the list, the display and the
 * messages. A damaged file has to leave the held list as it was.
 */
#include "FileTestHelpers.h"

#include "core/SequenceTemplates.h"
#include "core/Catalogue.h"
#include "core/SequencerSteps.h"
#include "core/Stores.h"
#include "files/FilesModule.h"
#include "files/SequenceTemplateFile.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeTemplateList.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Kind = Files_Module::Kind;

namespace {

const QByteArray Open("Rodev  Data >");
const QByteArray Close("< Rodev  Data");

// Template n: its name, steps n, n + 1, ... (mod 128), tempo 200 + n (above
// 127 like any fast tempo), clock divide n.
QByteArray item(int n, const QByteArray &name = {})
{
    // Padded with spaces or cut to 16 bytes, so that the steps start at offset 16 whatever the
    // name's length.
    QByteArray t = (name.isEmpty() ? QByteArray("Template ") + QByteArray::number(n) : name).leftJustified(16, ' ', true);
    for (int i = 0; i < 64; ++i)
        t += static_cast<char>((n + i) % 128);
    // Tempo and divide bring a template to 16 + 64 + 1 + 1 = 82 bytes. The tempo fits into one
    // byte as long as n is at most 55.
    t += static_cast<char>(200 + n);
    t += static_cast<char>(n);
    return t;
}

} // namespace

class SequenceTemplateFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeFileDialogs dialogs;
    FakeTemplateList list;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Seq_Module::initialize();
        SequenceTemplateFile::installFileKind();
    }
    void TearDown() override
    {
        // The registration sits in the file module and outlives the fixture, so it is taken back
        // here.
        Files_Module::setKindReader(Kind::SequenceTemplates, nullptr);
        Files_Module::setKindWriter(Kind::SequenceTemplates, nullptr);
    }

    void holdTemplates(const QList<QByteArray> &items) { Seq_Module::replaceTemplates(items); }

    // The result only tells whether the input file could be written. A refused load still gives
    // true, so callers have to look at the list and the messages.
    bool load(const QByteArray &fileBytes)
    {
        const QString path = dir.filePath(QStringLiteral("in.t4s"));
        if (!FileTest::writeRaw(path, fileBytes))
            return false;
        dialogs.openPaths.append(path);
        Files_Module::F_LOAD(Kind::SequenceTemplates, QString(), 0);
        return true;
    }
};

TEST_F(SequenceTemplateFileTest, SavedTemplatesLoadBackInTheirOrder)
{
    // The second name holds the closing marker's text.
    const QList<QByteArray> items{item(1), item(2, "x< Rodev  Data"), item(3)};
    holdTemplates(items);
    const QString path = dir.filePath(QStringLiteral("three.t4s"));
    dialogs.savePaths.append(path);
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::SequenceTemplates, QString(), 0, {}));

    const QByteArray onDisk = FileTest::readAll(path);
    // 1 zero byte + 13 for the opening marker + 3 x 82 + 13 for the closing one.
    EXPECT_EQ(onDisk.size(), 273);
    EXPECT_EQ(onDisk, QByteArray(1, '\0') + Open + items[0] + items[1] + items[2] + Close);

    // Emptied first, so that the templates compared below can only come from the file.
    Seq_Module::clearTemplates();
    ASSERT_TRUE(load(onDisk));
    ASSERT_TRUE(Seq_Module::SEQ_COL);
    EXPECT_EQ(*Seq_Module::SEQ_COL, items);
    EXPECT_EQ(list.numbers, (QStringList{"001", "002", "003"}));
    EXPECT_EQ(list.names.at(1), items[1].left(16));
    EXPECT_TRUE(list.visible);
    EXPECT_EQ(list.height, 65);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SequenceTemplateFileTest, ALoadReplacesTheListAndIgnoresARestShorterThanATemplate)
{
    // Three held against two loaded: appending or overwriting in place would leave more than two.
    holdTemplates({item(9), item(8), item(7)});
    // The 40 bytes after the second template are fewer than 82 and are dropped. There is no
    // leading zero byte here, and the file is accepted all the same.
    ASSERT_TRUE(load(Open + item(1) + item(2) + QByteArray(40, 'r') + Close));
    EXPECT_EQ(*Seq_Module::SEQ_COL, (QList<QByteArray>{item(1), item(2)}));
    EXPECT_EQ(list.numbers, (QStringList{"001", "002"}));
}

TEST_F(SequenceTemplateFileTest, ADamagedFileIsRefusedWholeAndTheListStaysAsItWas)
{
    QByteArray badStep = item(5);
    // Step 40, counted after the 16 name bytes, becomes 128, one above the highest value allowed.
    badStep[16 + 40] = static_cast<char>(0x80);
    struct Case
    {
        const char *what;
        QByteArray file;
    };
    // The 81 bytes are one short of a template. In the last case the first template is good, but
    // it must not be taken on its own.
    const Case cases[] = {
        {"cut short, no closing marker", Open + item(1) + item(2).left(30)},
        {"no markers at all", QByteArray(300, 'z')},
        {"closing marker before the opening one", Close + item(1) + Open},
        {"nothing between the markers", Open + Close},
        {"less than a template", Open + QByteArray(81, 'a') + Close},
        {"a step value above 127", Open + item(1) + badStep + Close},
    };
    const QList<QByteArray> held{item(20), item(21)};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        holdTemplates(held);
        dialogs.messages.clear();
        ASSERT_TRUE(load(QByteArray(1, '\0') + c.file));
        EXPECT_EQ(*Seq_Module::SEQ_COL, held);
        EXPECT_EQ(list.numbers, (QStringList{"001", "002"}));
        EXPECT_EQ(dialogs.messages.size(), 1);
    }
}

TEST_F(SequenceTemplateFileTest, NothingToSaveWithoutTemplates)
{
    // No list yet: no dialog, no message.
    EXPECT_FALSE(Files_Module::F_SAVE(Kind::SequenceTemplates, QString(), 0, {}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.saveDialogs.isEmpty());

    Seq_Module::clearTemplates();
    EXPECT_FALSE(Files_Module::F_SAVE(Kind::SequenceTemplates, QString(), 0, {}));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Nothing to save.")});
    EXPECT_TRUE(dialogs.saveDialogs.isEmpty());
}

// A list filled from a bank (or by Add) whose programs hold step bytes above
// 127 saves a file that loads back as it was: the list holds the steps within
// their limits, as a send would put them into the synth.
TEST_F(SequenceTemplateFileTest, AListFilledFromStepsAbove127SavesAFileThatLoadsBack)
{
    TestRecords::resetStores();
    Declarations::LoadLabels(); // the steps' limits
    TestRecords::fillBanks();
    // Steps 15 and 16 stand on either side of the border between the limits: 128 becomes 127 in
    // the first track, and 127 becomes 126 in the second. The 125 at step 62 is within its limit
    // and stays.
    const struct { int index, raw, held; } steps[] = {
        {0, 200, 127}, // track 1: up to a rest
        {1, 127, 127}, {15, 128, 127},
        {16, 127, 126}, // tracks 2-4: up to a reset
        {40, 255, 126}, {63, 130, 126}, {62, 125, 125},
    };
    // Program 7 of the bank becomes list entry 7. The edited program is added after the bank's 128
    // and becomes entry 128.
    Rodev_program &fromBank = *Declaration_Module::EVL_PROG[1][7];
    Rodev_program &edited = *Declaration_Module::T4_PRGE[0];
    for (const auto &s : steps) {
        // The steps start at byte 120 in a program record but at byte 16 in a template.
        fromBank.Data[120 + s.index] = static_cast<char>(s.raw);
        edited.Data[120 + s.index] = static_cast<char>(s.raw);
    }

    Seq_Module::loadTemplatesFromBank(1);
    Seq_Module::addCurrentTemplate();
    ASSERT_EQ(Seq_Module::SEQ_COL->size(), 129);
    for (const QByteArray &item : {Seq_Module::SEQ_COL->at(7), Seq_Module::SEQ_COL->at(128)})
        for (const auto &s : steps)
            EXPECT_EQ(static_cast<unsigned char>(item.at(16 + s.index)), s.held) << s.index;
    // Taken after the limits were applied, so the file is compared with what the list held and not
    // with the raw bytes of the programs.
    const QList<QByteArray> held = *Seq_Module::SEQ_COL;

    const QString path = dir.filePath(QStringLiteral("bank.t4s"));
    dialogs.savePaths.append(path);
    ASSERT_TRUE(Files_Module::F_SAVE(Kind::SequenceTemplates, QString(), 0, {}));
    Seq_Module::clearTemplates();
    ASSERT_TRUE(load(FileTest::readAll(path)));
    ASSERT_TRUE(Seq_Module::SEQ_COL);
    EXPECT_EQ(*Seq_Module::SEQ_COL, held);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(QLatin1Char('\n')).toStdString();
}
