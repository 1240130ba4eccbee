#include "StartWindow.h"

StartWindow::StartWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Rodev"));
    resize(640, 400);
}
