// Draws the splash artwork once, when the program is built, into the picture
// that the program's resources carry (":/skin/p08spl.png"), so that start-up
// reads it instead of drawing it.
//
//   make_splash_picture OUTPUT.png
#include "SkinPictures.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_picture OUTPUT.png\n");
        return 2;
    }
    // The fonts of the texts drawn.
    QGuiApplication app(argc, argv);
    const QImage picture = Skin::drawSplashPicture();
    if (picture.size() != Skin::SplashSize || !picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_splash_picture: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
