/*
 * Prepares the file types, then builds and runs the application.
 */
#include "app/App.h"
#include "files/FileTypes.h"

int main(int argc, char *argv[])
{
    FileTypes::_Initialize();
    App app(argc, argv);
    return app.run();
}
