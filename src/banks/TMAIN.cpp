/*
 * Builds the single bank browser window, with a program panel and a combo panel of which one shows
 * at a time, and connects it to code that knows only view interfaces. install() registers the
 * opener and the record display for the whole run, while the row, mark, selection, LCD and status
 * views are registered only as long as a window exists. Calls through those views find the window
 * in the file-wide instance pointer and do nothing to it when that is null. Mode changes arrive at
 * showMode, which swaps panel, menu bar and lit button. Closing only hides the window until the
 * quitting flag is set.
 */
#include "TMAIN.h"

#include "BankMenus.h"
#include "ModeSwitch.h"
#include "WriteDialogs.h"

#include "controls/ButtonClass.h"
#include "controls/LabelClass.h"
#include "controls/ModeButtons.h"
#include "controls/NoteKeys.h"
#include "controls/SlotMarkLook.h"
#include "core/BankBrowserViews.h"
#include "core/BankLists.h"
#include "core/RecordDisplay.h"
#include "core/RecordNames.h"
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/Selection.h"
#include "core/ShowingGuard.h"
#include "core/SlotMarks.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "dialogs/Commands.h"
#include "dialogs/Intr.h"
#include "dialogs/MessageQuestion.h"
#include "files/DataContainer.h"
#include "files/ListActions.h"
#include "files/ReplaceMarked.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Read by closeEvent alone; set when the application reports that it is about to quit, or through
// setQuitting.
bool quitting = false;
SingleWindow<TMAIN> instance;

// An existing item is changed in place, so what else it carries stays. A new one is made only for
// an empty cell, and the table then owns it.
void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// The views through which code without widgets reaches the browser.
struct BrowserViews : BankSlotView, SlotMarkView, BankBrowserSelectionView, BankBrowserLcdView, BankBrowserStatusView
{
    void programMarkChanged(int bank, int slot, bool marked) override
    {
        if (instance && bank >= 0 && bank < Declaration_Module::ProgramBanks)
            SlotMarkLook::show(instance->PRX->PrgGrd[static_cast<size_t>(bank)], slot, marked);
    }
    void comboMarkChanged(int bank, int slot, bool marked) override
    {
        if (instance && bank == 0)
            SlotMarkLook::show(instance->CRX->CmbGrd[0], slot, marked);
    }
    // A row outside 0 to BankSlots - 1 or a bank outside 0 to 3 is dropped. The mark is read back
    // from SlotMarks and drawn after the texts, because setCell may just have created the items.
    void setProgramRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        if (!instance || bank < 0 || bank > 3 || row < 0 || row >= Declaration_Module::BankSlots)
            return;
        BankGrid *grid = instance->PRX->PrgGrd[static_cast<size_t>(bank)];
        setCell(grid, row, 1, RecordNames::shown(name));
        setCell(grid, row, 2, category);
        SlotMarkLook::show(grid, row, SlotMarks::programMarked(bank, row));
    }
    // There is one combo grid, so any bank but 0 is ignored.
    void setComboRow(int bank, int row, const QByteArray &name, const QString &category) override
    {
        if (!instance || bank != 0 || row < 0 || row >= Declaration_Module::BankSlots)
            return;
        BankGrid *grid = instance->CRX->CmbGrd[0];
        setCell(grid, row, 1, RecordNames::shown(name));
        setCell(grid, row, 2, category);
        SlotMarkLook::show(grid, row, SlotMarks::comboMarked(0, row));
    }
    // At most one program bank shows a selection. With bank 2 and row 5, the grid whose bank is 2
    // selects row 5 and the others get -1, which clears them. A bank that no grid carries clears
    // them all.
    void selectProgramRow(int bank, int row) override
    {
        if (!instance)
            return;
        for (BankGrid *grid : instance->PRX->PrgGrd)
            select(grid, grid->bank == bank ? row : -1);
    }
    void selectComboRow(int bank, int row) override
    {
        if (!instance)
            return;
        select(instance->CRX->CmbGrd[0], bank == 0 ? row : -1);
    }
    static void select(QTableWidget *grid, int row)
    {
        // Made by the program: never reported back as a user's choice.
        const QSignalBlocker blocker(grid);
        // Any row outside the grid means "no selection", so callers can pass -1 to clear.
        if (row >= 0 && row < grid->rowCount()) {
            grid->selectRow(row);
            // Through the list's own scrolling, which leaves a row that shows
            // in part where it is (a click's row stays under the mouse).
            grid->scrollTo(grid->model()->index(row, 0));
        } else {
            grid->clearSelection();
        }
        // Repaints the whole visible part of the list, not just the cells whose selection changed.
        grid->viewport()->update();
    }
    void LCD_P_Set_Prg(const QByteArray &name) override
    {
        if (instance)
            instance->PRX->LCD_P_Set_Prg(RecordNames::shown(name));
    }
    void LCD_C_Set_Prg(const QByteArray &name) override
    {
        if (instance)
            instance->CRX->LCD_C_Set_Prg(RecordNames::shown(name));
    }
    void LCD_P_Set_Names(const QString &label, const QByteArray &name, const QString &category) override
    {
        if (instance)
            instance->PRX->LCD_P_Set_Names(label, RecordNames::shown(name), category);
    }
    void LCD_C_Set_Names(const QString &label, const QByteArray &name, const QString &category) override
    {
        if (instance)
            instance->CRX->LCD_C_Set_Names(label, RecordNames::shown(name), category);
    }
    // With no window the text is dropped, not kept for a window made later.
    void setStatP(const QString &text) override
    {
        if (instance)
            instance->StatP->Caption(text);
    }
    void setStatR(const QString &text) override
    {
        if (instance)
            instance->StatR->Caption(text);
    }
};

