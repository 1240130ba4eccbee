#pragma once

// The two modal dialogs that write the edit buffer into a synth slot under a
// name and category the user may change: "Write Program to Rodev" (writesnd,
// any of the four program banks) and "Write Combo to Rodev" (writeCmb, the
// combo bank). Each exists at most once; OK and Cancel close and discard it.

#include "controls/CategoryMenu.h"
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
class WriteDialogBase : public QDialog, public WriteDialogCategoryView, public SlotMarkView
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

private:
    Views::Registration<WriteDialogCategoryView> m_categoryRegistration{this};
    Views::Registration<SlotMarkView> m_markRegistration{this};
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

protected:
    void categoryClicked() override;
    void programMarkChanged(int bank, int slot, bool marked) override;

private:
    writesnd();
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

protected:
    void categoryClicked() override;
    void comboMarkChanged(int bank, int slot, bool marked) override;

private:
    writeCmb();
};

// Registers the two dialogs with the command router (codes 700 and 701).
void installWriteDialogOpeners();
