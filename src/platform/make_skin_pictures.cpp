// Draws the skin pictures that start-up needs at once, when the program is
// built, into the pixels that the program's resources carry, so that
// start-up takes them where they lie instead of drawing them:
//
//   FOLDER/p08spl.rgba  the splash artwork (Skin::drawSplashPicture)
//   FOLDER/knobs.rgba   the knob frames 0..56 (Skin::drawKnobFrames)
//
// each picture's pixels in Skin::PictureResourceFormat, row after row,
// picture after picture.
//
//   make_skin_pictures FOLDER
#include "SkinPictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

bool writePictures(const QString &path, const std::vector<QImage> &pictures)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QImage &picture : pictures) {
        const QImage pixels = picture.convertToFormat(Skin::PictureResourceFormat);
        const qint64 lineBytes = static_cast<qint64>(pixels.width()) * 4;
        for (int y = 0; y < pixels.height(); ++y)
            if (out.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), lineBytes) != lineBytes)
                return false;
    }
    return out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_skin_pictures FOLDER\n");
        return 2;
    }
    // The fonts of the texts drawn.
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const auto knobs = Skin::drawKnobFrames();
    const std::vector<QImage> knobPictures(knobs.begin(), knobs.begin() + Skin::KnobPositions);
    const bool written = writePictures(folder.filePath(QStringLiteral("p08spl.rgba")), {Skin::drawSplashPicture()}) &&
                         writePictures(folder.filePath(QStringLiteral("knobs.rgba")), knobPictures);
    if (!written) {
        std::fprintf(stderr, "make_skin_pictures: could not write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
