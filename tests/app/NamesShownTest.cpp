// Sound names are 16 bytes from the synth or a file. Wherever one is listed
// it shows as RecordNames::shown says, on one line, cut at its end with "…"
// where its column is too narrow; its bytes stay as they were.
#include "app/Access_Module.h"
#include "banks/CBANK.h"
#include "banks/MBANK.h"
#include "banks/TMAIN.h"
#include "banks/WriteDialogs.h"
#include "controls/ManagerGrid.h"
#include "core/BankBrowserViews.h"
#include "core/BankLists.h"
#include "core/LayerImportView.h"
#include "core/RecordNames.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/Libraries.h"
#include "files/gui/PatchView.h"
#include "genetics/MorphSteps.h"
#include "genetics/gui/GeneticsList.h"
#include "genetics/gui/Morpher.h"
#include "genetics/gui/SndMut.h"
#include "phantom/PhantomBanks.h"
#include "phantom/gui/PhantomWindows.h"
#include "platform/PopupMenus.h"
#include "dialogs/CategoryChoice.h"
#include "dialogs/renwin.h"
#include "sequencer/SeqAE.h"
#include "snapshots/QSnapShots.h"
#include "snapshots/gui/ImportV.h"
#include "snapshots/gui/SNAP.h"
#include "support/HostileTexts.h"
#include "support/RecordBuilders.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Declaration_Module;

