#pragma once

// How a sound's name is drawn wherever it is listed (the bank browser, the
// bank managers, phantom banks, libraries, snapshots, the genetics lists,
// the Morpher, the Write and Import windows) and on the LCDs: its text is
// RecordNames::shown, on one line, cut at its end with "…" where its place
// is too narrow for it. Other outside text shown on one line (port names,
// file names, category names, also in the Rename and Write dialogs and in
// menus) is drawn the same way; a path is cut in its middle, where it reads
// best (its folder's start and its file stay). It lies this low so that
// every window, the shared dialogs too, draws such text by this one rule.

#include <QComboBox>
#include <QLabel>
#include <QString>

class QFontMetrics;
class QStyleOptionViewItem;

namespace NameCells {

// The text as it fits `width` pixels in that font: whole, or cut with "…".
QString fitted(const QFontMetrics &metrics, const QString &text, int width, Qt::TextElideMode cut = Qt::ElideRight);

// A cell that the list's style draws: on one line, cut at its end (or as
// `cut` says).
void oneLine(QStyleOptionViewItem &cell, Qt::TextElideMode cut = Qt::ElideRight);

// A label of one line that names sounds or shows other outside text (a
// heading, a category): it keeps its whole text and draws it cut at its end
// where the label is too narrow.
class Line : public QLabel
{
public:
    using QLabel::QLabel;
    // Where the text is cut; at its end unless set.
    void setCut(Qt::TextElideMode cut) { cut_ = cut; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode cut_ = Qt::ElideRight;
};

// A chooser of sounds: the choice shown in the closed box is cut at its end
// where the box is too narrow; the items keep their whole texts.
class Choice : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace NameCells
