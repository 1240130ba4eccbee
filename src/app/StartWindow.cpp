/*
 * Builds a plain main window around one sequencer page and keeps that page in step with the layer
 * and the record shown. Menu commands go out through the application's handlers, while record and
 * layer notices come in through two registered views and end in calls on the page.
 */
#include "StartWindow.h"

#include "App.h"
#include "MenuBars.h"

#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "sequencer/SeqAE.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

StartWindow::StartWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rodev"));

    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    QAction *banks = file->addAction(QStringLiteral("Program Banks"));
    banks->setObjectName(QStringLiteral("FileProgramBanks"));
    banks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(banks, &QAction::triggered, this, [] { AppMenuHandlers::run(QStringLiteral("FileProgramBanks")); });
    QAction *quit = file->addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [] { App::_FileQuit_Action(); });

    // The sequencer page in the editor's page area, 23 pixels below the top.
    auto *area = new QWidget(this);
    area->setFixedSize(SeqAE::PageWidth, SeqAE::PageHeight + 23);
    setCentralWidget(area);
    SQQ = new SeqAE(area);
    SeqAE::Host host;
    host.command = [](int code, int arg) { Access_Module::Access(code, arg); };
    SQQ->setHost(host);
    Declarations::Panel_Mode = 1;
    // Run directly, since the window is not yet registered as the layer handler; it sets the page
    // up for the layer already current.
    Switch_Layers(Program_Module::Layer_ID);
    SQQ->RestoreMe();

    // Registered last: the handlers use SQQ unchecked, so the page must exist before a notice can
    // arrive.
    m_recordDisplay.reset(this);
    m_layerSwitch.reset(this);
}

StartWindow::~StartWindow()
{
}

// The record passed in is not used; the page is told to show the current one.
void StartWindow::displayProgramPanels(Rodev_program &)
{
    SQQ->displayShownRecord();
}

void StartWindow::displayComboPanels(Rodev_Combo &)
{
    SQQ->displayShownRecord();
}

void StartWindow::Switch_Layers(int layerId)
{
    Program_Module::Layer_ID = layerId;
    SQQ->InitializeMe();
    SQQ->placeMiniPanel(layerId);
    SQQ->displayShownRecord();
}