namespace {

QByteArray bytes(const char *text, int size)
{
    return QByteArray(text, size).leftJustified(16, ' ', true);
}

// Names as a synth or a file may hold them, each 16 bytes.
const QByteArray Names[] = {
    bytes("Bass\nLead", 9),                     // a line break
    bytes("\x9C" "Strings", 8),                 // a control of Latin-1's upper half first
    bytes("WWWW MMMM WWWW M", 16),              // too wide for its column
    bytes("\0\x01\x1F\x7F\x85\xAD" "Pad", 9),   // controls, DEL, a soft hyphen
    bytes("<b>Pad</b> & Co", 15),               // markup and an ampersand
    bytes("Caf\xE9 D\xE9j\xE0 Vu", 12),         // letters of Latin-1
};
constexpr int NameCount = int(std::size(Names));
constexpr int Wide = 2;

ProgramRef programNamed(int k)
{
    ProgramRef program = TestRecords::patternProgram(40 + k);
    program->SetName(Names[k]);
    program->SetCat(2); // a category of the 24 that have names
    return program;
}

ComboRef comboNamed(int k)
{
    ComboRef combo = TestRecords::patternCombo(40 + k);
    combo->SetName(Names[k]);
    return combo;
}

// One place where names are listed: the text of the row that holds name k,
// that place drawn, and its text replaced (to draw it otherwise).
struct Place
{
    std::function<QString(int k)> text;
    std::function<QImage(int k)> drawn;
    std::function<void(int k, const QString &text)> setText;
    // True where the place is wide enough to show that name whole.
    std::function<bool(int k)> fitsWhole = [](int) { return false; };
};

Place cells(const std::function<QTableWidget *()> &list, int firstRow = 0, int column = ManagerGrid::NameColumn)
{
    const auto item = [list, firstRow, column](int k) { return list()->item(firstRow + k, column); };
    return {
        [item](int k) { return item(k) ? item(k)->text() : QStringLiteral("(no cell)"); },
        [list, item](int k) {
            return item(k) ? list()->viewport()->grab(list()->visualItemRect(item(k))).toImage() : QImage();
        },
        [item](int k, const QString &text) {
            if (item(k))
                item(k)->setText(text);
        },
        [list, item, column](int k) {
            // With the margins a cell keeps on both sides.
            return item(k)
                && QFontMetrics(list()->font()).horizontalAdvance(item(k)->text()) + 8 <= list()->columnWidth(column);
        },
    };
}

Place treeRows(const std::function<QTreeWidget *()> &list)
{
    const auto item = [list](int k) { return list()->topLevelItem(k); };
    return {
        [item](int k) { return item(k) ? item(k)->text(1) : QStringLiteral("(no row)"); },
        [list, item](int k) {
            QTreeWidget *tree = list();
            return item(k) ? tree->viewport()->grab(tree->visualItemRect(item(k)) & tree->visualRect(tree->indexFromItem(item(k), 1)))
                                 .toImage()
                           : QImage();
        },
        [item](int k, const QString &text) {
            if (item(k))
                item(k)->setText(1, text);
        },
    };
}

// True when the place draws name k cut with a "…" that shows.
bool drawnCutWithEllipsis(const Place &place, int k)
{
    return HostileTexts::drawnCutWithEllipsis(
        place.text(k), [&] { return place.drawn(k); }, [&](const QString &text) { place.setText(k, text); });
}

// A label of one line.
Place labelPlace(const std::function<QLabel *()> &label)
{
    return {
        [label](int) { return label()->text(); },
        [label](int) { return label()->grab().toImage(); },
        [label](int, const QString &text) { label()->setText(text); },
    };
}

// The Morpher's programs of bank A, its heading naming the one chosen after
// the edit buffer (here the wide name, then " to -> A001  " and the name,
// its end blanks left out).
QString morphTarget(int k)
{
    return QStringLiteral("A%1  ").arg(k + 1, 3, 10, QLatin1Char('0'));
}

Place morpherChooser()
{
    const auto box = [] { return Morpher::current()->PrGrid; };
    return {
        [box](int k) { return box()->itemText(k).mid(morphTarget(k).size()); },
        [box](int k) {
            box()->setCurrentIndex(k);
            return box()->grab().toImage();
        },
        [box](int k, const QString &text) { box()->setItemText(k, morphTarget(k) + text); },
    };
}

Place morpherHeading()
{
    const auto heading = [] { return Morpher::current()->MorphLabel; };
    const auto start = [](int k) { return RecordNames::shown(Names[Wide]) + QStringLiteral(" to -> ") + morphTarget(k); };
    return {
        [heading, start](int k) {
            Morpher::current()->PrGrid->setCurrentIndex(k);
            const QString text = heading()->text();
            return text.startsWith(start(k)) ? text.mid(start(k).size()).leftJustified(16) : text;
        },
        [heading](int) { return heading()->grab().toImage(); },
        [heading, start](int k, const QString &text) { heading()->setText(start(k) + text); },
    };
}

// Windows that list names opened and filled as the program does.
void openBrowser()
{
    TMAIN::install();
    TMAIN *window = TMAIN::accessor();
    TMAIN::refreshAllRows();
    window->show();
}

void openBankManager()
{
    MBANK *window = MBANK::accessor();
    window->BankButton_Action(0);
    PRG_Lib_Module::Libra_DisplayCat(0);
    window->show();
}

void openPhantom()
{
    PhanPrg *window = PhanPrg::accessor();
    auto &store = Phantom_Module_Prg::store();
    for (int k = 0; k < NameCount; ++k) {
        store.record(0, k)->CopyFrom(*programNamed(k));
        store.PhanList(0, k);
    }
    window->show();
}

// The dialogs that show a sound's category in a label of their own, opened
// on a sound of category 2.
void openRename()
{
    renwin::install();
    renwin::accessor()->Set_RenameP(EVL_PROG[0][0], 0, 0, QStringLiteral("BN"));
}

void openWriteProgram()
{
    T4_PRGE[0] = programNamed(0);
    installWriteDialogOpeners();
    Access_Module::Access(701, 0);
}

void openWriteCombo()
{
    T4_CMBE = comboNamed(0);
    T4_CMBE->SetCat(2);
    installWriteDialogOpeners();
    Access_Module::Access(700, 0);
}

class NamesShown : public ::testing::Test
{
protected:
    std::unique_ptr<SeqAE> templates;
    ProgramRef editBuffer;
    ComboRef comboBuffer;

