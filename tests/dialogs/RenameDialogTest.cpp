/*
 * Drives the rename dialog through its widgets and checks where OK writes the name and category. A
 * place code with a bank and slot says which stored sound is meant: a bank slot, a library entry,
 * an edit buffer, or a sound kept by another window. The fixture fills all of these, stands in for
 * the windows and the category menu, and compares snapshots of the stored sounds before and after.
 * Messages to the synth are compared as complete lists, so an extra one fails as well as a lacking
 * one.
 */
#include "core/BankLists.h"
#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/SoundPlaces.h"
#include "dialogs/renwin.h"
#include "files/Libraries.h"
#include "platform/PopupMenus.h"
#include "support/MidiViewFakes.h"
#include "support/ParameterViewFakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Declaration_Module;
using TestMidi::nrpnMessages;

namespace {

QByteArray name16(const char *text)
{
    // Pads with blanks and, through the last argument, also cuts, so the result is 16 bytes for
    // any text.
    return QByteArray(text).leftJustified(16, ' ', true);
}

// The window that keeps (snapshots, phantom banks) or shows (libraries) the
// sounds of one place code, with a log of the rows it was told to show anew.
struct Owner : SoundPlaceOwner
{
    QString code;
    // Points at the fixture's log, shared by the owners, and must be set before renamed is called.
    QStringList *log = nullptr;
    std::map<std::pair<int, int>, ProgramRef> programs;
    std::map<std::pair<int, int>, ComboRef> combos;

    ProgramRef program(int bank, int slot) override
    {
        // A place that is not in the map gives null, which stands for a place holding no sound.
        const auto found = programs.find({bank, slot});
        return found == programs.end() ? nullptr : found->second;
    }
    ComboRef combo(int bank, int slot) override
    {
        const auto found = combos.find({bank, slot});
        return found == combos.end() ? nullptr : found->second;
    }
    void renamed(int bank, int slot, const QString &typedName) override
    {
        *log << QStringLiteral("%1 row %2 %3 \"%4\"").arg(code).arg(bank).arg(slot).arg(typedName);
    }
};

class RenameDialog : public TestMidi::MidiFixture
{
protected:
    QStringList ownerLog;
    // A std::map keeps its elements where they are, so the registrations can hold pointers to the
    // owners.
    std::map<QString, Owner> owners;
    // Declared after the owners and so destroyed before them; clearing it is how a test takes the
    // windows away.
    std::vector<std::unique_ptr<SoundPlaces::Registration>> registrations;
    int categoryChoice = -1;
    int categoryMenus = 0;

    void SetUp() override
    {
        MidiFixture::SetUp();
        PRG_Lib_Module::initialize();
        CMB_Lib_Module::initialize();
        TestRecords::fillBanks();
        // Gives each category a label that shows its number, so "Cat3" on the dialog means
        // category 3.
        for (int i = 0; i < 24; ++i)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(i)] = QStringLiteral("Cat%1").arg(i);
        // Makes entries 0 to 2 in library 5 of both kinds; the LL and LC cases open entries 1 and
        // 2.
        for (int i = 0; i < 3; ++i) {
            PRG_Lib_Module::AddPresetToLibLg(*TestRecords::patternProgram(700 + i), 5);
            CMB_Lib_Module::AddPresetToLibLg(*TestRecords::patternCombo(700 + i), 5);
        }
        for (const char *code : {"SNP", "SNC", "PHP", "PHC", "LL", "LC"}) {
            Owner &owner = owners[QLatin1String(code)];
            owner.code = QLatin1String(code);
            owner.log = &ownerLog;
        }
        // The places used by the cases below: 0/2 for the snapshot codes and 7/90 for the phantom
        // codes.
        owners[QStringLiteral("SNP")].programs[{0, 2}] = TestRecords::patternProgram(800);
        owners[QStringLiteral("SNC")].combos[{0, 2}] = TestRecords::patternCombo(800);
        owners[QStringLiteral("PHP")].programs[{7, 90}] = TestRecords::patternProgram(801);
        owners[QStringLiteral("PHC")].combos[{7, 90}] = TestRecords::patternCombo(801);
        for (auto &[code, owner] : owners)
            registrations.push_back(std::make_unique<SoundPlaces::Registration>(code, &owner));
        renwin::install();
        // Replaces the real popup, which would wait for a user, and checks that the menu offers
        // all 24 categories.
        PopupMenus::setChooser([this](const QList<PopupMenus::Item> &items, QPoint) {
            ++categoryMenus;
            EXPECT_EQ(items.size(), 24);
            return categoryChoice;
        });
    }

