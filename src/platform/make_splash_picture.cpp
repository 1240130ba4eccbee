// Draws the splash artwork once, when the program is built, into the pixels
// that the program's resources carry (":/skin/p08spl.rgba": 557 x 276 pixels
// in Skin::SplashPictureFormat, row after row), so that start-up copies them
// instead of drawing them.
//
//   make_splash_picture OUTPUT
#include "SkinPictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_picture OUTPUT\n");
        return 2;
    }
    // The fonts of the texts drawn.
    QGuiApplication app(argc, argv);
    const QImage picture = Skin::drawSplashPicture().convertToFormat(Skin::SplashPictureFormat);
    QFile out(QString::fromLocal8Bit(argv[1]));
    bool written = picture.size() == Skin::SplashSize && out.open(QIODevice::WriteOnly);
    for (int y = 0; written && y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const char *>(picture.constScanLine(y));
        written = out.write(line, picture.width() * 4) == picture.width() * 4;
    }
    if (!written || !out.flush()) {
        std::fprintf(stderr, "make_splash_picture: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
