#include "app/StartWindow.h"
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/FileTypes.h"
#include "files/gui/QtFileDialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FileTypes::_Initialize();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Rodev"));
    QCoreApplication::setApplicationName(QStringLiteral("Rodev"));

    QtFileDialogs fileDialogs;
    Views::registerView<FileDialogs>(&fileDialogs);

    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    Program_Module::openEditBuffers();
    Declarations::LoadLabels();
    MapModule::MphPam();
    Declarations::findAppPrefPath();
    Declarations::buildQHEAD();

    StartWindow window;
    window.show();
    const int result = app.exec();
    Views::unregisterView<FileDialogs>(&fileDialogs);
    return result;
}