    void TearDown() override
    {
        // The chooser captures this fixture, so it must be gone before the fixture is.
        PopupMenus::setChooser({});
        if (renwin *dialog = renwin::current())
            dialog->close();
        // Deferred deletions run only when they are delivered, so this finishes off a closed
        // dialog while the fixture's stores still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registrations.clear();
        MidiFixture::TearDown();
    }

    // Every stored sound, by its place, so that a test sees what changed.
    QMap<QString, QByteArray> places() const
    {
        // The bytes are held by value, so a later write to a record does not change a map taken
        // before it. The keys have the form that the place field of the test cases uses, such as
        // "BN 2 5".
        QMap<QString, QByteArray> all;
        for (int b = 0; b < ProgramBanks; ++b)
            for (int s = 0; s < BankSlots; ++s)
                all.insert(QStringLiteral("BN %1 %2").arg(b).arg(s), EVL_PROG[b][s]->Data);
        for (int s = 0; s < BankSlots; ++s)
            all.insert(QStringLiteral("CN 0 %1").arg(s), TRT_COMB[0][s]->Data);
        for (int p = 0; p < 4; ++p)
            all.insert(QStringLiteral("ED part %1").arg(p), T4_PRGE[p]->Data);
        all.insert(QStringLiteral("CD"), T4_CMBE->Data);
        for (int i = 0; i < PRG_Lib_Module::LIB_SIZE[5]; ++i)
            all.insert(QStringLiteral("LL 5 %1").arg(i), PRG_Lib_Module::LIB_PRG[5][i]->Data);
        for (int i = 0; i < CMB_Lib_Module::LIC_SIZE[5]; ++i)
            all.insert(QStringLiteral("LC 5 %1").arg(i), CMB_Lib_Module::LIB_CMB[5][i]->Data);
        for (const auto &[code, owner] : owners) {
            for (const auto &[place, program] : owner.programs)
                all.insert(QStringLiteral("%1 %2 %3").arg(code).arg(place.first).arg(place.second), program->Data);
            for (const auto &[place, combo] : owner.combos)
                all.insert(QStringLiteral("%1 %2 %3").arg(code).arg(place.first).arg(place.second), combo->Data);
        }
        return all;
    }

    static QStringList changed(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
    {
        QStringList keys;
        // Goes through the later map only: a place that is new there compares with an empty array
        // and counts as changed, while one that has disappeared is not reported.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                keys << it.key();
        }
        return keys;
    }

    // Selects the field's text and types over it, key by key.
    static void typeName(renwin *dialog, const QString &text)
    {
        // With the whole text selected, the first key that is accepted replaces the old name.
        dialog->EText->selectAll();
        for (const QChar c : text) {
            // The event carries the character as text, so characters without a key code of their
            // own, such as an accented letter, can be typed too.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(dialog->EText, &press);
        }
        // With nothing to type, the selected text would stay, so Delete removes it.
        if (text.isEmpty())
            QTest::keyClick(dialog->EText, Qt::Key_Delete);
    }