    void SetUp() override
    {
        editBuffer = T4_PRGE[0];
        comboBuffer = T4_CMBE;
        TestRecords::fillBanks();
        for (int k = 0; k < NameCount; ++k) {
            EVL_PROG[0][static_cast<size_t>(k)] = programNamed(k);
            TRT_COMB[0][static_cast<size_t>(k)] = comboNamed(k);
            PRG_Lib_Module::AddPresetToLibLg(*programNamed(k), 0);
            QSnapShots::AddSnapShotPRG(*programNamed(k));
        }
    }
    void TearDown() override
    {
        templates.reset();
        delete Morpher::current();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
        QApplication::processEvents();
        T4_PRGE[0] = editBuffer;
        T4_CMBE = comboBuffer;
    }
};

TEST_F(NamesShown, EveryListShowsANameOnOneLineAsItsOneRuleSays)
{
    // Each place opened and filled as the program does.
    const auto genetics = [] {
        SndMut *window = SndMut::accessor();
        window->ShowMe();
        return window;
    };
    const auto writeProgram = [] {
        Access_Module::Access(701, 0);
        writesnd *dialog = writesnd::current();
        dialog->Combo2->setCurrentIndex(0);
        return dialog;
    };
    const auto import = [] {
        ImportV::install();
        Views::notify<LayerImportView>([](LayerImportView &view) {
            view.ShowME(0, TestRecords::patternProgram(1)->GetLayer(0));
        });
        ImportV::current()->show();
        return ImportV::current();
    };
    const auto morpher = [] {
        MorpherModule::initialize();
        T4_PRGE[0] = TestRecords::patternProgram(1);
        T4_PRGE[0]->SetName(Names[Wide]);
        Morpher::accessor()->ShowMe();
    };
    const auto patchView = [] {
        PatchView::accessor()->show();
        PatchView::current()->BnkM_Action(0);
    };
    const auto lcd = [] { return &TMAIN::current()->PRX->LCD; };
    const struct
    {
        const char *what;
        std::function<void()> open;
        Place place;
    } places[] = {
        {"the bank browser's program list", openBrowser,
         cells([] { return TMAIN::current()->PRX->PrgGrd[0]; })},
        {"the bank browser's combo list", openBrowser, cells([] { return TMAIN::current()->CRX->CmbGrd[0]; })},
        {"the bank browser's LCD", openBrowser,
         {[lcd](int k) {
              Views::notify<BankBrowserLcdView>([k](BankBrowserLcdView &view) { view.LCD_P_Set_Prg(Names[k]); });
              return lcd()->NamePrgX;
          },
          [lcd](int) { return lcd()->picture(); }, [lcd](int, const QString &text) { lcd()->Set_Prg(text); }}},
        {"the program bank manager's bank", openBankManager, cells([] { return MBANK::current()->PrGrid; })},
        {"the program bank manager's library", openBankManager,
         cells([] { return MBANK::current()->LbGrid; })},
        {"the combo bank manager's bank", [] { CBANK::accessor()->show(); }, cells([] { return CBANK::current()->PrGrid; })},
        {"a phantom program bank", openPhantom, cells([] { return PhanPrg::current()->LPrGrid; })},
        {"the program snapshots", [] { SNAP_P::accessor()->show(); }, cells([] { return SNAP_P::current()->SnGrid; })},
        {"the genetics' parents", [&] { genetics(); }, cells([] { return SndMut::current()->PrList[0]; })},
        {"the Write Program dialog", [&] { writeProgram(); }, cells([] { return writesnd::current()->BankCombo; })},
        {"the Import window", [&] { import(); }, cells([] { return ImportV::current()->PCombo; })},
        {"the sequence templates", [this] {
             templates = std::make_unique<SeqAE>();
             templates->InitializeMe();
             templates->BevelB_Action(0);
             templates->show();
         },
         treeRows([this] { return templates->LBGrid; })},
        {"the Morpher's programs", morpher, morpherChooser()},
        {"the Morpher's heading", morpher, morpherHeading()},
        {"the Patch View's bank listing", patchView,
         {[](int k) {
              // Its heading, an empty line, then "A001  " and the name.
              const QStringList lines = PatchView::current()->Text1->toPlainText().split(QLatin1Char('\n'));
              return k + 2 < lines.size() ? lines[k + 2].mid(6) : QStringLiteral("(no line)");
          },
          [](int) { return QImage(); }, [](int, const QString &) {},
          // A listing to read and copy from, not a column of cells.
          [](int) { return true; }}},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.what);
        p.open();
        QApplication::processEvents();
        for (int k = 0; k < NameCount; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(p.place.text(k), RecordNames::shown(Names[k]));
        }
        if (!p.place.fitsWhole(Wide)) {
            EXPECT_TRUE(drawnCutWithEllipsis(p.place, Wide)) << "a name too wide is cut with \"…\"";
        }
    }
    // Shown otherwise, every name keeps its bytes.
    for (int k = 0; k < NameCount; ++k)
        EXPECT_EQ(EVL_PROG[0][static_cast<size_t>(k)]->Name(), Names[k]);
}