// Built on first use and kept until the program ends, so the pointers held by the registrations
// outlive any window.
BrowserViews &browserViews()
{
    static BrowserViews views;
    return views;
}

} // namespace

// The window's share of the views: registered while it exists.
struct TMAIN::Registrations
{
    // One object serves all five interfaces, and each registration takes the pointer as its own
    // base type. An interface added to BrowserViews needs a registration here too, or
    // notifications for it will not arrive.
    Views::Registration<BankSlotView> slots{&browserViews()};
    Views::Registration<SlotMarkView> marks{&browserViews()};
    Views::Registration<BankBrowserSelectionView> selection{&browserViews()};
    Views::Registration<BankBrowserLcdView> lcd{&browserViews()};
    Views::Registration<BankBrowserStatusView> status{&browserViews()};
};

namespace {

// Showing a whole record: its location label and the browser's LCD always,
// then the editor's panels when the record's kind is the one being edited.
// Nothing is sent while it runs.
// The edit buffer's sound on the browser's LCD, under the label of its slot.
// Until a slot was made current the edit buffer's slot is not known: the
// label names no slot then.
void showOnLcd(Rodev_program &program)
{
    using namespace Program_Module;
    // The label is stored in the record itself, even when there is no window, so that later
    // readers of BnPr see the same text as the LCD.
    program.BnPr = ProgramSlotKnown ? programLcdLabel(Cur_SBn, Cur_SPr) : QString::fromLatin1(EditBufferLabel);
    if (instance)
        instance->PRX->LCD_P_Set_Names(program.BnPr, RecordNames::shown(program.Name()), shownCategory(program.Cat()));
}

// Same course as for a program, but the label needs only the slot number, since there is a single
// combo bank.
void showOnLcd(Rodev_Combo &combo)
{
    using namespace Program_Module;
    combo.BnPr = ComboSlotKnown ? comboLcdLabel(Cur_CPr) : QString::fromLatin1(EditBufferLabel);
    if (instance)
        instance->CRX->LCD_C_Set_Names(combo.BnPr, RecordNames::shown(combo.Name()), shownCategory(combo.Cat()));
}

struct BrowserRecordDisplay : RecordDisplayView
{
    // Layer_ID decides whether the editor follows. Mode_Prog sets it to 0, which passes the test,
    // so the panels are refreshed; Mode_Comb sets it to 0x200, which is 512 and fails, so only the
    // label and LCD change. The guard is held until the panels are done.
    void displayProgram(Rodev_program &program) override
    {
        const Declarations::ShowingGuard showing;
        showOnLcd(program);
        if (Program_Module::Layer_ID <= 200)
            Views::notify<EditorRecordDisplayView>([&](EditorRecordDisplayView &view) { view.displayProgramPanels(program); });
    }
    // The counterpart for combos: Layer_ID 0x200 from Mode_Comb passes and refreshes the editor,
    // while 0 from Mode_Prog leaves the editor's panels alone.
    void displayCombo(Rodev_Combo &combo) override
    {
        const Declarations::ShowingGuard showing;
        showOnLcd(combo);
        if (Program_Module::Layer_ID >= 0x200)
            Views::notify<EditorRecordDisplayView>([&](EditorRecordDisplayView &view) { view.displayComboPanels(combo); });
    }
};

struct BrowserOpener : BankBrowserOpenerView
{
    void createBankBrowser() override { TMAIN::accessor(); }
};

} // namespace

