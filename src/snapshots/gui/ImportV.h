#pragma once

// The "Import" window: copies one layer of a program in program bank 1-4, or
// one voice of a combo in the combo bank, into the program layer or combo
// voice that the editor shows, and sends the edit buffer at once, so the user
// hears source after source. A program layer can go into a combo voice and a
// combo voice into a program layer: both travel as the same 184-byte layer
// block, of which the target takes the parameters and steps and keeps its
// split point, A-B mode, knob assignments, category and name.
//
// OK keeps the last import (so does the close box); Cancel puts the edited
// layer or voice back exactly as it was when the window opened and sends the
// edit buffer again. Modal; closing destroys it, so every opening starts on
// "Program Bank 1" with no row chosen.

#include "core/Rodev_Combo.h"
#include "core/Rodev_program.h"

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;
class QTableWidget;

class ImportV : public QDialog
{
    Q_OBJECT
public:
    // The window now open, or a new one (filled, on program bank 1).
    static ImportV *accessor();
    static ImportV *current();
    // Makes the window the editor toolbar's LayerImportView.
    static void install();

    QComboBox *ComboB = nullptr;
    QTableWidget *PCombo = nullptr;
    QTableWidget *CCombo = nullptr;
    std::array<QPushButton *, 4> PVC{};
    // PushB 0 "OK", 1 "Cancel".
    std::array<QPushButton *, 2> PushB{};

    // The source (0-3 program bank A-D, 4 the combo bank), the target (0 or
    // 200 a layer of the current part's program, 0x200-0x500 a combo voice)
    // and the target's block as the window found it.
    int BankX = -1;
    int LayerID = -1;
    QByteArray uLayer;

    // Takes the target and its block, then shows the window.
    void ShowME(int layerId, const QByteArray &held);
    // Lists the source and sets the part buttons up.
    void SelectBank(int source);
    // Imports that part (0-3) of the chosen row into the target and sends.
    void Pump(int part);
    // 0 OK, 1 Cancel.
    void PushB_Action(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ImportV();
    // Writes a block into the target and sends the edit buffer.
    void applyToTarget(const QByteArray &block);
    void restoreTarget();

    // The record the window opened on, and its bytes then.
    ProgramRef targetProgram_;
    ComboRef targetCombo_;
    QByteArray original_;
};
