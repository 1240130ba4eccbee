#include "controls/ListMenus.h"
#include "core/BankLists.h"
#include "core/Clipboards.h"
#include "core/DumpMessages.h"
#include "core/SoundPlaces.h"
#include "support/FakeFileDialogs.h"
#include "support/MenuTestText.h"
#include "support/MidiViewFakes.h"

#include <gtest/gtest.h>

using namespace Declaration_Module;
using TestMenus::shown;

namespace {

// Items as "caption|tag", a disabled one marked "(off)".
struct RenameLog : RenameDialogView
{
    QStringList opened;
    void Set_RenameP(const ProgramRef &p, int bank, int slot, const QString &source) override
    {
        opened << QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(p->Name()).trimmed()).arg(bank).arg(slot).arg(source);
    }
    void Set_RenameC(const ComboRef &c, int bank, int slot, const QString &source) override
    {
        opened << QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(c->Name()).trimmed()).arg(bank).arg(slot).arg(source);
    }
};

class ListMenus : public TestMidi::MidiFixture
{
protected:
    FakeFileDialogs dialogs;
    RenameLog rename;
    std::optional<TestMidi::Registration<RenameDialogView>> renameRegistration;
    QList<PopupMenus::Item> lastMenu;
    QString choice; // the tag of the item chosen; a null string dismisses the menu

    void SetUp() override
    {
        MidiFixture::SetUp();
        TestRecords::fillBanks();
        EVL_PROG[1][20]->SetName("  Glass & Keys");
        TRT_COMB[0][7]->SetName("Big Split");
        renameRegistration.emplace(&rename);
        PopupMenus::setChooser([this](const QList<PopupMenus::Item> &items, QPoint) {
            lastMenu = items;
            for (int i = 0; i < items.size(); ++i) {
                if (!choice.isNull() && items.at(i).tag == choice && items.at(i).caption != QLatin1String("-"))
                    return i;
            }
            return -1;
        });
    }

    void TearDown() override
    {
        PopupMenus::setChooser({});
        MidiFixture::TearDown();
    }

    // Opens the program menu on row B021 (the list sets the row first) and
    // chooses the item with that tag.
    void chooseOnB021(const QString &tag)
    {
        MenuBankNo = 1;
        MenuProgNo = 20;
        choice = tag;
        world->clearSent();
        ModPop::SetQMQCMenuP(EVL_PROG[1][20]->Name());
    }
};

TEST_F(ListMenus, ItemsNameTheSoundAndTheFirstClipboardEntry)
{
    EXPECT_EQ(shown(ModPop::programListMenu(EVL_PROG[1][20]->Name())),
              (QStringList{"Copy Glass & Keys|C", "Paste Program|", "Rename Glass & Keys|R", "-|", "Save Glass & Keys|S",
                           "Load Program|L", "-|", "Initialize|I"}));
    EXPECT_EQ(shown(ModPop::comboListMenu(TRT_COMB[0][7]->Name())),
              (QStringList{"Copy Big Split|C", "Paste Combo|", "Rename Big Split|R", "-|", "Save Big Split|S",
                           "Load Combo|L", "-|", "Initialize|I"}));
    // A name holding a line break shows on one line, as it shows everywhere.
    EXPECT_EQ(shown(ModPop::programListMenu(QByteArray("Bass\nLead      "))).at(0), QStringLiteral("Copy Bass Lead|C"));
    // A name of blanks only leaves the item's word and one blank.
    EXPECT_EQ(shown(ModPop::programListMenu(QByteArray(16, ' '))).mid(0, 3),
              (QStringList{"Copy |C", "Paste Program|", "Rename |R"}));

    // After the first copy of the run the paste item names entry 0, also when
    // the latest copy copied nothing.
    EVL_PROG[0][0]->SetName("First One       ");
    ModPop::CopyProgram(*EVL_PROG[0][0], true);
    ModPop::CopyProgram(*EVL_PROG[0][1], false);
    COPY_PROG_COUNT = 0;
    EXPECT_EQ(shown(ModPop::programListMenu(EVL_PROG[1][20]->Name())).at(1), QStringLiteral("Paste First One|P"));
    ModPop::CopyCombo(*TRT_COMB[0][7], true);
    EXPECT_EQ(shown(ModPop::comboListMenu(TRT_COMB[0][3]->Name())).at(1), QStringLiteral("Paste Big Split|P"));

    // Without the rename dialog its item cannot be chosen.
    renameRegistration.reset();
    EXPECT_EQ(shown(ModPop::programListMenu(EVL_PROG[1][20]->Name())).at(2), QStringLiteral("Rename Glass & Keys|R (off)"));
}

