// PNG files of pictures: what is read back is the picture, pixel for pixel, whether it is written
// with a palette (a plotting run's few colours) or without one (more than 256 colours).
#include "files/picturefiles.h"
#include "window/plotimage.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every pixel a colour of its own: more than a palette holds.
QImage ManyColours()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) % 256));
    return image;
}

QImage WithColours(int count)
{
    QImage image(count, 2, QImage::Format_RGB32);
    for (int x = 0; x < count; ++x) {
        image.setPixel(x, 0, qRgb(x, 255 - x, 7));
        image.setPixel(x, 1, qRgb(x, 255 - x, 7));
    }
    return image;
}

TEST(PngWriteTest, ReadBackIsThePicture)
{
    PlotRunInput start;
    PlotRunInput clover;
    clover.formula = "2*SIN(2*W)";
    clover.rotateGrid = true;
    PlotRunInput tiny;
    tiny.width = 1;
    tiny.height = 1;
    struct Row {
        const char* name;
        QImage picture;
    };
    const Row rows[] = {
        {"start picture", RunPlot(start)}, {"rotated curve", RunPlot(clover)}, {"one pixel", RunPlot(tiny)},
        {"256 colours", WithColours(256)}, {"257 colours", WithColours(257)},  {"many colours", ManyColours()},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        ASSERT_EQ(WritePng(path, row.picture), QString());
        const QImage read(path, "png");
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), row.picture);
    }
}

} // namespace