    static void closeDialog()
    {
        // Does not close the dialog itself: it delivers the deletion that is pending after OK,
        // Cancel or close, so that renwin::current() can be checked and the next opening gets a
        // new dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The sound and place a test opens the dialog on.
struct Opened
{
    QString code;
    int bank;
    int slot;
    // Exactly one of program and combo is set, and open() picks the call by testing program.
    ProgramRef program;
    ComboRef combo;
};

void open(const Opened &o)
{
    // Goes through the view registry, so the dialog that SetUp installed must be registered;
    // otherwise nothing opens and renwin::current() stays null.
    Views::notify<RenameDialogView>([&](RenameDialogView &dialog) {
        if (o.program)
            dialog.Set_RenameP(o.program, o.bank, o.slot, o.code);
        else
            dialog.Set_RenameC(o.combo, o.bank, o.slot, o.code);
    });
}

// Each place code: the dialog shows the sound's name and category, and OK
// writes the typed name (cut to 16 printable characters) and the chosen
// category into that place only, shows it where the place is shown, and
// tells the synth only for bank slots and edit buffers.
TEST_F(RenameDialog, OkWritesOnlyThePlaceItsCodeNames)
{
    // One row for each place code. The mode is 48 for programs and 49 for combos, place is the one
    // key that may differ afterwards, and ownerLine is the row its window is told to show, empty
    // where no window owns the place.
    struct Case
    {
        Opened opened;
        int mode;
        QString place;
        bool keepsCategory;
        QString ownerLine;
    };
    const auto &o = owners;
    const std::vector<Case> cases = {
        {{"BN", 2, 5, EVL_PROG[2][5], {}}, 48, "BN 2 5", false, {}},
        {{"CN", 0, 9, {}, TRT_COMB[0][9]}, 49, "CN 0 9", false, {}},
        {{"LL", 5, 1, PRG_Lib_Module::LIB_PRG[5][1], {}}, 48, "LL 5 1", true, "LL row 5 1 \"Glass & Steel Pa\""},
        {{"LC", 5, 2, {}, CMB_Lib_Module::LIB_CMB[5][2]}, 49, "LC 5 2", true, "LC row 5 2 \"Glass & Steel Pa\""},
        {{"SNP", 0, 2, o.at("SNP").programs.at({0, 2}), {}}, 48, "SNP 0 2", false, "SNP row 0 2 \"Glass & Steel Pa\""},
        {{"SNC", 0, 2, {}, o.at("SNC").combos.at({0, 2})}, 49, "SNC 0 2", false, "SNC row 0 2 \"Glass & Steel Pa\""},
        {{"PHP", 7, 90, o.at("PHP").programs.at({7, 90}), {}}, 48, "PHP 7 90", false, "PHP row 7 90 \"Glass & Steel Pa\""},
        {{"PHC", 7, 90, {}, o.at("PHC").combos.at({7, 90})}, 49, "PHC 7 90", false, "PHC row 7 90 \"Glass & Steel Pa\""},
        {{"ED", 0, 0, T4_PRGE[0], {}}, 48, "ED part 0", false, {}},
        {{"CD", 0, 0, {}, T4_CMBE}, 49, "CD", false, {}},
    };
    const QByteArray typed = name16("Glass & Steel Pa");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opened.code.toStdString());
        Program_Module::Rodev_Mode = c.mode;
        const auto record = [&]() -> QByteArray {
            return c.opened.program ? c.opened.program->Data : c.opened.combo->Data;
        };
        QByteArray data = record();
        // The name takes bytes 184 to 199 of a record and the category byte 117, in programs and
        // combos alike. The leading blanks are there to show that the field gets the trimmed name.
        data.replace(184, 16, name16("  Old Name"));
        data[117] = 3;
        c.opened.program ? c.opened.program->SetData(data) : c.opened.combo->SetData(data);
        // Taken after the record is prepared, so that the preparation does not count as a change.
        const QMap<QString, QByteArray> before = places();
        // Marks both libraries as saved, so an unsaved state at the end can only come from this
        // rename.
        PRG_Lib_Module::fileState().saved(QStringLiteral("Programs.t4l"));
        CMB_Lib_Module::fileState().saved(QStringLiteral("Combos.t4cl"));
        ownerLog.clear();
        world->clearSent();
        display.programs.clear();
        display.combos.clear();

        open(c.opened);
        renwin *dialog = renwin::current();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->EText->text(), QStringLiteral("Old Name"));
        EXPECT_EQ(dialog->Categ->text(), QStringLiteral("Cat3"));
        // Library entries keep their category, so the dialog hides both category widgets for them.
        EXPECT_EQ(dialog->Categ->isVisible(), !c.keepsCategory);
        EXPECT_EQ(dialog->Categ1->isVisible(), !c.keepsCategory);

        // Tests both limits in one go: the accented letter is refused, which leaves "Steel", and
        // the text stops after 16 characters, at "Pa".
        typeName(dialog, QStringLiteral("Glass & Ste\u00e9el Pad Extra"));
        EXPECT_EQ(dialog->EText->text(), QStringLiteral("Glass & Steel Pa"));
        categoryChoice = 12;
        if (!c.keepsCategory)
            QTest::mouseClick(dialog->Categ, Qt::LeftButton);
        QTest::mouseClick(dialog->PushButton2, Qt::LeftButton);
        closeDialog();
        EXPECT_EQ(renwin::current(), nullptr);