// Each item acts on the row the menu was opened on, through its list action.
TEST_F(ListMenus, EachItemActsOnTheRowItWasOpenedOn)
{
    // Copy: the clipboard becomes exactly this program, whatever it held.
    for (int i = 0; i < 5; ++i)
        ModPop::CopyProgram(*EVL_PROG[0][i], i == 0);
    chooseOnB021(QStringLiteral("C"));
    EXPECT_EQ(COPY_PROG_COUNT, 1);
    EXPECT_EQ(COPY_PRG[0]->Data, EVL_PROG[1][20]->Data);
    EXPECT_TRUE(toSynth().isEmpty());

    // Paste: the whole clipboard from this row on.
    ModPop::CopyProgram(*EVL_PROG[3][3], true);
    ModPop::CopyProgram(*EVL_PROG[3][4], false);
    chooseOnB021(QStringLiteral("P"));
    EXPECT_EQ(EVL_PROG[1][20]->Data, EVL_PROG[3][3]->Data);
    EXPECT_EQ(EVL_PROG[1][21]->Data, EVL_PROG[3][4]->Data);
    EXPECT_EQ(toSynth(), (QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[1][20], 1, 20),
                                             ZZZZZ::Format_Rodev_Program(*EVL_PROG[1][21], 1, 21)}));

    chooseOnB021(QStringLiteral("R"));
    EXPECT_EQ(rename.opened, QStringList{QString::fromLatin1(EVL_PROG[1][20]->Name()).trimmed() + QStringLiteral(" 1 20 BN")});

    chooseOnB021(QStringLiteral("S"));
    ASSERT_EQ(dialogs.saveDialogs.size(), 1);
    EXPECT_EQ(dialogs.saveDialogs[0].typeName, QStringLiteral("Rodev Program"));

    // Load goes into the edit buffer, not into the row (the dialog is cancelled here).
    chooseOnB021(QStringLiteral("L"));
    ASSERT_EQ(dialogs.openDialogs.size(), 1);
    EXPECT_EQ(dialogs.openDialogs[0].typeName, QStringLiteral("Rodev Program"));

    // Initialize: the slot, in memory and in the synth, without a question.
    chooseOnB021(QStringLiteral("I"));
    Rodev_program initial;
    initial.INITIALIZE();
    EXPECT_EQ(EVL_PROG[1][20]->Data, initial.Data);
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(initial, 1, 20)});
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// The paste item of an empty clipboard, a dismissed menu and a combo row's
// copy: nothing happens but what the item says.
TEST_F(ListMenus, NothingHappensWithoutAChoice)
{
    const QByteArray row = EVL_PROG[1][20]->Data;
    chooseOnB021(QStringLiteral("")); // "Paste Program", the empty clipboard's item
    EXPECT_EQ(lastMenu.at(1).caption, QStringLiteral("Paste Program"));
    chooseOnB021(QString()); // dismissed
    EXPECT_EQ(EVL_PROG[1][20]->Data, row);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(ModPop::clipboardProgram(), nullptr);

    MenuBankNo = 0;
    MenuProgNo = 7;
    choice = QStringLiteral("C");
    ModPop::SetQMQCMenuC(TRT_COMB[0][7]->Name());
    EXPECT_EQ(COPY_CMB_COUNT, 1);
    EXPECT_EQ(COPY_CMB[0]->Name().trimmed(), QByteArray("Big Split"));
    EXPECT_EQ(ModPop::clipboardProgram(), nullptr);
}

} // namespace