// A category's name may come from the settings file. Wherever it is listed
// or shown it follows the name rule, on one line, cut at its end with a "…"
// that shows where its place is too narrow; the name itself is kept.
TEST_F(NamesShown, ACategorysNameFromOutsideShowsOnOneLineAndCutWithAnEllipsis)
{
    const auto kept = PRG_Lib_Module::CatLabel;
    const QString hostile = QChar(0x01) + QStringLiteral("Cat") + QChar(0x85) + QChar(0x2028) + QStringLiteral("Long")
        + QString(142, QLatin1Char('x'));
    for (size_t i = 0; i < 24; ++i)
        PRG_Lib_Module::CatLabel[i] = hostile;
    const QString shown = RecordNames::shown(hostile);
    const int category = 2; // the column of categories
    const auto lcd = [] { return &TMAIN::current()->PRX->LCD; };
    const struct
    {
        const char *what;
        std::function<void()> open;
        Place place;
    } places[] = {
        {"the bank browser's program list", openBrowser,
         cells([] { return TMAIN::current()->PRX->PrgGrd[0]; }, 0, category)},
        {"the bank browser's LCD", openBrowser,
         {[lcd](int) {
              TMAIN::current()->PRX->showSlotOnLcd(0, 0);
              return lcd()->NameCatX;
          },
          [lcd](int) { return lcd()->picture(); }, [lcd](int, const QString &text) { lcd()->Set_Cat(text); }}},
        {"the program bank manager's bank", openBankManager, cells([] { return MBANK::current()->PrGrid; }, 0, category)},
        {"the program bank manager's categories", openBankManager,
         labelPlace([] { return MBANK::current()->CatN[1]; })},
        {"a phantom program bank", openPhantom, cells([] { return PhanPrg::current()->LPrGrid; }, 0, category)},
        {"the program snapshots", [] { SNAP_P::accessor()->show(); },
         cells([] { return SNAP_P::current()->SnGrid; }, 0, category)},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.what);
        p.open();
        QApplication::processEvents();
        EXPECT_EQ(p.place.text(0), shown);
        EXPECT_TRUE(drawnCutWithEllipsis(p.place, 0)) << "a name too wide is cut with \"…\"";
    }
    // The category menu lists each name by the rule (the menu cuts an item too
    // wide as it shows it).
    QList<PopupMenus::Item> offered;
    PopupMenus::setChooser([&offered](const QList<PopupMenus::Item> &items, QPoint) {
        offered = items;
        return -1;
    });
    ModPop::SetCategory();
    PopupMenus::setChooser({});
    ASSERT_EQ(offered.size(), 24);
    EXPECT_EQ(offered[category].caption, shown);
    EXPECT_EQ(PRG_Lib_Module::CatLabel[category], hostile);
    PRG_Lib_Module::CatLabel = kept;
}