        // Compares the complete list of changed places, so a write to a second place fails here
        // too.
        EXPECT_EQ(changed(before, places()), QStringList{c.place});
        EXPECT_EQ(record().mid(184, 16), typed);
        // A library entry still has the 3 set above; the others have the 12 picked from the menu.
        EXPECT_EQ(static_cast<int>(record().at(117)), c.keepsCategory ? 3 : 12);
        EXPECT_EQ(ownerLog, c.ownerLine.isEmpty() ? QStringList() : QStringList{c.ownerLine});
        // A renamed library entry leaves its library holding what no file holds.
        EXPECT_EQ(PRG_Lib_Module::fileState().unsaved(), c.opened.code == QLatin1String("LL"));
        EXPECT_EQ(CMB_Lib_Module::fileState().unsaved(), c.opened.code == QLatin1String("LC"));

        QList<QByteArray> sent;
        // A bank slot is sent as one whole record, formatted here from the store after the rename,
        // so the message must carry the new name and category.
        if (c.opened.code == QLatin1String("BN"))
            sent << ZZZZZ::Format_Rodev_Program(*EVL_PROG[2][5], 2, 5);
        else if (c.opened.code == QLatin1String("CN"))
            sent << ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][9], 0, 9);
        // Combo parameters are numbered from 0x200: the first name character is 512 + 184 = 696
        // and the category 512 + 117 = 629.
        const int base = c.opened.code == QLatin1String("CD") ? 0x200 : 0;
        if (c.opened.code == QLatin1String("ED") || c.opened.code == QLatin1String("CD")) {
            // An edit buffer is sent parameter by parameter, the 16 name characters first and the
            // category last, and the comparison keeps that order.
            for (int i = 0; i < 16; ++i)
                sent += nrpnMessages(0, base + 184 + i, static_cast<unsigned char>(typed.at(i)));
            sent += nrpnMessages(0, base + 117, 12);
        }
        EXPECT_EQ(toSynth(), sent);
        // Nothing is taken in as if received: no record shown anew.
        EXPECT_TRUE(display.programs.empty());
        EXPECT_TRUE(display.combos.empty());
    }
}

// Names from the synth or from files may hold bytes outside printable ASCII.
// The dialog shows them, and OK keeps every byte of a name the user did not
// edit, whatever the category became; an edited name is what the user typed,
// limited as ever.
TEST_F(RenameDialog, ANameLeftAsItWasKeepsEveryByte)
{
    // The length is given, and the text fills it: 11 bytes of name and 5 blanks, among them a
    // control byte and two bytes above 0x7F.
    const QByteArray stored("Caf\xE9 Na\x01me\xFF     ", 16);
    // Shown as every name shows: a control as a blank.
    const QString shown = QString::fromLatin1(QByteArray("Caf\xE9 Na me\xFF"));
    struct Case
    {
        Opened opened;
        int mode;
    };
    const std::vector<Case> cases = {
        {{"BN", 1, 3, EVL_PROG[1][3], {}}, 48},
        {{"CN", 0, 4, {}, TRT_COMB[0][4]}, 49},
        {{"PHP", 7, 90, owners.at("PHP").programs.at({7, 90}), {}}, 48},
        {{"ED", 0, 0, T4_PRGE[0], {}}, 48},
        {{"CD", 0, 0, {}, T4_CMBE}, 49},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opened.code.toStdString());
        Program_Module::Rodev_Mode = c.mode;
        const auto record = [&]() -> QByteArray {
            return c.opened.program ? c.opened.program->Data : c.opened.combo->Data;
        };
        c.opened.program ? c.opened.program->SetName(stored) : c.opened.combo->SetName(stored);
        world->clearSent();

        open(c.opened);
        renwin *dialog = renwin::current();
        ASSERT_NE(dialog, nullptr);
        // The field text already differs from the stored bytes here, since the control shows as a
        // blank and the trailing blanks are gone. Writing the field back on OK would therefore
        // lose bytes even without an edit.
        EXPECT_EQ(dialog->EText->text(), shown);
        categoryChoice = 12;
        QTest::mouseClick(dialog->Categ, Qt::LeftButton);
        QTest::mouseClick(dialog->PushButton2, Qt::LeftButton);
        closeDialog();

        EXPECT_EQ(record().mid(184, 16), stored);
        // The new category is stored although the name was left alone, so the two are handled
        // separately.
        EXPECT_EQ(static_cast<int>(record().at(117)), 12);
        if (c.opened.code == QLatin1String("ED") || c.opened.code == QLatin1String("CD")) {
            const int base = c.opened.code == QLatin1String("CD") ? 0x200 : 0;
            QList<QByteArray> sent;
            // The cast keeps bytes above 0x7F positive: 0xE9 goes out as 233, not as a negative
            // number.
            for (int i = 0; i < 16; ++i)
                sent += nrpnMessages(0, base + 184 + i, static_cast<unsigned char>(stored.at(i)));
            sent += nrpnMessages(0, base + 117, 12);
            EXPECT_EQ(toSynth(), sent);
        }
    }

    // Typed into, the name keeps only what a typed name can hold, of what
    // the field showed (the control's blank stays a blank).
    EVL_PROG[1][3]->SetName(stored);
    open({QStringLiteral("BN"), 1, 3, EVL_PROG[1][3], {}});
    renwin *dialog = renwin::current();
    // Moves the cursor to the end without selecting, so the next key adds to the name and does not
    // replace it.
    dialog->EText->end(false);
    QTest::keyClicks(dialog->EText, QStringLiteral("!"));
    // One added character is enough to make the whole field follow the rules for typed names, so
    // both bytes above 0x7F drop out.
    EXPECT_EQ(dialog->EText->text(), QStringLiteral("Caf Na me!"));
    dialog->PushButton2_Action();
    closeDialog();
    EXPECT_EQ(EVL_PROG[1][3]->Name(), name16("Caf Na me!"));
}

