/*
 * Drives the import window as a user would and compares the edit buffers byte by byte with the
 * bank records they were filled from. The global layer id picks the target, the toolbar action
 * opens the window, the source box picks a bank, and a selected row or a part button then writes
 * into the current part's program or into the combo edit buffer. Closing the window deletes it
 * through the event queue, so the tests flush deferred deletes before they ask whether it is gone.
 * What was sent to the synth is cleared just before the step whose sending is checked.
 */
#include "core/RecordNames.h"
#include "core/Stores.h"
#include "editor/ToolBarMenus.h"
#include "snapshots/gui/ImportV.h"
#include "snapshots/gui/SNAP.h"
#include "support/MidiViewFakes.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

class ImportWindow : public TestMidi::MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        Snapshots::install();
        TestRecords::fillBanks();
    }

    void TearDown() override
    {
        // close() leaves the deletion to the event queue. Flushing it here, before the base
        // fixture is torn down, keeps a window from one test out of the next.
        if (ImportV *window = ImportV::current())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MidiFixture::TearDown();
    }

    // The toolbar's Edit item opens the window on the edited layer or voice.
    static ImportV *openOn(int layerId)
    {
        Program_Module::Layer_ID = layerId;
        // Ids from 0x200 (512) up are combo voices, smaller ones program layers. The decimal 200
        // used further down is therefore a layer.
        ToolBarMenus::MBarAction(layerId >= 0x200 ? QStringLiteral("IMV") : QStringLiteral("IML"));
        ImportV *window = ImportV::current();
        EXPECT_NE(window, nullptr);
        return window;
    }

    // The bytes a target takes of a 184-byte block: 0-98, 101-110, 120-183.
    static bool exchanged(int i) { return i <= 98 || (i >= 101 && i <= 110) || i >= 120; }
};

TEST_F(ImportWindow, OpensOnTheFirstProgramBankWithNothingChosen)
{
    ImportV *window = openOn(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ComboB->currentText(), QStringLiteral("Program Bank 1"));
    // Both lists exist all the time: the one in use stands at x 94, the other is parked out of
    // sight at -1000.
    EXPECT_EQ(window->PCombo->x(), 94);
    EXPECT_EQ(window->PCombo->item(0, 0)->text(), QStringLiteral("A001"));
    EXPECT_EQ(window->PCombo->item(127, 0)->text(), QStringLiteral("A128"));
    EXPECT_EQ(window->PCombo->item(5, 1)->text(), RecordNames::shown(EVL_PROG[0][5]->Name()));
    EXPECT_TRUE(window->PCombo->selectedRanges().isEmpty());
    // A program has two parts to offer, a combo four, so the third and fourth buttons show for
    // combos only.
    EXPECT_FALSE(window->PVC[2]->isVisibleTo(window));

    // Entries 0 to 3 of the source box are the program banks A to D, entry 4 the combos.
    window->ComboB->setCurrentIndex(4);
    EXPECT_EQ(window->CCombo->x(), 94);
    EXPECT_EQ(window->PCombo->x(), -1000);
    EXPECT_EQ(window->CCombo->item(0, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(window->PVC[0]->text(), QStringLiteral("Voice 1"));
    EXPECT_TRUE(window->PVC[3]->isVisibleTo(window));
    window->ComboB->setCurrentIndex(3);
    EXPECT_EQ(window->PCombo->item(0, 0)->text(), QStringLiteral("D001"));
    EXPECT_EQ(window->PVC[1]->text(), QStringLiteral("Layer B"));
}

// A click on a row's name keeps the list where it is: the slot column stays in
// view, and the names have the rest of the list's width.
TEST_F(ImportWindow, ClickingARowKeepsTheSlotColumnInView)
{
    ImportV *window = openOn(0);
    for (int source : {0, 4}) {
        SCOPED_TRACE(source);
        window->ComboB->setCurrentIndex(source);
        QTableWidget *list = source == 4 ? window->CCombo : window->PCombo;
        // The clicks below aim at positions taken from the layout, so the window has to be on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (int row : {2, 9}) {
            const QRect name = list->visualRect(list->model()->index(row, 1));
            // The point lies 100 pixels into the name column, where a view that scrolls to the
            // clicked cell could push the slot column out.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 100, name.center().y()));
            EXPECT_EQ(list->currentRow(), row);
            EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).left(), 0) << "the slot column stays in view";
        }
        // The two columns fill the viewport exactly, which leaves the horizontal scroll bar a
        // range of zero.
        EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width()) << "nothing to slide";
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    }
}

