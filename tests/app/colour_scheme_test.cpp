// Colour schemes of the picture: the light one is the program's own, the dark one keeps its
// labels and lines legible (contrast ratios as the web's accessibility guidelines reckon them),
// and a dark run draws every part of the picture in its colours, from the library and the CLI.
#include "plot/bitmap.h"
#include "plot/color.h"
#include "plot/xycommon.h"
#include "plotting/extracurves.h"
#include "plotting/palette.h"
#include "plotting/plotrun.h"

#include "../shared/contrast.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

double ContrastRatio(TColor a, TColor b)
{
    const auto qt = [](TColor color) {
        const ColorChannels c = ChannelsOf(color);
        return QColor(int(c.red), int(c.green), int(c.blue));
    };
    return ::ContrastRatio(qt(a), qt(b));
}

TEST(ColourSchemeTest, DarkColoursKeepTheirContrast)
{
    const SchemeColours dark = ColoursOf(ColorScheme::Dark);
    const struct {
        const char* what;
        TColor colour;
        double least;
    } rows[] = {
        {"labels (grid colour)", dark.grid, 4.5},
        {"grid lines", dark.grid, 3.0},
        {"curve", dark.curve, 3.0},
        {"text in the foreground colour", dark.foreground, 4.5},
    };
    for (const auto& row : rows)
        EXPECT_GE(ContrastRatio(row.colour, dark.background), row.least) << row.what;
    // The finer rings stand back from the grid as much as they do on white.
    const SchemeColours light = ColoursOf(ColorScheme::Light);
    const double darkStep = ContrastRatio(BlendColor(dark.grid, dark.background, 1, 1), dark.background);
    const double lightStep = ContrastRatio(BlendColor(light.grid, light.background, 1, 1), light.background);
    EXPECT_NEAR(darkStep, lightStep, 0.5);
}

TEST(ColourSchemeTest, LightIsTheProgramsOwn)
{
    const SchemeColours light = ColoursOf(ColorScheme::Light);
    EXPECT_EQ(light.background, 0xFFFFFF);
    EXPECT_EQ(light.foreground, 0);
    EXPECT_EQ(light.grid, 0x0000FF);
    EXPECT_EQ(light.curve, 0xFF0000);
    EXPECT_EQ(PlotRunInput().scheme, ColorScheme::Light);
}

// How many pixels of each colour a run of the clover draws.
std::map<TColor, int> ColourCounts(ColorScheme scheme)
{
    PlotRunInput input;
    input.formula = "2*SIN(2*W)";
    input.scheme = scheme;
    Bitmap bitmap;
    RunPlotInto(bitmap, input);
    std::map<TColor, int> counts;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            ++counts[bitmap.PixelColor(x, y)];
    }
    return counts;
}

TEST(ColourSchemeTest, DarkRunDrawsEveryPartInItsColours)
{
    const SchemeColours dark = ColoursOf(ColorScheme::Dark);
    std::map<TColor, int> counts = ColourCounts(ColorScheme::Dark);
    const struct {
        const char* what;
        TColor colour;
        int least;
    } rows[] = {
        {"background", dark.background, 300000},
        {"grid and labels", dark.grid, 5000},
        {"light lines", BlendColor(dark.grid, dark.background, 1, 1), 2000},
        {"lighter lines", BlendColor(dark.grid, dark.background, 1, 3), 2000},
        {"curve", dark.curve, 1000},
    };
    for (const auto& row : rows)
        EXPECT_GE(counts[row.colour], row.least) << row.what;
    // Nothing of the light picture is left.
    const SchemeColours light = ColoursOf(ColorScheme::Light);
    for (const TColor colour : {light.background, light.grid, light.curve})
        EXPECT_EQ(counts[colour], 0) << colour;
}

// Pins and the family: on the dark background every line keeps 3:1; the light scheme draws them
// as they always were.
TEST(ColourSchemeTest, PinsAndFamilyKeepTheirContrastOnDark)
{
    const TColor ground = ColoursOf(ColorScheme::Dark).background;
    for (std::size_t i = 0; i < MaxPins; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(ContrastRatio(PinColourIn(PinColour(i), ColorScheme::Dark), ground), 3.0);
        EXPECT_EQ(PinColourIn(PinColour(i), ColorScheme::Light), PinColour(i));
    }
    // Only what is too faint changes.
    EXPECT_EQ(PinColourIn(PinColour(0), ColorScheme::Dark), PinColour(0));
    EXPECT_EQ(PinColourIn(0x000000, ColorScheme::Dark), ColoursOf(ColorScheme::Dark).foreground);
    for (const int count : {2, 7, 50, MaxFamilyCurves}) {
        const CurveFamily family{0.0, 1.0, count};
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(count * 1000 + i);
            EXPECT_GE(ContrastRatio(FamilyColour(family, i, ColorScheme::Dark), ground), 3.0);
            EXPECT_EQ(FamilyColour(family, i, ColorScheme::Light), FamilyColour(family, i));
        }
    }
}

TEST(ColourSchemeTest, DarkRunDrawsTheBlackPinLight)
{
    PlotRunInput input;
    input.formula = "2*P*SIN(2*W)";
    input.scheme = ColorScheme::Dark;
    PinnedCurve pin;
    pin.formula = "1.5";
    pin.colour = 0x000000;
    input.pins.push_back(pin);
    input.family = {0.5, 1.0, 5};
    Bitmap bitmap;
    RunPlotInto(bitmap, input);
    std::map<TColor, int> counts;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            ++counts[bitmap.PixelColor(x, y)];
    }
    EXPECT_EQ(counts[0x000000], 0);
    // The ring of R = 1.5 (about 2 * pi * 1.5 / 2.4 * 305 pixels) in the foreground colour.
    EXPECT_GE(counts[ColoursOf(ColorScheme::Dark).foreground], 1000);
    EXPECT_GE(counts[FamilyColour(input.family, 0, ColorScheme::Dark)], 200);
    EXPECT_EQ(counts[FamilyColour(input.family, 0)], 0);
}

TEST(ColourSchemeTest, CliTakesTheScheme)
{
    QTemporaryDir dir;
    const struct {
        const char* scheme;
        int exitCode;
        QRgb corner;
    } rows[] = {
        {"dark", 0, qRgb(0x1C, 0x1E, 0x24)},
        {"light", 0, qRgb(255, 255, 255)},
        {"Dark", 2, 0},
        {"black", 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scheme);
        const QString out = dir.filePath(QString("%1.png").arg(row.scheme));
        QProcess process;
        process.start(QStringLiteral(ROSETTARIUM_CLI),
                      {"render", "--scheme", row.scheme, "--size", "200x150", "--out", out});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), row.exitCode);
        if (row.exitCode == 0)
            EXPECT_EQ(QImage(out).pixel(0, 0), row.corner);
        else
            EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