// A bank slot renamed from the browser while a bank is being received: only
// the slot and its row change; the edit buffer, the current program and the
// request the transfer waits for stay as they were.
TEST_F(RenameDialog, RenamingABankSlotLeavesTheEditBufferAndATransferAlone)
{
    // Stands in for the window that lists the bank slots and notes each program row it is told to
    // set.
    struct Rows : BankSlotView
    {
        QStringList rows;
        void setProgramRow(int bank, int row, const QByteArray &name, const QString &category) override
        {
            rows << QStringLiteral("%1 %2 %3 %4").arg(bank).arg(row).arg(QString::fromLatin1(name).trimmed(), category);
        }
        void setComboRow(int, int, const QByteArray &, const QString &) override {}
    } rows;
    TestMidi::Registration<BankSlotView> registration(&rows);
    // Sets up a transfer in progress. The current program, 1/4, is not the slot renamed below,
    // 3/40, so a rename that selected its slot would show.
    Program_Module::Cur_SBn = 1;
    Program_Module::Cur_SPr = 4;
    Program_Module::Receive_ON = true;
    MIDI_Module::Receive_TYPE = 4;
    Program_Module::setRequestInFlight(5, 3, 40);
    // A copy of the bytes, which the rename cannot reach.
    const QByteArray editBuffer = T4_PRGE[0]->Data;
    EVL_PROG[3][40]->SetCat(6);

    open({QStringLiteral("BN"), 3, 40, EVL_PROG[3][40], {}});
    typeName(renwin::current(), QStringLiteral("Renamed"));
    renwin::current()->PushButton2_Action();

    EXPECT_EQ(EVL_PROG[3][40]->Name(), name16("Renamed"));
    EXPECT_EQ(rows.rows, QStringList{QStringLiteral("3 40 Renamed Cat6")});
    EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
    EXPECT_EQ(Program_Module::Cur_SBn, 1);
    EXPECT_EQ(Program_Module::Cur_SPr, 4);
    EXPECT_TRUE(Program_Module::isRequestInFlight());
    // The slot's own record is the only message; a request or an edit buffer message would make
    // the list longer.
    EXPECT_EQ(toSynth(), QList<QByteArray>{ZZZZZ::Format_Rodev_Program(*EVL_PROG[3][40], 3, 40)});
    EXPECT_TRUE(browser.programLcd.isEmpty());
    // Receive_ON is a global that outlives the fixture, so the test turns it off again.
    Program_Module::Receive_ON = false;
}

