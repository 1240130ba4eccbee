/*
 * Maps a button index to a mode and passes the switch on through the view registry, so this code
 * needs no direct link to whoever carries it out.
 */
#include "ModeButtons.h"

#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiViews.h"

#include <QMessageBox>

namespace Module_Conf {

namespace {

void switchMode(int mode)
{
    Views::notify<ModeSwitchHandler>([mode](ModeSwitchHandler &modes) { modes.Switch_Mode(mode, true); });
}

} // namespace

void modeButtonClicked(int index, QWidget *parent)
{
    switch (index) {
    case 0:
        switchMode(Program_Module::ModeProgram);
        break;
    case 1:
        switchMode(Program_Module::ModeCombo);
        break;
    case 2: {
        QMessageBox notice(QMessageBox::Information, QString(),
                           QStringLiteral("Editing programs in the MULTI mode is not fully implemented in the "
                                          "current Rodev Operating System."),
                           QMessageBox::Ok, parent);
        notice.setObjectName(QStringLiteral("MultiNotice"));
        // Blocks until the notice is closed. Its result is not looked at, so the switch to MULTI
        // follows however the user closes it.
        notice.exec();
        switchMode(Program_Module::ModeMulti);
        break;
    }
    // Other indexes switch nothing.
    default:
        break;
    }
}

} // namespace Module_Conf
