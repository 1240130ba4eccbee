/*
 * Builds the widgets of the window's client area in one pass and ties their signals to the
 * handlers that do the work. Positions are fixed pixels within client, with the Shelf supplying
 * those that differ between programs and combos. Bank list and library list are wired alike: a
 * press empties the drag buffer, a drag fills it and yields a tag, and a drop passes that tag to
 * the handler of the target. Plain labels and the category field send their events to the window's
 * event filter instead. The handlers reach the widgets later through the member pointers set here.
 */
#include "BankManagerShared.h"

#include "controls/ManagerGrid.h"
#include "core/Selection.h"
#include "core/Stores.h"
#include "core/Clipboards.h"
#include "files/Libraries.h"
#include "files/LibraryViews.h"
#include "platform/MenuTables.h"
#include "platform/PopupMenus.h"
#include "platform/SkinFonts.h"
#include "platform/SoundDrags.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

using namespace BankManagerShared;

// Needs client to exist, since it is the parent of the widgets made here and so deletes them; the
// member pointers own nothing. Creation order is also stacking order: EditCat comes after the
// category labels and therefore lies above them when it is shown over one.
template <typename Shelf>
void BankManager<Shelf>::buildControls()
{
    const SoundDrags::Kind kind = Shelf::DragKind;
    // Coordinates are relative to client, not to the window. In the loops below the name given
    // here is replaced by a numbered one.
    auto place = [](QWidget *w, const char *name, int x, int y, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(x, y, width, height);
    };
    // Without a focus policy, a click on a box leaves the keyboard focus where it was, for example
    // in a list. The buttons below do the same.
    auto check = [&](const char *name, const char *caption, int x, int y) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), client);
        place(box, name, x, y, 90, 14);
        box->setFont(Skin::font(QStringLiteral("System"), 10));
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    AutoA = check("AutoA", "Use Bank Data", 6, Shelf::AutoTop);
    AutoA->setToolTip(QStringLiteral("Use loaded data in the bank"));

    // CatN and CatNu have 24 places, so Categories must not exceed that. Index 0 gets a larger,
    // bold font.
    for (int i = 0; i < Libraries::Categories; ++i) {
        auto *name = new CategoryLabel(kind, i, client);
        place(name, "CatN", 387, categoryTop(i), 170, 15);
        name->setObjectName(QStringLiteral("CatN%1").arg(i));
        name->setFont(Skin::font(QStringLiteral("System"), i == 0 ? 13 : 12, i == 0));
        connect(name, &CategoryLabel::pressed, this, &BankManager::CatN_MouseDown);
        // The index is captured by value because the lambda runs long after the loop has ended.
        name->dropped = [this, i](const QString &tag) { CatN_DropObject(i, tag); };
        CatN[static_cast<size_t>(i)] = name;
        auto *count = new QLabel(QStringLiteral("-"), client);
        place(count, "CatNu", 566, countTop(i), 34, 13);
        count->setObjectName(QStringLiteral("CatNu%1").arg(i));
        count->setAlignment(Qt::AlignCenter);
        count->setFont(Skin::font(QStringLiteral("System"), 11));
        // A QLabel has no click signal, so presses on a count reach the window through its event
        // filter.
        count->installEventFilter(this);
        CatNu[static_cast<size_t>(i)] = count;
    }

    LbGrid = new ManagerGrid(kind, 3, 16, client);
    place(LbGrid, "LbGrid", 641, 37, 249, 18);
    LbGrid->setHorizontalHeaderLabels({QStringLiteral("No."), Shelf::word(), QString()});
    LbGrid->setColumnWidth(0, 50);
    LbGrid->setColumnWidth(1, 200);
    LbGrid->setFont(Skin::font(QStringLiteral("System"), 13));
    LbGrid->horizontalHeader()->setFixedHeight(LibraryPane::ListHeadingHeight);
    // Rows of 16 pixels where the font fits them, else as tall as the font
    // needs: the list's height is reckoned from the rows as they are drawn.
    LbGrid->verticalHeader()->setDefaultSectionSize(
        std::max(LibraryPane::ListRowHeight, LbGrid->verticalHeader()->minimumSectionSize()));
    LbGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setItemDelegate does not take ownership, so the grid is passed as the delegate's parent to
    // have it deleted along with the grid.
    LbGrid->setItemDelegate(new ManagerCellColours(
        [](int, int, bool, bool) { return QColor(Qt::black); },
        [](int, int, bool selected, bool) { return selected ? QColor(Qt::black) : QColor(255, 204, 102); }, LbGrid));
    // Called when a drag is about to start. LbGrid_DragRow fills the drag buffer first, and an
    // empty tag reports that there was nothing to drag. The drop handlers tell by the tag LibPanel
    // that the sounds come from the library.
    LbGrid->dragTag = [this](int row) { return LbGrid_DragRow(row) ? LibPanel : QString(); };
    LbGrid->dropped = [this](const QString &tag, int) { LbGrid_DropObject(tag); };
    // A new press drops whatever an earlier drag left in the buffer, so that a later drop cannot
    // deliver old sounds.
    connect(LbGrid, &ManagerGrid::pressed, this, [] { Shelf::emptyDragBuffer(); });
    connect(LbGrid, &ManagerGrid::itemSelectionChanged, this, [this] {
        // Selection signals also come from changes made by code, not only by the user. They are
        // passed over while GONOT is set, and when no row is there to act on.
        if (Declarations::GONOT || LbGrid->rowCount() == 0 || LbGrid->listIndex() < 0)
            return;
        Change_LibSelection(LbGrid->listIndex());
    });
    connect(LbGrid, &ManagerGrid::rowDoubleClicked, this, [this](int) { RenameL(); });
    connect(LbGrid, &ManagerGrid::contextClicked, this, [this](QPoint at) {
        const QList<PopupMenus::Item> items{{QStringLiteral("Copy"), QStringLiteral("C")},
                                            {QStringLiteral("Paste"), QStringLiteral("P")},
                                            {QStringLiteral("Cut"), QStringLiteral("X")},
                                            {QStringLiteral("Delete"), QStringLiteral("D")},
                                            {QStringLiteral("Rename"), QStringLiteral("R")},
                                            {QStringLiteral("-"), QString()},
                                            {QStringLiteral("Select All"), QStringLiteral("A")}};
        const int chosen = PopupMenus::pop(items, at);
        // A negative result means no item was chosen; it must be caught before it is used as an
        // index into items.
        if (chosen < 0)
            return;
        const QString tag = items[chosen].tag;
        if (tag == QLatin1String("C"))
            mnuLCopyAction();
        else if (tag == QLatin1String("P"))
            mnuLPasteAction();
        else if (tag == QLatin1String("X")) {
            // Cut is copy followed by delete. The order matters, because the copy reads the
            // selected entries that the delete then takes away.
            mnuLCopyAction();
            mnuLDelAction();
        } else if (tag == QLatin1String("D"))
            mnuLDelAction();
        else if (tag == QLatin1String("R"))
            RenameL();
        else if (tag == QLatin1String("A"))
            LbGrid->selectAll();
    });

    PrGrid = new ManagerGrid(kind, 4, 18, client);
    place(PrGrid, "PrGrid", 7, Shelf::ListTop, 302, Shelf::ListHeight);
    PrGrid->setHorizontalHeaderLabels({QStringLiteral("No."), Shelf::word(), QStringLiteral("Category"), QString()});
    PrGrid->setColumnWidth(0, 36);
    PrGrid->setColumnWidth(1, 114);
    PrGrid->setColumnWidth(2, 200);
    PrGrid->setFont(Skin::font(QStringLiteral("System"), 13));
    auto *cells = new ManagerCellColours(
        [](int, int, bool, bool) { return QColor(0, 7, 17); },
        [](int, int column, bool, bool first) {
            // The flag is tested before the column, so a cell that has it set is black in
            // whichever column it stands.
            if (first)
                return QColor(Qt::black);
            return column == 0 ? QColor(216, 202, 24) : column == 1 ? QColor(0, 255, 255) : QColor(52, 168, 237);
        },
        PrGrid);
    // A category's name, which may come from the settings file, as a name.
    cells->cutColumn(2, Qt::ElideRight);
    PrGrid->setItemDelegate(cells);
    PrGrid->dragTag = [this](int row) { return PrGrid_DragRow(row) ? BankPreset : QString(); };
    PrGrid->dropped = [this](const QString &tag, int row) { PrGrid_DropObject(tag, row); };
    connect(PrGrid, &ManagerGrid::pressed, this, [] { Shelf::emptyDragBuffer(); });
    connect(PrGrid, &ManagerGrid::itemSelectionChanged, this, [this] {
        if (Declarations::GONOT || PrGrid->rowCount() == 0 || PrGrid->listIndex() < 0)
            return;
        Change_BankSelection(PrGrid->listIndex());
    });
    connect(PrGrid, &ManagerGrid::rowDoubleClicked, this, [this](int) { RenameB(); });
    connect(PrGrid, &ManagerGrid::contextClicked, this, [this](QPoint at) {
        const QList<PopupMenus::Item> items{{QStringLiteral("Copy"), QStringLiteral("C")},
                                            {QStringLiteral("Paste"), QStringLiteral("P")},
                                            {QStringLiteral("Rename"), QStringLiteral("R")},
                                            {QStringLiteral("Initialize"), QStringLiteral("I")}};
        const int chosen = PopupMenus::pop(items, at);
        if (chosen < 0)
            return;
        // Initialize has no test of its own: a tag other than C, P or R ends in
        // InitializeChosenSlot. An item added to this menu needs its own branch before the else,
        // or choosing it would initialize the slot.
        const QString tag = items[chosen].tag;
        if (tag == QLatin1String("C"))
            CopyFromBank();
        else if (tag == QLatin1String("P"))
            PasteToBank();
        else if (tag == QLatin1String("R"))
            RenameB();
        else
            InitializeChosenSlot();
    });

    auto *separator = new QFrame(client);
    place(separator, "Separator1", Shelf::SeparatorLeft, 2, 3, 705);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);

    // One field serves all the categories. It stays hidden until a rename moves it over a label,
    // so the position given here is only a starting value.
    EditCat = new QLineEdit(client);
    place(EditCat, "EditCat", 628, 186, 80, 22);
    EditCat->setFont(Skin::font(QStringLiteral("System"), 12));
    // The field takes no more than a category name keeps.
    EditCat->setMaxLength(PRG_Lib_Module::CategoryNameWidth);
    EditCat->hide();
    EditCat->installEventFilter(this);
    // textEdited fires for typing but not for setText, so filling the field with the stored name
    // does not store it again. Return stores the text once more and then closes the field.
    connect(EditCat, &QLineEdit::textEdited, this, [this](const QString &text) { storeCategoryName(text); });
    connect(EditCat, &QLineEdit::returnPressed, this, [this] {
        storeCategoryName(EditCat->text());
        closeCategoryField();
    });

    CatArr = new QLabel(client);
    place(CatArr, "CatArr", 377, 43, 10, 10);
    {
        // A triangle pointing right, with its tip at (9, 5), drawn here so that no picture file is
        // needed.
        QPixmap arrow(10, 10);
        arrow.fill(Qt::transparent);
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(9, 5), QPointF(1, 9)}));
        CatArr->setPixmap(arrow);
    }
    CatArr->installEventFilter(this);

    auto push = [&](const char *name, const char *caption, int x, int y, int width) {
        auto *button = new QPushButton(QString::fromLatin1(caption), client);
        place(button, name, x, y, width, 20);
        button->setFont(Skin::font(QStringLiteral("System"), 11));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    PushB1 = push("PushB1", "Edit", Shelf::EditLeft, 36, Shelf::EditWidth);
    PushB1->setDefault(true);
    connect(PushB1, &QPushButton::clicked, this, &BankManager::PushB1_Action);
    // The second check box sits 19 pixels below AutoA, so both move together when the Shelf's
    // AutoTop changes.
    AutoL = check("AutoL", "Auto Dump", 6, Shelf::AutoTop + 19);
    PushB2 = push("PushB2", "Edit", Shelf::LibraryEditLeft, 4, 65);
    connect(PushB2, &QPushButton::clicked, this, &BankManager::PushB2_Action);

    // Draws a block arrow of seven points scaled to the icon. The shaft is half the height and
    // reaches the middle; the head fills the other half. At 26 x 26 pointing right, the shaft
    // spans x 1 to 13 and y 6.5 to 19.5, and the head runs from x 13 to its tip at 25. The left
    // arrow is the mirror image.
    auto arrowIcon = [](bool right, QColor colour, QSize size) {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        const qreal w = size.width(), h = size.height(), m = h / 2;
        if (right)
            painter.drawPolygon(QPolygonF({QPointF(1, m - h / 4), QPointF(w / 2, m - h / 4), QPointF(w / 2, 1),
                                           QPointF(w - 1, m), QPointF(w / 2, h - 1), QPointF(w / 2, m + h / 4),
                                           QPointF(1, m + h / 4)}));
        else
            painter.drawPolygon(QPolygonF({QPointF(w - 1, m - h / 4), QPointF(w / 2, m - h / 4), QPointF(w / 2, 1),
                                           QPointF(1, m), QPointF(w / 2, h - 1), QPointF(w / 2, m + h / 4),
                                           QPointF(w - 1, m + h / 4)}));
        return QIcon(picture);
    };
    auto bevel = [&](const char *name, int x, int y, int width, int height) {
        auto *button = new QToolButton(client);
        place(button, name, x, y, width, height);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Skin::font(QStringLiteral("System"), 12));
        return button;
    };
    // Buttons 0 and 1 are the tall pair between the panes: the first covers y 91 to 232, the
    // second starts at 247. Button 2 is the small red one that ends at x 635, just left of the
    // library list at 641. Only button 0 points right.
    const std::array<int, 3> transferTops{91, 247, 39};
    for (int i = 0; i < 3; ++i) {
        QToolButton *button = bevel("SSCommand1", i == 2 ? 605 : 335, transferTops[static_cast<size_t>(i)], i == 2 ? 30 : 34,
                                    i == 2 ? 14 : 141);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        const QSize iconSize = i == 2 ? QSize(22, 10) : QSize(26, 26);
        button->setIcon(arrowIcon(i == 0, i == 2 ? QColor(200, 0, 0) : QColor(40, 40, 40), iconSize));
        button->setIconSize(iconSize);
        // clicked carries a bool. Connected directly to SSCommand1_Action, that bool would arrive
        // as the index, so the lambda passes i instead. The bank and command buttons do likewise.
        connect(button, &QToolButton::clicked, this, [this, i] { SSCommand1_Action(i); });
        SSCommand1[static_cast<size_t>(i)] = button;
    }

    const std::array<const char *, 2> radioCaptions{"Drag and Drop", "Multi Select"};
    // Button 0 stands below button 1, so index order is not the order on screen. Radio buttons
    // with the same parent exclude each other, which keeps one of the two chosen. setChecked does
    // not emit clicked, so RadioButton1_Action does not run during building.
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(radioCaptions[static_cast<size_t>(i)]), client);
        place(radio, "RadioButton1", 101, i == 0 ? Shelf::RadioTop + 18 : Shelf::RadioTop, 93, i == 0 ? 16 : 17);
        radio->setObjectName(QStringLiteral("RadioButton1_%1").arg(i));
        radio->setFont(Skin::font(QStringLiteral("System"), 10));
        radio->setToolTip(i == 0 ? QStringLiteral("Enable Drag and Drop of ") + Shelf::ToolTipPlural
                                 : QStringLiteral("Enable multi select of ") + Shelf::ToolTipPlural);
        radio->setFocusPolicy(Qt::NoFocus);
        radio->setChecked(i == 0);
        connect(radio, &QRadioButton::clicked, this, &BankManager::RadioButton1_Action);
        RadioButton1[static_cast<size_t>(i)] = radio;
    }

    // With a single bank the loop does not run and the BankButton pointers stay null, so users of
    // the array must test them. Four banks put the buttons at x 8, 85, 162 and 239, the last
    // ending at 309, flush with the bank list.
    for (int i = 0; Shelf::Banks > 1 && i < Shelf::Banks; ++i) {
        QToolButton *button = bevel("BankButton", 8 + 77 * i, 68, 70, 20);
        button->setObjectName(QStringLiteral("BankButton%1").arg(i));
        button->setText(QStringLiteral("Bank ") + bankLetter(i));
        connect(button, &QToolButton::clicked, this, [this, i] { BankButton_Action(i); });
        BankButton[static_cast<size_t>(i)] = button;
    }

    // A plain widget without signals of its own; the event filter receives its mouse events. It
    // ends at the right edge of the 910 pixel client area.
    ChangeTrans = new QWidget(client);
    place(ChangeTrans, "ChangeTrans", 893, 5, 17, 18);
    ChangeTrans->setToolTip(QStringLiteral("Window Transparency"));
    ChangeTrans->installEventFilter(this);

    // Load and Save occur twice, so PushB_Action can tell them apart only by index: captions,
    // lefts and its cases must keep the same order.
    const std::array<const char *, 8> captions{"Add Current ", "Load", "Save", "Receive", "Transmit", "Load", "Save", "New"};
    const std::array<int, 8> lefts = Shelf::ButtonLefts;
    for (int i = 0; i < 8; ++i) {
        QPushButton *button = push("PushB", captions[static_cast<size_t>(i)], lefts[static_cast<size_t>(i)], 4, i == 0 ? 149 : 65);
        // The trailing underscore keeps these names apart from the two Edit buttons, which are
        // already called PushB1 and PushB2.
        button->setObjectName(QStringLiteral("PushB%1_").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { PushB_Action(i); });
        PushB[static_cast<size_t>(i)] = button;
    }
    PushB[0]->setText(QStringLiteral("Add Current ") + Shelf::word());
}

// The members above, for both kinds of sound.
template void BankManager<ProgramShelf>::buildControls();
// The body is visible only in this source file, so both instances must be generated here for the
// others to link against. A further kind of Shelf would need its own line.
template void BankManager<ComboShelf>::buildControls();