// Cancel, and the window's close box, change nothing, even after a category
// was picked; the next opening starts from the sound again.
TEST_F(RenameDialog, CancelChangesNothing)
{
    EVL_PROG[0][7]->SetCat(4);
    // Taken after SetCat, so the category 4 set for this test is part of the state to be kept.
    const QMap<QString, QByteArray> before = places();
    open({QStringLiteral("BN"), 0, 7, EVL_PROG[0][7], {}});
    typeName(renwin::current(), QStringLiteral("Other"));
    categoryChoice = 9;
    renwin::current()->Categ_MouseDown();
    // The picked category waits in the dialog's categX, and the record gets it only on OK.
    EXPECT_EQ(renwin::current()->categX, 9);
    EXPECT_EQ(renwin::current()->Categ->text(), QStringLiteral("Cat9"));
    QTest::mouseClick(renwin::current()->PushButton1, Qt::LeftButton);
    closeDialog();
    EXPECT_EQ(renwin::current(), nullptr);

    open({QStringLiteral("BN"), 0, 7, EVL_PROG[0][7], {}});
    // The 9 picked before Cancel went with the old dialog; this one reads 4 from the record again.
    EXPECT_EQ(renwin::current()->Categ->text(), QStringLiteral("Cat4"));
    // A dismissed category menu keeps the pending category.
    categoryChoice = -1;
    // Categ1 opens the same menu as Categ, and a result of -1 leaves categX at the sound's own
    // category.
    QTest::mouseClick(renwin::current()->Categ1, Qt::LeftButton);
    EXPECT_EQ(renwin::current()->categX, 4);
    renwin::current()->close();
    closeDialog();

    // One menu for each of the two openings, which shows that the click on Categ1 did reach the
    // menu.
    EXPECT_EQ(categoryMenus, 2);
    EXPECT_TRUE(changed(before, places()).isEmpty());
    EXPECT_TRUE(toSynth().isEmpty());
}

// OK with the field emptied stores 16 blanks and still sends every name
// character and the unchanged category.
TEST_F(RenameDialog, AnEmptyNameIsSixteenBlanks)
{
    T4_PRGE[0]->SetCat(2);
    open({QStringLiteral("ED"), 0, 0, T4_PRGE[0], {}});
    // An empty text makes typeName select the old name and press Delete.
    typeName(renwin::current(), QString());
    EXPECT_TRUE(renwin::current()->EText->text().isEmpty());
    renwin::current()->PushButton2_Action();
    EXPECT_EQ(T4_PRGE[0]->Name(), QByteArray(16, ' '));
    QList<QByteArray> sent;
    // 32 is the blank. The 16 messages go to parameters 184 to 199, and the category follows
    // although it did not change.
    for (int i = 0; i < 16; ++i)
        sent += nrpnMessages(0, 184 + i, 32);
    sent += nrpnMessages(0, 117, 2);
    EXPECT_EQ(toSynth(), sent);
}

// A place whose owner is not there (its window not built), or that holds no
// sound, takes nothing; the dialog just closes.
TEST_F(RenameDialog, APlaceWithoutItsOwnerTakesNothing)
{
    // Keeps a reference of its own to the record, so the bytes can be compared after the dialog
    // has gone.
    const ProgramRef snapshot = owners.at(QStringLiteral("SNP")).programs.at({0, 2});
    const QByteArray kept = snapshot->Data;
    // Unregisters the owners but leaves them and their sounds in place, so a write that went round
    // the registration would still be seen in the snapshot.
    registrations.clear();
    open({QStringLiteral("SNP"), 0, 2, snapshot, {}});
    typeName(renwin::current(), QStringLiteral("Nowhere"));
    renwin::current()->PushButton2_Action();
    closeDialog();
    EXPECT_EQ(snapshot->Data, kept);
    // SetUp gave library 5 only the entries 0 to 2, so row 9 holds no sound, although the dialog
    // is handed the record of entry 0.
    open({QStringLiteral("LL"), 5, 9, PRG_Lib_Module::LIB_PRG[5][0], {}});
    renwin::current()->PushButton2_Action();
    closeDialog();
    EXPECT_TRUE(ownerLog.isEmpty());
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(RenameDialog, LayoutAsTheUserSeesIt)
{
    open({QStringLiteral("BN"), 0, 0, EVL_PROG[0][0], {}});
    renwin *dialog = renwin::current();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename "));
    EXPECT_EQ(dialog->size(), QSize(291, 101));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->EText->geometry(), QRect(42, 14, 209, 23));
    EXPECT_EQ(dialog->PushButton1->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->PushButton2->text(), QStringLiteral("OK"));
    // The default button is the one that Return triggers in a dialog, which the key press below
    // relies on.
    EXPECT_TRUE(dialog->PushButton2->isDefault());
    // Return presses OK.
    typeName(dialog, QStringLiteral("By Return"));
    // The key goes to the text field, not to the button, as it would for a user who has just typed
    // the name.
    QTest::keyClick(dialog->EText, Qt::Key_Return);
    closeDialog();
    EXPECT_EQ(EVL_PROG[0][0]->Name(), name16("By Return"));
}

} // namespace
