#pragma once

// The sequence templates of the sequencer page: named sets of 64 step values
// (all four tracks of one sequencer) kept in Seq_Module::SEQ_COL, shown one
// row each in the page's template list, and poured into the layer or voice
// being edited with one click.
//
// The list and the collection change only together, through these
// operations; the list is reached through SequenceTemplateListView, which the
// page registers.

#include <QByteArray>
#include <QList>
#include <QString>

class Rodev_program;

struct SequenceTemplateListView
{
    virtual ~SequenceTemplateListView() = default;
    // Deletes every row.
    virtual void clearRows() = 0;
    // Appends a row: the number ("001", ...), the name as stored, and "->".
    virtual void addRow(const QString &number, const QByteArray &name) = 0;
    virtual void setListVisible(bool visible) = 0;
    virtual void setListHeight(int height) = 0;
};

namespace Seq_Module {

// The list's height for that many templates: 15 a row and 20 for the
// heading while that stays below 366, else 183 (the list then scrolls).
int templateListHeight(int count);
// The number column of row `row` (0-based): row + 1 with at least three digits.
QString templateRowNumber(int row);

// A template made from a program record: its 16 name bytes, layer A's 64 step
// bytes each held within its step's limits (clampStep), layer A's tempo and
// clock divide (82 bytes).
QByteArray templateOf(const Rodev_program &program);

// Appends one item (name followed by data) to SEQ_COL, which must exist, and
// one row to the list.
void AddSeqTemp(const QByteArray &name, const QByteArray &data);

// Replaces the list by the 128 programs of program bank 0-3 (A-D), rows "001"
// to "128" in program order; the list is shown 183 pixels high. Another bank
// changes nothing.
void loadTemplatesFromBank(int bank);
// Replaces the list by the given items (each 82 bytes, checked by the
// caller); the list is shown at the height for their number.
void replaceTemplates(const QList<QByteArray> &items);
// Appends the current part's program (always its layer A, whatever the page
// shows), creating the collection when none exists; the list is shown at the
// height for the new number.
void addCurrentTemplate();
// Empties the list and hides it (its height stays).
void clearTemplates();

// Writes the 64 steps of the template in list row `row` (0-based) into the
// layer or voice at `base`, in step order, each held within its step's
// limits: 64 step writes, each sent unless GONOT is set. Tempo and clock
// divide are not applied. False (nothing written) when there is no such row.
bool sendTemplate(int row, int base);

} // namespace Seq_Module
