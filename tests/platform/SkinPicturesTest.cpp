/*
 * Checks the sizes, formats and chosen pixels of the pictures Skin hands out. The splash and the
 * knob frames are also compared with what the drawing code produces now and with the bytes in the
 * program's resources, down to the address of the pixels. The other pictures are checked by size,
 * and some pairs for being different.
 */
#include "platform/SkinPictures.h"

#include <QResource>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SkinPictures, KnobFramesHaveTheStartUpSizeAndValueBand)
{
    const auto &frames = Skin::knobFrames();
    ASSERT_EQ(frames.size(), 58u);
    for (size_t i = 0; i < frames.size(); ++i) {
        const QImage &frame = frames[i];
        ASSERT_EQ(frame.size(), QSize(51, 48)) << "frame " << i;
        EXPECT_TRUE(frame.depth() == 32);
        // Each frame is 48 rows high, and its last five, rows 43 to 47, are bare panel colour over
        // the full width.
        for (int y = 43; y < 48; ++y)
            for (int x = 0; x < 51; ++x)
                ASSERT_EQ(frame.pixel(x, y), Skin::PanelColour) << "frame " << i << " at " << x << "," << y;
    }
    // The last frame repeats the one before it, so 0, 28 and 56 are the start, middle and end of
    // the distinct range.
    EXPECT_EQ(frames[57], frames[56]);
    EXPECT_NE(frames[0], frames[28]);
    EXPECT_NE(frames[28], frames[56]);
    // Built once.
    EXPECT_EQ(&Skin::knobFrames(), &frames);
}

TEST(SkinPictures, KnobSourcesAreMadeAtTheirSize)
{
    for (int k = 0; k < Skin::KnobPositions; ++k)
        EXPECT_EQ(Skin::sknb(k).size(), QSize(51, 54)) << k;
    // An index outside the range on either side gives a null image.
    EXPECT_TRUE(Skin::sknb(57).isNull());
    EXPECT_TRUE(Skin::sknb(-1).isNull());
}

TEST(SkinPictures, SplashAndItsShape)
{
    const QImage &art = Skin::p08spl();
    const QImage &mask = Skin::p08splmask();
    EXPECT_EQ(art.size(), QSize(557, 276));
    EXPECT_EQ(mask.size(), QSize(557, 276));
    EXPECT_TRUE(art.hasAlphaChannel());
    // Outside the rounded shape the splash is see-through; inside it is solid.
    EXPECT_EQ(qAlpha(art.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(art.pixel(556, 275)), 0);
    EXPECT_EQ(qAlpha(art.pixel(278, 138)), 255);
    // The mask runs opposite to the splash's alpha: white (255) where the splash is see-through,
    // black (0) where it is solid. (278, 138) is the centre of 557 x 276.
    EXPECT_EQ(qGray(mask.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(mask.pixel(278, 138)), 0);
}

// The splash and the knob frames come from the pictures drawn when the
// program was built, which the program's resources carry: the ones the code
// draws now.
TEST(SkinPictures, TheSplashAndTheKnobFramesAreThePicturesTheCodeDraws)
{
    const auto drawnKnobs = Skin::drawKnobFrames();
    struct Case
    {
        const char *resource;
        // Copying a QImage shares its pixels, so constBits() on these copies still tells where the
        // originals lie.
        std::vector<QImage> pictures; // as the program has them
        std::vector<QImage> drawn;
    };
    const Case cases[] = {
        {":/skin/p08spl.rgba", {Skin::p08spl()}, {Skin::drawSplashPicture()}},
        {":/skin/knobs.rgba",
         {Skin::knobFrames().begin(), Skin::knobFrames().begin() + Skin::KnobPositions},
         {drawnKnobs.begin(), drawnKnobs.begin() + Skin::KnobPositions}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resource);
        // The address check below can hold only if the resource is stored uncompressed, since
        // decompressing would put the pixels into a new buffer.
        const QByteArray pixels = QResource(QString::fromLatin1(c.resource)).uncompressedData();
        qsizetype at = 0;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            const QImage &picture = c.pictures[i];
            EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
            // Images of different formats do not compare equal, so the drawn one is converted
            // first.
            EXPECT_EQ(picture, c.drawn[i].convertToFormat(QImage::Format_ARGB32_Premultiplied)) << i;
            // The same pixels in the resource, one picture after the other.
            const qsizetype bytes = static_cast<qsizetype>(picture.width()) * picture.height() * 4;
            // Must stop the test here, because the QImage below is laid over the bytes without
            // knowing how many there are. A knob frame takes 51 * 48 * 4 = 9792 bytes, the splash
            // 557 * 276 * 4 = 614928.
            ASSERT_LE(at + bytes, pixels.size()) << i;
            const QImage carried(reinterpret_cast<const uchar *>(pixels.constData() + at), picture.width(),
                                 picture.height(), picture.width() * 4, QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(picture, carried) << i;
            // Taken where they lie: not a copy.
            EXPECT_EQ(picture.constBits(), carried.constBits()) << i;
            at += bytes;
        }
        // Nothing may be left over: the resource holds exactly these pictures.
        EXPECT_EQ(at, pixels.size());
    }
}

TEST(SkinPictures, ButtonEdgesAndLeds)
{
    struct Case
    {
        const QImage &picture;
        QSize size;
    };
    const Case cases[] = {
        {Skin::TButt_Left(), {128, 18}}, {Skin::TButt_Left_Dn(), {128, 18}}, {Skin::TButt_Right(), {5, 18}},
        {Skin::TButt_Right_dn(), {5, 18}}, {Skin::IledR0(), {20, 11}},      {Skin::IledR1(), {20, 11}},
        {Skin::SmallArr(), {9, 6}},        {Skin::EnvBk(), {216, 68}},       {Skin::uOct127(), {269, 18}},
        {Skin::uOct127drk(), {269, 18}},   {Skin::SliderVBlue(), {18, 90}}, {Skin::ThumbBlue(), {10, 12}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.picture.size(), c.size);
    // Both pictures of each pair have the same size, so the size checks would not notice one
    // standing in for the other.
    EXPECT_NE(Skin::TButt_Left(), Skin::TButt_Left_Dn());
    EXPECT_NE(Skin::IledR0(), Skin::IledR1());
    EXPECT_NE(Skin::uOct127(), Skin::uOct127drk());
    // The thumb, drawn 4 pixels from the strip's left, stays inside it.
    EXPECT_LE(4 + Skin::ThumbBlue().width(), Skin::SliderVBlue().width());
}

} // namespace
