#pragma once

// The rename dialog: renames, and for most places recategorises, one stored
// program or combo wherever it lives. The window that owns the sound opens
// it with the sound, its place (bank and slot) and the place's code
// (core/SoundPlaces.h). OK writes the new name (and category) into that
// place only, shows it where the place is shown and, for a bank slot or an
// edit buffer, tells the synth; Cancel changes nothing. One dialog at a
// time; OK and Cancel close and discard it.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class renwin : public QDialog
{
    Q_OBJECT
public:
    // The dialog now open, or a new one (hidden until a set-up shows it).
    static renwin *accessor();
    // The dialog now open, or null.
    static renwin *current();
    // Makes the dialog the RenameDialogView that the list actions and the
    // command router open.
    static void install();

    QLineEdit *EText = nullptr;
    QLabel *Categ1 = nullptr;
    QLabel *Categ = nullptr;
    QPushButton *PushButton1 = nullptr; // Cancel
    QPushButton *PushButton2 = nullptr; // OK

    // The place being renamed and the category chosen so far.
    QString Typex;
    int BankX = 0;
    int ProgX = 0;
    int categX = 0;
    // The sound's name as stored, and as the field first showed it. OK keeps
    // the stored bytes unless the field's text was changed; a changed name is
    // what the user typed, cut to printable ASCII and 16 characters.
    QByteArray storedName;
    QString shownText;

    // Fill the dialog from the sound and show it. Program codes: "BN", "LL",
    // "SNP", "PHP", "ED"; combo codes: "CN", "LC", "SNC", "PHC", "CD". A null
    // sound opens nothing.
    void Set_RenameP(const ProgramRef &program, int bank, int slot, const QString &code);
    void Set_RenameC(const ComboRef &combo, int bank, int slot, const QString &code);

    // The category labels: the category menu at the mouse; a choice becomes
    // the pending category.
    void Categ_MouseDown();
    // The pending category and its caption; nothing reaches the sound before OK.
    void setCategory(int category);
    void PushButton2_Action();
    void PushButton1_Action();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    renwin();
    void setUp(const QByteArray &name, int category, int bank, int slot, const QString &code, bool keepsCategory);
    void apply();
};