// The Rename and Write dialogs show the sound's category in a label of one
// line: a name from the settings file as the name rule shows it, and one too
// wide for the label cut at its end with a "…" that shows.
TEST_F(NamesShown, TheDialogsCategoryLabelShowsAnOutsideNameOnOneLineCutWithAnEllipsis)
{
    const auto kept = PRG_Lib_Module::CatLabel;
    QList<HostileTexts::Case> texts = HostileTexts::all();
    texts.append({"an ordinary name of 16 letters", QStringLiteral("Synthesizer Lead")});
    const struct
    {
        const char *what;
        void (*open)();
        std::function<QLabel *()> label;
    } dialogs[] = {
        {"the Rename dialog", openRename, [] { return renwin::current()->Categ; }},
        {"the Write Program dialog", openWriteProgram, [] { return writesnd::current()->Categ; }},
        {"the Write Combo dialog", openWriteCombo, [] { return writeCmb::current()->Categ; }},
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.what);
        bool anyCut = false;
        for (const HostileTexts::Case &c : texts) {
            SCOPED_TRACE(c.what);
            PRG_Lib_Module::CatLabel[2] = c.text;
            d.open();
            QApplication::processEvents();
            QLabel *label = d.label();
            ASSERT_TRUE(label && label->isVisible());
            const QString shown = RecordNames::shown(c.text);
            EXPECT_EQ(label->text(), shown);
            if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width()) {
                anyCut = true;
                EXPECT_TRUE(HostileTexts::drawnCutWithEllipsis(
                    shown, [label] { return label->grab().toImage(); },
                    [label](const QString &text) { label->setText(text); }))
                    << "a category too wide is cut with \"…\"";
            }
            label->window()->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(anyCut) << "some texts are too wide for the label";
    }
    PRG_Lib_Module::CatLabel = kept;
}

// The Write dialogs say in a narrow note when the edit buffer changed while
// they were open, naming what it now holds. The name shows there by the
// rule: on one line, cut at its end with "…" where it is wider than the
// note's line; no word of the note runs past its edge.
TEST_F(NamesShown, TheWriteDialogsNoteOfAChangedEditBufferNamesItOnOneLineCutWithAnEllipsis)
{
    QList<QByteArray> names(std::begin(Names), std::end(Names));
    names.append(bytes("WWWWWWWWWWWWWWWW", 16)); // no blank where a line may break
    const struct
    {
        const char *what;
        void (*open)();
        std::function<WriteDialogBase *(const QByteArray &name)> changeEditBuffer;
    } dialogs[] = {
        {"the Write Program dialog", openWriteProgram,
         [](const QByteArray &name) {
             T4_PRGE[0] = TestRecords::patternProgram(90);
             T4_PRGE[0]->SetName(name);
             return writesnd::current();
         }},
        {"the Write Combo dialog", openWriteCombo,
         [](const QByteArray &name) {
             T4_CMBE = TestRecords::patternCombo(90);
             T4_CMBE->SetName(name);
             return writeCmb::current();
         }},
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.what);
        d.open();
        WriteDialogBase *dialog = nullptr;
        for (const QByteArray &name : names) {
            SCOPED_TRACE(name.toHex(' ').toStdString());
            dialog = d.changeEditBuffer(name);
            ASSERT_NE(dialog, nullptr);
            dialog->Event_Activate();
            QApplication::processEvents();
            const QLabel *note = dialog->Changed;
            ASSERT_TRUE(note->isVisibleTo(dialog));
            const QString text = note->text();
            const QString before = QStringLiteral("it now holds \"");
            const qsizetype start = text.indexOf(before) + before.size();
            const QString named = text.mid(start, text.indexOf(QStringLiteral("\". OK writes"), start) - start);
            const QString shown = RecordNames::shown(name).trimmed();
            const QString ellipsis(QChar(0x2026));
            if (named != shown) {
                EXPECT_TRUE(named.endsWith(ellipsis) && shown.startsWith(named.chopped(1).trimmed()))
                    << named.toStdString();
            }
            if (name == names.last()) {
                EXPECT_TRUE(named.endsWith(ellipsis)) << "a name too wide for the note is cut";
            }
            for (const QString &word : text.split(QLatin1Char(' ')))
                EXPECT_LE(note->fontMetrics().horizontalAdvance(word), note->contentsRect().width())
                    << word.toStdString();
        }
        if (dialog)
            dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
