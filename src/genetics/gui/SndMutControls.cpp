/*
 * Creates the window's controls and lists, places them at fixed pixel positions in the client area
 * and connects their signals to the handlers. buildControls() makes the buttons, bank choosers,
 * layer buttons and exclusion boxes; buildLists() makes the parent lists, the parameter grid and
 * the offspring lists with their drag and drop callbacks. Small local helpers build controls that
 * come in pairs or rows. The constructor runs both before it fills anything, and most handlers
 * rely on every control being there.
 */
#include "SndMut.h"

#include "GeneticsList.h"
#include "SndMutShared.h"

#include "controls/PBarClass.h"
#include "core/Stores.h"
#include "files/Libraries.h"
#include "genetics/Parents.h"
#include "platform/SkinFonts.h"
#include "platform/SoundDrags.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace Declaration_Module;
using namespace SndMutShared;

namespace {

QFont systemFont(int size, bool bold = false)
{
    return Skin::font(QStringLiteral("System"), size, bold);
}

} // namespace

void SndMut::buildControls()
{
    // The order matters: the position in this table is the method number that GenR_Click() stores
    // and passes to the breeding run, so Morph is 1.
    static const char *const methods[] = {"Mix", "Morph", "Mutate", "Random"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(methods[i]), client);
        button->setObjectName(QStringLiteral("GenR%1").arg(i));
        // Each button starts 82 pixels after the last, at 6, 88, 170 and 252, which leaves 12
        // pixels between them.
        button->setGeometry(6 + 82 * i, 3, 70, 20);
        button->setFont(systemFont(12));
        connect(button, &QPushButton::clicked, this, [this, i] { GenR_Click(i); });
        GenR[static_cast<size_t>(i)] = button;
    }
    PBar = new PBarClass(client);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setGeometry(340, 10, 256, 10);
    PBar->Forecolor = 0x00FFFF;
    PBar->BAckColor = 0x004080;
    PBar->Multip = 2;

    AutoA = new QCheckBox(QStringLiteral("Auto Audition"), client);
    AutoA->setObjectName(QStringLiteral("AutoA"));
    AutoA->setGeometry(623, 6, 92, 18);
    AutoA->setFont(systemFont(11));
    // Ticked from the start, so choosing a kid or a Top Offspring entry sends it at once;
    // kidChanged() and topChanged() read the box at every choice.
    AutoA->setChecked(true);
    AutoA->setToolTip(QStringLiteral("Sends selected program to Rodev edit buffer for auditioning"));

    PushButton1 = new QPushButton(QStringLiteral("Edit"), client);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(741, 4, 60, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    PushButton2 = new QPushButton(QStringLiteral("Write"), client);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(811, 4, 60, 20);
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });

    // Makes a button with a menu of five banks. The table given as rows must hold at least five
    // captions, and their order is fixed by the row number handed to the chooser: 0 to 3 for
    // programs A to D, 4 for combos.
    auto bankChooser = [this](const char *name, const QString &caption, int left, const char *const *rows,
                              void (SndMut::*choose)(int)) {
        auto *button = new QPushButton(caption, client);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 31, 225, 18);
        button->setFont(systemFont(11));
        // The button does not take ownership in setMenu(), so the menu is made its child and goes
        // when the button goes.
        auto *menu = new QMenu(button);
        for (int r = 0; r < 5; ++r) {
            QAction *row = menu->addAction(QString::fromLatin1(rows[r]));
            connect(row, &QAction::triggered, this, [this, choose, r] { (this->*choose)(r); });
        }
        button->setMenu(menu);
        return button;
    };
    MBSelect = bankChooser("MBSelect", QStringLiteral("Mommy: Bank A"), 7, motherBanks, &SndMut::chooseMotherBank);
    DBSelect = bankChooser("DBSelect", QStringLiteral("Daddy: Bank A"), 241, fatherBanks, &SndMut::chooseFatherBank);

    LayLab = new QLabel(client);
    LayLab->setObjectName(QStringLiteral("LayLab"));
    LayLab->setGeometry(501, 32, 96, 15);
    LayLab->setFont(systemFont(11, true));

    // Makes four checkable buttons, 30 pixels apart, and stores them in the given array; the
    // handler gets the position within the row.
    auto buttonRow = [this](const char *name, int left, int top, const QStringList &captions,
                            std::array<QToolButton *, 4> &row, auto handler) {
        for (int i = 0; i < 4; ++i) {
            auto *button = new QToolButton(client);
            button->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(i));
            button->setText(captions[i]);
            button->setCheckable(true);
            button->setGeometry(left + 30 * i, top, 26, 18);
            button->setFont(systemFont(11));
            // Connected to clicked, not toggled, so that the program can press or release a button
            // with setChecked() without running the handler.
            connect(button, &QToolButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
            row[static_cast<size_t>(i)] = button;
        }
        // Only A and B are visible at first; the buttons 3 and 4 exist all the same, so code can
        // go through the whole array.
        row[2]->hide();
        row[3]->hide();
    };
    const QStringList captions = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("4")};
    buttonRow("ButL", 609, 31, captions, ButL, &SndMut::ButL_Click);
    buttonRow("ButM", 104, 52, captions, ButM, &SndMut::ButM_Click);
    buttonRow("ButD", 337, 52, captions, ButD, &SndMut::ButD_Click);
    ButM[0]->setChecked(true);
    ButD[0]->setChecked(true);

    ResetC = new QPushButton(QStringLiteral("Reset"), client);
    ResetC->setObjectName(QStringLiteral("ResetC"));
    ResetC->setGeometry(811, 43, 60, 20);
    connect(ResetC, &QPushButton::clicked, this, [this] { ResetC_Action(); });

    auto parentLabel = [this](const char *name, int left) {
        auto *label = new QLabel(QStringLiteral("Layer:"), client);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(left, 52, 50, 20);
        label->setFont(systemFont(11, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    MomV = parentLabel("MomV", 47);
    DadV = parentLabel("DadV", 281);

    Label1 = new QLabel(QStringLiteral("Exclude Parameters:"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(501, 75, 147, 15);
    Label1->setFont(systemFont(11, true));

    // Boxes 11, 12 and 15 lie beyond the right edge: their offsets are never
    // bred anyway.
    int shown = 0;
    // The counter moves on only for boxes inside the window, so leaving out a group makes no gap:
    // group 10 stands at 92 + 22 * 10 = 312 and group 13, the next one visible, at 334. The last,
    // group 20, comes to 466 and ends within the client area's 505 pixels.
    for (int g = 0; g < Genetics::GroupCount; ++g) {
        auto *box = new QCheckBox(SndGroup[static_cast<size_t>(g)], client);
        box->setObjectName(QStringLiteral("EXCL%1").arg(g));
        box->setFont(systemFont(11));
        if (g == 11)
            box->setGeometry(934, 21, 140, 15);
        else if (g == 12)
            box->setGeometry(934, 41, 140, 15);
        else if (g == 15)
            box->setGeometry(933, 101, 140, 15);
        else
            box->setGeometry(501, 92 + 22 * shown++, 140, 15);
        // toggled also fires when the program changes the box, which is why ResetC_Action() blocks
        // the signals while it unticks them.
        connect(box, &QCheckBox::toggled, this, [this, g](bool on) { EXCL_Action(g, on); });
        EXCL[static_cast<size_t>(g)] = box;
    }

    BevT = new QPushButton(QStringLiteral("<"), client);
    BevT->setObjectName(QStringLiteral("BevT"));
    BevT->setGeometry(214, 200, 18, 272);
    BevT->setToolTip(QStringLiteral("Add Selected Kid to Top Offspring"));
    // There is nothing to add before the first brood; fillKidList() shows the button.
    BevT->hide();
    connect(BevT, &QPushButton::clicked, this, [this] { BevT_Action(); });
}

void SndMut::buildLists()
{
    // Each list lies under its bank chooser, at the same left edge (7 and 241) and with the same
    // width of 225.
    for (int n = 0; n < 2; ++n) {
        auto *list = new GeneticsList({38, 0}, {}, client);
        list->setObjectName(QStringLiteral("PrList%1").arg(n));
        list->setGeometry(7 + 234 * n, 72, 225, 114);
        list->setToolTip(n == 0 ? QStringLiteral("Source 1") : QStringLiteral("Source 2"));
        list->textColours = {QColor(0xD8, 0xCA, 0x18), QColor(0x00, 0xFF, 0xFF)};
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Only a real click counts as choosing a parent here; a selection set by the program does
        // not pass through this connection.
        connect(list, &QTableWidget::cellClicked, this, [this, n](int row, int) { PrList_CellClick(n, row); });
        PrList[static_cast<size_t>(n)] = list;
    }

    PPGrid = new GeneticsList({30, 16, 0}, {QStringLiteral("No."), QStringLiteral("E"), QStringLiteral("Parameter")},
                              client);
    PPGrid->setObjectName(QStringLiteral("PPGrid"));
    PPGrid->setGeometry(653, 72, 216, 417);
    PPGrid->ground = QColor(0x31, 0x21, 0x11);
    PPGrid->textColours = {QColor(0xD7, 0xD7, 0xD7), QColor(255, 255, 255), QColor(255, 255, 255)};
    PPGrid->setShowGrid(true);
    PPGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // cellChanged reports ticks set by the program as well as by the user, so code that ticks a
    // box itself blocks the grid's signals. Clicks beside the tick box come through the second
    // connection.
    connect(PPGrid, &QTableWidget::cellChanged, this, [this](int row, int column) { gridChanged(row, column); });
    connect(PPGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { gridClicked(row, column); });

    // Makes the parts that the four offspring lists share. They start 18 pixels high and are
    // enlarged when rows arrive, by fillKidList() for kids and addTopRow() for Top Offspring.
    auto offspringList = [this](const char *name, const QString &heading, QRect place, QColor nameColour) {
        // The name column takes the width that the scroll bar leaves.
        auto *list = new GeneticsList({45, 0}, {QStringLiteral("No."), heading}, client);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(place);
        list->textColours = {QColor(0xD8, 0xCA, 0x18), nameColour};
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
        // Sorting goes through the window's own handler, which keeps the selection changes it
        // causes from being taken for choices.
        connect(list, &GeneticsList::headingPressed, this, [this, list](int column) { headingPressed(list, column); });
        return list;
    };
    const QColor kidName(0xCD, 0x87, 0xF8);
    const QColor topName(0xB9, 0xC7, 0xEC);
    TopPList = offspringList("TopPList", QStringLiteral("Top Offspring"), {7, 193, 200, 18}, topName);
    TopCList = offspringList("TopCList", QStringLiteral("Top Offspring"), {6, 196, 200, 18}, topName);
    KidP = offspringList("KidP", QStringLiteral("The Kids"), {241, 193, 225, 18}, kidName);
    KidC = offspringList("KidC", QStringLiteral("The Kids"), {242, 196, 224, 18}, kidName);
    // It lies almost exactly over TopPList, so only one of the two may be seen; addTopRow() shows
    // it once a combo is added.
    TopCList->hide();

    for (const bool combo : {false, true}) {
        GeneticsList *list = combo ? KidC : KidP;
        // Follows the selection rather than clicks, so moving with the keyboard chooses and
        // auditions a kid too.
        connect(list, &QTableWidget::itemSelectionChanged, this, [this, combo] { kidChanged(combo); });
        // The callback captures the kind by value, since it is called long after this loop has
        // ended.
        list->dragRow = [this, combo](int row) { return dragKid(combo, row); };
    }
    for (const bool combo : {false, true}) {
        GeneticsList *list = combo ? TopCList : TopPList;
        connect(list, &QTableWidget::itemSelectionChanged, this, [this, combo] { topChanged(combo); });
        list->dragRow = [this, combo](int row) { return dragTop(combo, row); };
        // Each list takes only its own kind of sound: combos cannot be dropped among programs, nor
        // programs among combos.
        list->acceptedType = combo ? SoundDrags::ComboType : SoundDrags::ProgramType;
        list->dropped = [this, combo](const QMimeData *data) { dropOnTop(combo, data); };
        list->setAcceptDrops(true);
        // Drag events in a scrolling view arrive at its viewport, so that has to accept drops as
        // well as the list.
        list->viewport()->setAcceptDrops(true);
        // Replaces the drag-only mode from offspringList(), which still holds for the kid lists:
        // kids can be dragged out but nothing dropped on them.
        list->setDragDropMode(QAbstractItemView::DragDrop);
        // A dropped sound is appended at the end wherever it is let go, so a mark between two rows
        // would promise a place it does not get.
        list->setDropIndicatorShown(false);
    }
    // Does for a press on this list what mousePressEvent() does for the window's bare area: it
    // forgets programs left from an earlier drag.
    connect(TopCList, &GeneticsList::pressed, this, [] { Program_Module::drag_prg_count = 0; });
}