// ------------------------------------------------------------------- TMAIN

TMAIN *TMAIN::accessor()
{
    return instance.get([] { return new TMAIN; });
}

// Null until the window is made, so callers must test it, as the mode switch does. Use accessor()
// where the window has to exist.
TMAIN *TMAIN::current()
{
    return instance;
}

void TMAIN::showWindow()
{
    showInFront(*accessor());
}

void TMAIN::refreshAllRows()
{
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank) {
        for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
            Program_Module::PrgBankList(bank, slot);
    }
    for (int slot = 0; slot < Declaration_Module::BankSlots; ++slot)
        Program_Module::CmbBankList(0, slot);
}

// The order matters: ask, load, mark, then list again. The rows are refreshed last because
// setProgramRow and setComboRow read the marks as they draw.
void TMAIN::loadFactoryPresets()
{
    ZZZZZ::MqBOXReplacing(ReplaceMarked::factoryPresetsQuestion());
    // The answer comes back through the shared OKSelect, not as a return value, so it has to be
    // read before another question can overwrite it. Anything but 1 leaves banks and marks
    // untouched.
    if (Declaration_Module::OKSelect != 1)
        return;
    ZAD_FileL_Module::PreLoad_App(QByteArray(), false);
    // Nothing was sent: every slot now differs from what the synth holds.
    for (int bank = 0; bank < Declaration_Module::ProgramBanks; ++bank)
        SlotMarks::setProgramBankMarks(bank, true);
    SlotMarks::setComboBankMarks(0, true);
    refreshAllRows();
}

// Call once at start, after the QApplication exists, since qApp is connected to below. The
// handlers are static because their registrations last for the whole run. The record display
// therefore works before any browser is made: it sets the label and refreshes the editor, and
// skips the LCD.
void TMAIN::install()
{
    static BrowserOpener opener;
    static BrowserRecordDisplay display;
    static Views::Registration<BankBrowserOpenerView> openerRegistration;
    static Views::Registration<RecordDisplayView> displayRegistration;
    openerRegistration.reset(&opener);
    displayRegistration.reset(&display);
    Module_Conf::install();
    installWriteDialogOpeners();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
}

void TMAIN::setQuitting(bool value)
{
    quitting = value;
}

