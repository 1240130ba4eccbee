#pragma once

// The two modal dialogs that write the edit buffer into a synth slot under a
// name and category the user may change: "Write Program to Rodev" (writesnd,
// any of the four program banks) and "Write Combo to Rodev" (writeCmb, the
// combo bank). Each exists at most once; OK and Cancel close and discard it.
//
// A dialog writes the sound the edit buffer held when it opened: its name and
// category fields are that sound's, OK writes that sound under them, and the
// edit buffer then holds what was written. Should the edit buffer change
// while the dialog is open (a late reply from the synth), the dialog says so
// and names what the edit buffer now holds; what OK writes stays the same.

#include "controls/CategoryMenu.h"
#include "core/RecordDisplay.h"
#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"
#include "core/SlotMarks.h"
#include "core/ViewRegistry.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The parts the two dialogs share. The slot list shows the marks of slots
// changed on the computer and not sent, and follows them while it is open.
class WriteDialogBase : public QDialog, public WriteDialogCategoryView, public SlotMarkView, public RecordDisplayView
{
    Q_OBJECT
public:
    int WriteCat = 0;
    QPushButton *oks = nullptr;
    QPushButton *scl = nullptr;
    QLineEdit *sper = nullptr;
    QLabel *Label3 = nullptr;
    QTableWidget *BankCombo = nullptr;
    QLabel *Categ = nullptr;
    QLabel *Categ11 = nullptr;
    // Says that the edit buffer changed while the dialog was open; hidden
    // until then.
    QLabel *Changed = nullptr;

    // The category chosen in the category menu (tags "WR", "WC").
    void setCategory(int category) override;
    // The selected slot row, or -1.
    int selectedSlot() const;
    void selectSlot(int slot);
    virtual void Event_Activate() = 0;
    virtual void oks_Action() = 0;
    void scl_Action();

protected:
    WriteDialogBase(const QString &title, int top);
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // One row a slot: its number, name, category (those of the record in
    // the slot; an empty slot reads empty) and its mark.
    void fillSlots(const QString &prefix, const std::function<QByteArray(int)> &nameOf,
                   const std::function<int(int)> &categoryOf, const std::function<bool(int)> &markedOf);
    virtual void categoryClicked() = 0;
    void programMarkChanged(int, int, bool) override {}
    void comboMarkChanged(int, int, bool) override {}
    void displayProgram(Rodev_program &) override {}
    void displayCombo(Rodev_Combo &) override {}
    // The name and category fields take the sound's: the name as it is
    // stored, bytes a typed name cannot hold included.
    void showSound(const QByteArray &name, int category);
    // The name OK writes: the sound's own (`stored`) while the field shows it
    // as showSound put it there, the typed name once the user edited it.
    QByteArray nameToWrite(const QByteArray &stored) const;
    // Shows or hides the line saying that the edit buffer, now holding a
    // sound of that name, differs from the sound the dialog writes.
    void showEditBufferChange(bool changed, const QByteArray &nowHolds);

private:
    QString m_shownName;
    Views::Registration<WriteDialogCategoryView> m_categoryRegistration{this};
    Views::Registration<SlotMarkView> m_markRegistration{this};
    Views::Registration<RecordDisplayView> m_displayRegistration{this};
};

class writesnd : public WriteDialogBase
{
    Q_OBJECT
public:
    // The dialog, created and shown (application-modal) when none is open.
    static writesnd *accessor();
    static writesnd *current();

    QComboBox *Combo2 = nullptr;
    QLabel *Label1 = nullptr;

    void Combo2_Change();
    QString categoryTag() const override { return QStringLiteral("WR"); }
    void Event_Activate() override;
    void oks_Action() override;
    // The sound OK writes: the edit buffer as it was when the dialog opened
    // (null when there was none).
    const Rodev_program *sound() const { return m_sound.get(); }

protected:
    void categoryClicked() override;
    void programMarkChanged(int bank, int slot, bool marked) override;
    void displayProgram(Rodev_program &program) override;

private:
    writesnd();
    void compareWithEditBuffer();
    ProgramRef m_sound;
};

class writeCmb : public WriteDialogBase
{
    Q_OBJECT
public:
    static writeCmb *accessor();
    static writeCmb *current();

    QString categoryTag() const override { return QStringLiteral("WC"); }
    void Event_Activate() override;
    void oks_Action() override;
    const Rodev_Combo *sound() const { return m_sound.get(); }

protected:
    void categoryClicked() override;
    void comboMarkChanged(int bank, int slot, bool marked) override;
    void displayCombo(Rodev_Combo &combo) override;

private:
    writeCmb();
    void compareWithEditBuffer();
    ComboRef m_sound;
};

// Registers the two dialogs with the command router (codes 700 and 701).
void installWriteDialogOpeners();
