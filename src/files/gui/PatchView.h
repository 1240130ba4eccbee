#pragma once

// The "Patch View" window: lists the program names of bank A or B as plain
// text and starts the Cubase and Cakewalk patch-name exports, showing the
// text that each export built. Nothing reads the listing; the user may edit
// it, and the next listing replaces it. Closing the window discards it.
//
// An export goes to the file name that the settings keep for it. While there
// is none (as at first), its button asks for one with the save dialog and the
// settings keep the name chosen; a name whose file could not be written is
// forgotten, so that the next press asks again.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <array>

class QPlainTextEdit;
class QPushButton;

class PatchView : public QWidget
{
    Q_OBJECT
public:
    // The window now open, or a new one (not yet shown).
    static PatchView *accessor();
    // The window now open, or null.
    static PatchView *current();
    // Opens the window, or brings the open one to the front.
    static void showWindow();

    // The listing never shows more of an export than this many bytes.
    static constexpr int ShownExportLimit = 32000;

    // The listing of a bank: the caption ("Bank A"), an empty line, then for
    // each of the 128 programs the caption's last letter, the number in three
    // digits, two blanks and the 16-character name as every list shows it
    // (RecordNames::shown), each line ended by NL.
    static QString bankListing(int bank, const QString &caption);
    // What the listing shows of an export's text: the whole text, or its
    // first ShownExportLimit bytes, NL and the line "--------------Cut--------------".
    static QByteArray shownExport(const QByteArray &text);

    std::array<QPushButton *, 2> BnkM{}; // "Bank A", "Bank B"
    QPushButton *Command1 = nullptr;     // "Create Cubase Script"
    QPushButton *Command2 = nullptr;     // "Create Cakewalk INS"
    QPlainTextEdit *Text1 = nullptr;     // the listing

    void BnkM_Action(int index);
    void Command1_Action();
    void Command2_Action();
    void Event_Resized();

    ~PatchView() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PatchView();
    void showText(const QByteArray &text);
};
