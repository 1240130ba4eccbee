/*
 * Shows rows of labels and values in a single table window created on demand. install registers a
 * small opener with the view registry; when a control asks for its properties, the opener gets the
 * window through accessor, and showProperties refills the table, fits the width and brings the
 * window to the front. Filling has to come before fitting, because the column widths are measured
 * from the cell texts.
 */
#include "KVRprop.h"

#include "core/ViewRegistry.h"
#include "platform/SingleWindow.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int WindowWidth = 271;
constexpr int WindowHeight = 394;
constexpr int FirstColumnWidth = 200;

SingleWindow<KVRprop> &instance()
{
    static SingleWindow<KVRprop> window;
    return window;
}

// The controls reach the window through this, whether it exists yet or not.
struct PropertiesOpener : ControlPropertiesView
{
    void showProperties(const QList<std::pair<QString, QString>> &rows) override
    {
        KVRprop::accessor()->showProperties(rows);
    }
};

} // namespace

KVRprop::KVRprop()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Control Property"));
    setFixedSize(WindowWidth, WindowHeight);
    LB = new QTableWidget(0, 2, this);
    LB->setObjectName(QStringLiteral("LB"));
    LB->setGeometry(0, 0, WindowWidth, WindowHeight);
    LB->horizontalHeader()->hide();
    LB->verticalHeader()->hide();
    LB->setColumnWidth(0, FirstColumnWidth);
    LB->horizontalHeader()->setStretchLastSection(true);
    // Keeping the bar shown means the width fitColumns sets aside for it is used even for a short
    // list.
    LB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB->setSelectionMode(QAbstractItemView::SingleSelection);
    LB->setSelectionBehavior(QAbstractItemView::SelectRows);
    LB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB->setDragEnabled(false);
    LB->setShowGrid(false);
}

KVRprop *KVRprop::accessor()
{
    return instance().get([] { return new KVRprop(); });
}

KVRprop *KVRprop::existing()
{
    return instance();
}

void KVRprop::install()
{
    // opener is constructed first, so at program end it is destroyed after the registration that
    // was given its address.
    static PropertiesOpener opener;
    static Views::Registration<ControlPropertiesView> registration;
    if (!registration.active())
        registration.reset(&opener);
}

void KVRprop::fitColumns()
{
    // Each column as wide as its widest text; the window grows to hold both
    // beside the scroll bar, and never shrinks below its own width.
    LB->horizontalHeader()->setStretchLastSection(false);
    LB->resizeColumnsToContents();
    const int labels = LB->columnWidth(0);
    const int values = LB->columnWidth(1);
    const int chrome = LB->verticalScrollBar()->sizeHint().width() + 2 * LB->frameWidth();
    // With labels 90, values 100 and chrome 19, the sum of 209 stays below 271, so the window
    // keeps 271 and the value column widens to 162. With values 250 the window grows to 359.
    const int width = std::max(WindowWidth, labels + values + chrome);
    setFixedSize(width, WindowHeight);
    LB->setGeometry(0, 0, width, WindowHeight);
    LB->setColumnWidth(1, std::max(values, width - chrome - labels));
}

void KVRprop::showProperties(const QList<std::pair<QString, QString>> &rows)
{
    // Going to zero rows deletes the old items; the table owns the new ones passed to setItem.
    LB->setRowCount(0);
    LB->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        LB->setItem(row, 0, new QTableWidgetItem(rows[row].first));
        LB->setItem(row, 1, new QTableWidgetItem(rows[row].second));
    }
    fitColumns();
    show();
    raise();
    activateWindow();
}
