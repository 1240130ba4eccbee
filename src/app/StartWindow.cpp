#include "StartWindow.h"

#include "App.h"
#include "MenuBars.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

StartWindow::StartWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rodev"));
    resize(640, 400);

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
}
