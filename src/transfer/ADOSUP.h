#pragma once

// The "Rodev OS Update" box: the user picks an update file, which must hold
// nothing but the synth's own complete sysex messages and be at most 4 MiB,
// and goes on to the sender window M_UP. The menu handlers FileRodevOSUpdate and
// HelpDovorov08OSUpdate call ZAD_FileL_Module::OSUPDATER.

#include <QDialog>

#include <array>

class QPushButton;

namespace ZAD_FileL_Module {
// Shows the OS update box modally.
void OSUPDATER();
} // namespace ZAD_FileL_Module

class ADOSUP : public QDialog
{
    Q_OBJECT
public:
    // The box now open, or a new one.
    static ADOSUP *accessor();
    static ADOSUP *current();

    // Element 2 is "OS Update From File..."; the array has no other element.
    std::array<QPushButton *, 3> PushBut{};
    QPushButton *PushButton1 = nullptr; // "Cancel"

    // The file chosen in the raw sysex open dialog (file kind 15), or empty:
    // the one read of it, whose bytes are checked and sent.
    QByteArray OpenUpdate();

    void PushBut_Action(int index);
    void PushButton1_Action();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ADOSUP();
};