TEST_F(ImportWindow, AProgramLayerGoesIntoAComboVoiceAndBack)
{
    // Layer B of program bank 2, slot 10, into combo voice 3.
    const QByteArray voiceBefore = T4_CMBE->Data;
    ImportV *window = openOn(0x400);
    window->ComboB->setCurrentIndex(1);
    window->PCombo->selectRow(10);
    // Selecting the row has already imported its first part, so the log is emptied to leave what
    // the button sends.
    world->clearSent();
    QTest::mouseClick(window->PVC[1], Qt::LeftButton);
    // A program holds layer A in bytes 0-183, its name in 184-199 and layer B from 200 on.
    const QByteArray source = EVL_PROG[1][10]->Data.mid(200, 184);
    // Voices start 256 bytes apart, so voice 3 starts at 512. Byte 98 of the block goes to 610,
    // while byte 99 is not exchanged and 611 keeps its old value.
    for (int i = 0; i < 184; ++i)
        EXPECT_EQ(T4_CMBE->Data.at(512 + i), exchanged(i) ? source.at(i) : voiceBefore.at(512 + i)) << i;
    EXPECT_EQ(T4_CMBE->Data.left(512), voiceBefore.left(512)) << "the other voices stay";
    EXPECT_FALSE(toSynth().isEmpty()) << "the edit buffer went out";
    QTest::mouseClick(window->PushB[0], Qt::LeftButton);

    // Voice 4 of combo 7 into layer A of the current part's program.
    Program_Module::CUR_CHANNEL = 2;
    const QByteArray programBefore = T4_PRGE[2]->Data;
    window = openOn(0);
    window->ComboB->setCurrentIndex(4);
    window->CCombo->selectRow(6);
    QTest::mouseClick(window->PVC[3], Qt::LeftButton);
    // Voice 4 starts at 3 * 256 = 768.
    const QByteArray voice = TRT_COMB[0][6]->Data.mid(768, 184);
    for (int i = 0; i < 184; ++i)
        EXPECT_EQ(T4_PRGE[2]->Data.at(i), exchanged(i) ? voice.at(i) : programBefore.at(i)) << i;
    EXPECT_EQ(T4_PRGE[2]->Name(), QByteArray(programBefore.mid(184, 16))) << "the name stays";
    // Layer B starts at 200 and must not change when layer A is the target.
    EXPECT_EQ(T4_PRGE[2]->Data.mid(200), programBefore.mid(200));
}

TEST_F(ImportWindow, CancelPutsTheOriginalBackByteForByteAndSendsIt)
{
    struct Case
    {
        int layerId;
        int source;
    };
    // The first case imports a combo voice into program layer B, the second a program layer into a
    // combo voice, so Cancel is tried on both edit buffers.
    for (const Case c : {Case{200, 4}, Case{0x300, 0}}) {
        const QByteArray program = T4_PRGE[Program_Module::CUR_CHANNEL]->Data;
        const QByteArray combo = T4_CMBE->Data;
        ImportV *window = openOn(c.layerId);
        window->ComboB->setCurrentIndex(c.source);
        QTableWidget *list = c.source == 4 ? window->CCombo : window->PCombo;
        list->selectRow(3); // a click on a row imports its first part at once
        // This second import lands on top of the first. Cancel has to return to the state at
        // opening, not to the one before the last import.
        list->selectRow(40);
        QTest::mouseClick(window->PVC[1], Qt::LeftButton);
        // Joining both buffers lets one comparison notice a change in either, whichever the case
        // targets.
        EXPECT_NE(T4_PRGE[Program_Module::CUR_CHANNEL]->Data + T4_CMBE->Data, program + combo) << c.layerId;

        world->clearSent();
        QTest::mouseClick(window->PushB[1], Qt::LeftButton);
        EXPECT_EQ(T4_PRGE[Program_Module::CUR_CHANNEL]->Data, program) << c.layerId;
        EXPECT_EQ(T4_CMBE->Data, combo) << c.layerId;
        EXPECT_FALSE(toSynth().isEmpty()) << "sent again";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ImportV::current(), nullptr) << "closing ends the window";
    }
}

TEST_F(ImportWindow, ReturnPressesOkAndKeepsTheImportWhileEscapeDoesNothing)
{
    const QByteArray before = T4_PRGE[Program_Module::CUR_CHANNEL]->Data;
    // The guarded pointer turns null when the window is deleted, which tells a closed window from
    // one that is still there.
    QPointer<ImportV> window = openOn(0);
    window->PCombo->selectRow(12); // imported at once
    const QByteArray imported = T4_PRGE[Program_Module::CUR_CHANNEL]->Data;
    ASSERT_NE(imported, before);

    QTest::keyClick(window, Qt::Key_Escape);
    // Had Escape closed the window, its pending deletion would take effect here and the next check
    // would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());

    QSignalSpy oks(window->PushB[0], &QPushButton::clicked);
    QTest::keyClick(window, Qt::Key_Return);
    // The click may arrive during the key press or a little later, so a count of one is accepted
    // at once and otherwise awaited for up to a second.
    EXPECT_TRUE(oks.count() == 1 || oks.wait(1000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window) << "OK closed the window";
    EXPECT_EQ(T4_PRGE[Program_Module::CUR_CHANNEL]->Data, imported) << "the import stays";
}

TEST_F(ImportWindow, APartButtonWithNoRowChosenImportsNothing)
{
    const QByteArray before = T4_PRGE[Program_Module::CUR_CHANNEL]->Data;
    ImportV *window = openOn(0);
    world->clearSent();
    QTest::mouseClick(window->PVC[0], Qt::LeftButton);
    window->ComboB->setCurrentIndex(2);
    // This selection imports layer A of the row at once; the button press without a choice further
    // down must leave that import as it is.
    window->PCombo->selectRow(4);
    window->ComboB->setCurrentIndex(0);
    EXPECT_TRUE(window->PCombo->selectedRanges().isEmpty()) << "a new source clears the choice";
    QTest::mouseClick(window->PVC[1], Qt::LeftButton);
    // The expected layer is put together from five pieces: 99 imported bytes, 2 old ones, 10
    // imported, 9 old and the imported rest from 120 on.
    EXPECT_EQ(T4_PRGE[Program_Module::CUR_CHANNEL]->Data.mid(0, 184), EVL_PROG[2][4]->GetLayer(0).left(99)
                  + before.mid(99, 2) + EVL_PROG[2][4]->GetLayer(0).mid(101, 10) + before.mid(111, 9)
                  + EVL_PROG[2][4]->GetLayer(0).mid(120))
        << "the last import stays";
}

} // namespace
