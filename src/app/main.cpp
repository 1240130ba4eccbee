#include "app/StartWindow.h"
#include "core/Catalogue.h"
#include "core/ParameterMaps.h"
#include "core/Stores.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Rodev"));
    QCoreApplication::setApplicationName(QStringLiteral("Rodev"));

    Declaration_Module::initialize();
    Program_Module::initialize();
    Declarations::initialize();
    Program_Module::openEditBuffers();
    Declarations::LoadLabels();
    MapModule::MphPam();
    Declarations::buildQHEAD();

    StartWindow window;
    window.show();
    return app.exec();
}