// The order of the steps counts: instance first, then the bars and panels, then the mode, then the
// view registrations, and the filling of the lists last.
TMAIN::TMAIN()
{
    NoteKeys::playIn(this);
    // Set here rather than left to accessor(), because the constructor has not returned yet when
    // showOnLcd, called at its end, looks for the window through instance.
    instance = this;
    setObjectName(QStringLiteral("TMAIN"));
    setWindowTitle(QStringLiteral("Rodev Sondrevik"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(47, 51, 53));
    setPalette(colours);
    setFocusPolicy(Qt::StrongFocus);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(64, 64 - 0);
    layout_->addWidget(client);

    // Captures nothing and finds the window through instance at the time of the click, so a choice
    // with no window left does nothing.
    auto choose = [](const QString &name) {
        if (instance)
            instance->chooseItem(name);
    };
    // FileClose and OptionsDebugOn are carried out by this window in chooseItem, so they are
    // enabled without an application handler. Other items need one.
    auto enabled = [](const QString &name) {
        return name.compare(QLatin1String("FileClose"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("OptionsDebugOn"), Qt::CaseInsensitive) == 0
            || Menus::applicationHandlerAvailable(name);
    };
    MenuProg = Menus::buildBar(Menus::menuProgTable(), choose, enabled, this);
    MenuProg->setObjectName(QStringLiteral("MenuProg"));
    MenuCombo = Menus::buildBar(Menus::menuComboTable(), choose, enabled, this);
    MenuCombo->setObjectName(QStringLiteral("MenuCombo"));
    if (QAction *debugOn = Menus::findItem(MenuCombo, QStringLiteral("OptionsDebugOn")))
        debugOn->setCheckable(true);
    // Both bars are children of this window, so the one not installed must be hidden and have its
    // shortcuts off. In Qt a key active in two places is ambiguous and triggers neither. The combo
    // bar installed here is provisional; showMode below puts in the one for the current mode.
    MenuProg->hide();
    Menus::setBarShortcutsActive(MenuProg, false);
    installBar(MenuCombo);

    PRX = new PRXCon(client);
    PRX->setGeometry(5, 0, 1000, 510);
    CRX = new CRXCon(client);
    CRX->setGeometry(1018, 0, 1000, 510);
    CRX->hide();
    Canvas1 = new QWidget(client);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // Only the lower right part falls inside the client area: x from 0 to 276 (-17 + 293) and y
    // from 0 to 22 (-78 + 100). The last button ends at 5 + 180 + 86 = 271, so all three fit.
    Canvas1->setGeometry(-17, -78, 293, 100);

    // The left argument is in window coordinates, and the 5 taken off is the x position of PRX,
    // the label's parent: 595 becomes 590 inside the panel. As children of PRX the labels
    // disappear with it in combo mode.
    auto makeStatus = [this](int left, int width) {
        auto *label = new LabelClass(PRX);
        label->BackColor = 0x1F4345;
        label->ForeColor = 0xFFFFFF;
        label->FontSize = 11;
        label->setGeometry(left - 5, 5, width, 16);
        return label;
    };
    // Wide enough for the longest texts ("Send (1535)  Chn: 16 Value: 255"),
    // between the LCD and the window's right edge.
    StatP = makeStatus(595, 195);
    StatP->setObjectName(QStringLiteral("StatP"));
    StatR = makeStatus(795, 195);
    StatR->setObjectName(QStringLiteral("StatR"));

    static const char *const captions[3] = {"PROGRAM", "COMBO", "MULTI"};
    static const int offsets[3] = {16, 20, 20};
    for (int i = 0; i < 3; ++i) {
        auto *button = new ButtonClass(Canvas1);
        button->setObjectName(QStringLiteral("ButtM%1").arg(i));
        // Window coordinates (5 + 90 i, 4) inside the backdrop at (-17, -78).
        button->setGeometry(5 + 90 * i + 17, 4 + 78, 86, 18);
        button->Caption(QString::fromLatin1(captions[i]));
        button->Offset = offsets[i];
        button->ButtonType = 0;
        button->TextSize = 11;
        button->Bold = true;
        button->TextColor = 0xE8BC39;
        button->altTextColor = 0;
        button->RC = button->GC = button->BC = 96;
        button->NotCentered = false;
        button->mValue = false;
        button->FUNCT = 0;
        connect(button, &ButtonClass::Click, this, [this, i] { ButtM_Click(i); });
        ButtM[static_cast<size_t>(i)] = button;
    }

    // The mode the program is in: a browser made after the editor window
    // switched modes shows that mode.
    showMode(Program_Module::Rodev_Mode);
    // The 502 is the height of the client area; the bar's height is added on top, so a bar 22 high
    // gives 524. This has to follow showMode, which decides which bar is installed.
    resize(1000, 502 + (installedBar_ ? installedBar_->sizeHint().height() : 0));

    // From here on view calls reach this window. The handlers use PRX, CRX, StatP and StatR
    // without testing them, so all four must have been created by now.
    registrations_ = std::make_unique<Registrations>();

    // The open event: the panels laid out and filled.
    client->resize(1000, 502);
    PRX->resize(PRX->width(), 502);
    CRX->resize(CRX->width(), 502);
    PRX->fillLists();
    CRX->fillList();
    // Works from the client height of 502 set just above, so the panels are laid out before the
    // window is first shown.
    ReSizeMe();
    // A browser made after the editor showed its first sound shows the edit
    // buffers on its LCDs, as the editor does.
    if (const ProgramRef program = Program_Module::currentPartProgram())
        showOnLcd(*program);
    if (const ComboRef &combo = Declaration_Module::T4_CMBE)
        showOnLcd(*combo);
}

// Defined here, where Registrations is a complete type, as the unique_ptr needs in order to delete
// it. Its deletion withdraws the window's views.
TMAIN::~TMAIN() = default;

// Neither bar is ever deleted here; they are only swapped. Asking for the bar already in place
// returns at once, without refreshing its items.
void TMAIN::installBar(QMenuBar *bar)
{
    if (installedBar_ == bar)
        return;
    // The old bar's shortcuts go off before the new bar's go on, so a key found in both is never
    // active twice.
    if (installedBar_) {
        installedBar_->hide();
        Menus::setBarShortcutsActive(installedBar_, false);
    }
    installedBar_ = bar;
    // Items whose windows registered since the bar was last shown take their
    // shortcuts at once.
    Menus::refreshEnabled(bar, [](const QString &name) {
        // The same rule as the one given to buildBar in the constructor. An item this window
        // handles itself must be named in both, and in chooseItem.
        return name.compare(QLatin1String("FileClose"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("OptionsDebugOn"), Qt::CaseInsensitive) == 0
            || Menus::applicationHandlerAvailable(name);
    });
    layout_->setMenuBar(bar);
    Menus::setBarShortcutsActive(bar, true);
    bar->show();
}

// Leaves the buttons as they are. They are lit by showMode, which the mode switch calls for an
// existing browser.
void TMAIN::ButtM_Click(int index)
{
    Module_Conf::modeButtonClicked(index, this);
}

// Widths are kept and only heights follow the client: with the client 600 high and PRX at y 0,
// both panels become 600 high. The hidden panel is sized too, so it fits when the mode brings it
// back.
void TMAIN::ReSizeMe()
{
    const int h = client->height();
    PRX->resize(PRX->width(), h - PRX->y());
    CRX->resize(CRX->width(), h - PRX->y());
    PRX->ResizeMe();
    CRX->ResizeMe();
}

// Only shows a mode; Rodev_Mode is set by Switch_Mode. Multi has no panel or bar of its own: it
// lights button 2 but shows the program panel and MenuProg. Any mode that is neither combo nor
// multi is shown as program.
void TMAIN::showMode(int mode)
{
    const int lit = mode == Program_Module::ModeCombo ? 1 : mode == Program_Module::ModeMulti ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        ButtM[static_cast<size_t>(i)]->SetValue(i == lit);
    installBar(mode == Program_Module::ModeCombo ? MenuCombo : MenuProg);
    if (mode == Program_Module::ModeCombo) {
        PRX->hide();
        // The hidden panel is also parked left of the window, and the other is brought to x 5.
        // This is what first brings CRX in, which the constructor places at 1018, beyond the 1000
        // wide client.
        PRX->move(-4000, PRX->y());
        CRX->move(5, CRX->y());
        CRX->show();
    } else {
        CRX->hide();
        CRX->move(-3000, CRX->y());
        PRX->move(5, PRX->y());
        PRX->show();
    }
}

// The callback gets the first say. Returning true claims the item for this window, with handled
// carrying the action's result; returning false leaves the name to Menus::dispatch.
void TMAIN::chooseItem(const QString &name)
{
    Menus::dispatch(name, [this](const QString &item, bool &handled) {
        if (item.compare(QLatin1String("FileClose"), Qt::CaseInsensitive) == 0) {
            handled = _FileClose_Action();
            return true;
        }
        if (item.compare(QLatin1String("OptionsDebugOn"), Qt::CaseInsensitive) == 0) {
            handled = _OptionsDebugOn_Action();
            return true;
        }
        return false;
    });
}

// close() ends in closeEvent, so outside of quitting this choice only hides the window.
bool TMAIN::_FileClose_Action()
{
    close();
    return true;
}

// The flag is the master and the check mark is set from it, so the two agree even though Qt also
// toggles a checkable item on a click. Turning the flag off switches off the MIDI monitors as
// well.
bool TMAIN::_OptionsDebugOn_Action()
{
    Declarations::DebugOn = !Declarations::DebugOn;
    if (QAction *item = Menus::findItem(installedBar_, QStringLiteral("OptionsDebugOn")))
        item->setChecked(Declarations::DebugOn);
    if (!Declarations::DebugOn)
        Views::notify<MidiMonitorView>([](MidiMonitorView &monitor) { monitor.monitorOff(); });
    return true;
}

// Refusing the event keeps the window, its lists and its registered views alive while hidden, so
// pointers from accessor() stay good and updates still arrive.
void TMAIN::closeEvent(QCloseEvent *event)
{
    if (quitting) {
        event->accept();
        return;
    }
    hide();
    event->ignore();
}

// Qt lets the layout handle a resize before this handler runs, so client already has its new
// height when ReSizeMe reads it.
void TMAIN::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (client)
        ReSizeMe();
}

// The event comes both on gaining and on losing activation, hence the second test. Taking the
// focus sends key presses to the window itself rather than to the child that had it last.
void TMAIN::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
}

namespace Window_Menus {

// Goes through accessor(), so the browser is created if there is none yet.
void MenuShowBank()
{
    TMAIN::accessor()->PRX->setVisible(true);
}

} // namespace Window_Menus
