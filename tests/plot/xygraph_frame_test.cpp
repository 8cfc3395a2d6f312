// Reading a picture back: the inverse of MapPolar on the frame a grid set up, and the pixel scale.
#include "plot/xygraph.h"
#include "plot/xygraph_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The values PlotPolarGrid leaves behind: the centre pixel, the rim radius in pixels, the radial
// values at the centre and at the rim, and the angle offset in degrees.
struct FrameSettings {
    std::int32_t centerX, centerY, radiusPixels;
    double radiusAtCenter, radiusAtRim;
    float angleOffset;
};

// Puts a frame into the library's globals, as PlotPolarGrid leaves it.
PolarFrame SetFrame(const FrameSettings& f)
{
    // The values are written to the library's variables and read back as one frame, so UnmapPolar
    // and MapPolar, which takes no frame, use the same values.
    CenterX = f.centerX;
    CenterY = f.centerY;
    RadiusPixels = f.radiusPixels;
    RadiusAtCenter = f.radiusAtCenter;
    RadiusAtRim = f.radiusAtRim;
    AngleOffset = f.angleOffset;
    return CurrentPolarFrame();
}

// The pixel is given as doubles so that points between pixel centres can be read back as well.
struct UnmapCase {
    const char* name;
    FrameSettings frame;
    double px, py;
    double radius, angle;
};

// Here 100 pixels cover 2 units, so 50 pixels is 1. Pixel y grows downward, so above the pole
// reads 90. A point 1e-6 pixels below the zero line gives atan(1e-6 / 50), about 1.146e-6 degrees,
// which reads as 359.99999885 rather than a negative angle. An offset of 90 turns up into 0.
TEST(UnmapPolarTest, PixelsReadAsRadiusAndGridAngle)
{
    const FrameSettings plain{300, 200, 100, 0.0, 2.0, 0.0f};
    const FrameSettings turned{300, 200, 100, 0.0, 2.0, 90.0f};
    const FrameSettings descending{300, 200, 100, 2.0, 0.0, 0.0f};
    const std::vector<UnmapCase> cases = {
        {"right of the pole", plain, 350, 200, 1.0, 0.0},
        {"above the pole", plain, 300, 150, 1.0, 90.0},
        {"left on the rim", plain, 200, 200, 2.0, 180.0},
        {"below the pole", plain, 300, 250, 1.0, 270.0},
        {"beyond the rim", plain, 500, 200, 4.0, 0.0},
        {"a hair below the zero line", plain, 350, 200.000001, 1.0, 359.99999885},
        {"the pole reads as angle 0", plain, 300, 200, 0.0, 0.0},
        {"turned grid: up is 0", turned, 300, 150, 1.0, 0.0},
        {"turned grid: left is 90", turned, 250, 200, 1.0, 90.0},
        {"turned grid: right is 270", turned, 350, 200, 1.0, 270.0},
        {"descending range: rim is 0", descending, 400, 200, 0.0, 0.0},
        {"descending range: pole is 2", descending, 300, 200, 2.0, 0.0},
    };
    for (const UnmapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PolarPoint point = UnmapPolar(SetFrame(c.frame), c.px, c.py);
        EXPECT_NEAR(point.radius, c.radius, 1e-12);
        EXPECT_NEAR(point.angle, c.angle, 1e-6);
        EXPECT_GE(point.angle, 0.0);
        EXPECT_LT(point.angle, 360.0);
    }
}

// Every pixel inside the rim (every third row and column of the large frame) read back and mapped
// again lands on itself.
TEST(UnmapPolarTest, PixelToPolarToPixelRoundTrips)
{
    // Pixels farther from the centre than the rim are skipped. The rest are mapped back through
    // MapPolar after narrowing to float and must land on the same pixel. A stride of 3 checks a
    // ninth of the pixels in the large frame.
    const struct {
        FrameSettings settings;
        std::int32_t stride;
    } frames[] = {
        {{379, 345, 305, 0.0, 2.4, 0.0f}, 1},  // the window's picture
        {{379, 345, 305, 0.0, 2.4, 90.0f}, 1}, // its turned grid
        {{379, 345, 305, 0.0, 2.4 * 1.1 * 1.1 * 1.1, 0.0f}, 1},
        {{759, 690, 610, 0.0, 2.4, 0.0f}, 3},  // the picture at pixel scale 2
        {{300, 200, 100, 2.0, 0.0, 45.0f}, 1}, // a descending range
    };
    for (const auto& [settings, stride] : frames) {
        SCOPED_TRACE(settings.radiusPixels);
        const PolarFrame frame = SetFrame(settings);
        int checked = 0;
        const std::int32_t reach = frame.radiusPixels;
        for (std::int32_t y = frame.centerY - reach; y <= frame.centerY + reach; y += stride) {
            for (std::int32_t x = frame.centerX - reach; x <= frame.centerX + reach; x += stride) {
                const PolarPoint point = UnmapPolar(frame, x, y);
                if (point.reach > frame.radiusPixels)
                    continue;
                const PixelPoint back = MapPolar(static_cast<float>(point.radius), static_cast<float>(point.angle));
                ASSERT_EQ(back.x, x) << "y " << y;
                ASSERT_EQ(back.y, y) << "x " << x;
                ++checked;
            }
        }
        // The disc holds about pi x reach squared sampled pixels, and 3 x reach squared is a
        // little under that. The test fails if most pixels were skipped; for reach 305 the bound
        // is 279075.
        EXPECT_GT(checked, 3 * reach * reach / (stride * stride));
    }
}

// Values above 4 become 4, and 0 or negative values become 1.
TEST(PixelScaleTest, IsClampedToOneToFour)
{
    const struct {
        std::int32_t asked, set;
    } cases[] = {{1, 1}, {2, 2}, {4, 4}, {5, 4}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        PlotSetPixelScale(c.asked);
        EXPECT_EQ(PixelScale, c.set) << c.asked;
    }
    // Leaves the scale at 1, whatever the table's last row set.
    PlotSetPixelScale(1);
}

} // namespace
