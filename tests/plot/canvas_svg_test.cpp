// The SVG canvas against the raster canvas: each primitive drawn both ways must give SVG geometry
// on the pixels the raster coloured, and a whole polar picture must agree element by element.
#include "pixels.h"
#include "plot/canvas_pdf.h"
#include "plot/canvas_svg.h"
#include "plot/xygraph.h"
#include "qt_pictures.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Holds one child of the root element. Its attributes are keyed by qualified name, so "xlink:href"
// keeps its prefix. Number uses at(), so a missing attribute throws std::out_of_range and fails
// the test instead of reading zero.
struct Element {
    QString name;
    std::map<QString, QString> attributes;
    QString text;

    double Number(const char* attribute) const { return attributes.at(attribute).toDouble(); }
    bool Has(const char* attribute) const { return attributes.count(attribute) > 0; }
};

// width and height come from the root svg element. wellFormed is false when the reader stopped
// with an error.
struct Document {
    double width = 0;
    double height = 0;
    std::vector<Element> elements;
    bool wellFormed = false;
};

// readNextStartElement first steps into the root svg, whose size is taken without reading its
// text. For each child, readElementText reads on to its end tag, so elements lists the root's
// direct children in document order. The loop ends at the root's end tag.
Document Parse(const std::string& svg)
{
    Document document;
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    while (reader.readNextStartElement()) {
        if (reader.name() == QStringLiteral("svg")) {
            document.width = reader.attributes().value("width").toDouble();
            document.height = reader.attributes().value("height").toDouble();
            continue;
        }
        Element element{reader.name().toString(), {}, {}};
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            element.attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
        element.text = reader.readElementText();
        document.elements.push_back(element);
    }
    document.wellFormed = !reader.hasError();
    return document;
}

QString Hex(TColor color)
{
    // TColor is read with red in the low byte, then green, then blue, and written as #rrggbb. For
    // example 0x0000FF gives "#ff0000" and 0xFF0000 gives "#0000ff".
    return QString::asprintf("#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::vector<QPointF> Vertices(const Element& element)
{
    std::vector<QPointF> points;
    // The points attribute is read as "x,y" pairs separated by single spaces. For example,
    // "2.5,2.5 12.5,2.5" gives two points.
    for (const QString& pair : element.attributes.at("points").split(' ')) {
        const QStringList xy = pair.split(',');
        points.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return points;
}

// The path pixel whose pen stamp is centred on the point (a stroke of width w runs through the
// stamp centres, 0.5 past the pixel index for odd widths and 1 for even ones).
QPoint StampPixel(const QPointF& point, int strokeWidth)
{
    // The centre is 0.5 for odd widths and 1 for even ones, because (w - 1) / 2 is integer
    // division. Width 1: 0.5 - 0 = 0.5. Width 2: 1 - 0 = 1. Width 3: 1.5 - 1 = 0.5. So a vertex at
    // 4.5,2.5 with width 1 gives pixel 4,2, and 4,4 with width 2 gives 3,3.
    const double centre = strokeWidth / 2.0 - (strokeWidth - 1) / 2;
    return {int(std::lround(point.x() - centre)), int(std::lround(point.y() - centre))};
}

bool OnStampCentre(const QPointF& point, int strokeWidth)
{
    // True only when both coordinates minus the centre are whole. With width 1, 2.5 passes (2.0)
    // and 2.0 fails (1.5). With width 2, 4 passes.
    const double centre = strokeWidth / 2.0 - (strokeWidth - 1) / 2;
    return point.x() - centre == std::floor(point.x() - centre) && point.y() - centre == std::floor(point.y() - centre);
}

// The ink box of the raster as a QRect, to hold against the SVG geometry; null when nothing is inked.
QRect InkRect(const Bitmap& bitmap)
{
    const Box box = InkBox(bitmap);
    // Width is right - left, so right and bottom are taken as one past the last inked pixel. A box
    // with right <= left gives a null QRect, which compares equal only to another null rect.
    return box.right <= box.left ? QRect() : QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// What a rectangle, ellipse or polyline element covers: its geometry grown by half its stroke.
QRectF CoveredBox(const Element& element)
{
    // An element without stroke-width, such as an unstroked fill, is not grown at all.
    const double half = element.Has("stroke-width") ? element.Number("stroke-width") / 2 : 0;
    QRectF box;
    if (element.name == "rect")
        box = QRectF(element.Number("x"), element.Number("y"), element.Number("width"), element.Number("height"));
    else if (element.name == "ellipse")
        box = QRectF(element.Number("cx") - element.Number("rx"), element.Number("cy") - element.Number("ry"),
                     2 * element.Number("rx"), 2 * element.Number("ry"));
    else {
        // Any element that is neither rect nor ellipse is read as a point list. Its box takes the
        // smallest and largest x and y separately, so they may come from different vertices.
        const std::vector<QPointF> points = Vertices(element);
        const auto [left, right] =
            std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.x() < b.x(); });
        const auto [top, bottom] =
            std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y() < b.y(); });
        box = QRectF(QPointF(left->x(), top->y()), QPointF(right->x(), bottom->y()));
    }
    return box.adjusted(-half, -half, half, half);
}

QRect PixelBox(const QRectF& box)
{
    // Edges are rounded with lround (halves go away from zero), and 1 is taken off right and
    // bottom because QRect's right and bottom are inclusive. For example, a box from 2.0 to 12.0
    // becomes left 2, right 11: ten pixels, like an ink box with left 2 and right 12.
    return QRect(QPoint(int(std::lround(box.left())), int(std::lround(box.top()))),
                 QPoint(int(std::lround(box.right())) - 1, int(std::lround(box.bottom())) - 1));
}

using Drawing = std::function<void(Canvas&)>;

struct TwoWays {
    Bitmap bitmap;
    Document svg;
};

// Both canvases get the same pen and a clear brush, so any difference between them comes from the
// canvas itself.
void Prepare(Canvas& canvas, TColor penColor, std::int32_t penWidth)
{
    canvas.Pen().color = penColor;
    canvas.Pen().width = penWidth;
    canvas.Brush().style = BrushStyle::Clear;
}

// Draws on a fresh 24 x 24 raster and SVG canvas with the pen and a clear brush.
void DrawBothWays(TwoWays& result, TColor penColor, std::int32_t penWidth, const Drawing& draw)
{
    result.bitmap.SetSize(24, 24);
    Prepare(result.bitmap.GetCanvas(), penColor, penWidth);
    draw(result.bitmap.GetCanvas());
    // The SVG canvas lives only inside this call; only its parsed document is kept in result.
    SvgCanvas svg(24, 24);
    Prepare(svg, penColor, penWidth);
    draw(svg);
    result.svg = Parse(svg.Document());
}

// The points are captured by value, so one Drawing can be run on the raster and then on the SVG
// canvas. The first point is a MoveTo and each later one a LineTo.
Drawing LineThrough(std::vector<CanvasPoint> points)
{
    return [points](Canvas& canvas) {
        canvas.MoveTo(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            canvas.LineTo(points[i].x, points[i].y);
    };
}

// Each row must give exactly one element of the named kind. That element's geometry, grown by half
// the stroke and rounded to pixels, must equal the raster's ink box. The second rectangle row
// gives its corners in reverse order.
TEST(SvgCanvasTest, ShapesCoverThePixelsTheRasterColours)
{
    struct Row {
        const char* name;
        std::int32_t penWidth;
        Drawing draw;
        const char* element;
    };
    const Row rows[] = {
        {"line right", 1, LineThrough({{2, 5}, {12, 5}}), "polyline"},
        {"line left", 1, LineThrough({{12, 5}, {2, 5}}), "polyline"},
        {"line down, width 2", 2, LineThrough({{5, 1}, {5, 15}}), "polyline"},
        {"line up, width 3", 3, LineThrough({{5, 15}, {5, 1}}), "polyline"},
        {"corner path, width 2", 2, LineThrough({{3, 3}, {15, 3}, {15, 12}}), "polyline"},
        {"one step", 1, LineThrough({{4, 4}, {5, 5}}), "rect"},
        {"one step, width 2", 2, LineThrough({{4, 4}, {4, 5}}), "rect"},
        {"rectangle", 1, [](Canvas& c) { c.Rectangle(3, 4, 15, 12); }, "rect"},
        {"rectangle, width 2", 2, [](Canvas& c) { c.Rectangle(15, 12, 3, 4); }, "rect"},
        {"rectangle one pixel high", 2, [](Canvas& c) { c.Rectangle(3, 4, 15, 5); }, "rect"},
        {"circle", 1, [](Canvas& c) { c.Ellipse(2, 2, 13, 13); }, "ellipse"},
        {"ellipse, width 2", 2, [](Canvas& c) { c.Ellipse(3, 5, 19, 12); }, "ellipse"},
        {"ellipse, width 3", 3, [](Canvas& c) { c.Ellipse(4, 4, 18, 16); }, "ellipse"},
        {"pixel", 1, [](Canvas& c) { c.SetPixel(7, 9, Red); }, "rect"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoWays drawn;
        DrawBothWays(drawn, Red, row.penWidth, row.draw);
        // ASSERT returns from the whole test, so a malformed document in one row skips the
        // remaining rows.
        ASSERT_TRUE(drawn.svg.wellFormed);
        ASSERT_EQ(drawn.svg.elements.size(), 1u);
        const Element& element = drawn.svg.elements.front();
        EXPECT_EQ(element.name, row.element);
        // This holds the stroke-grown geometry against the pixels the raster actually coloured.
        EXPECT_EQ(PixelBox(CoveredBox(element)), InkRect(drawn.bitmap));
    }
}

// Every vertex must sit on a stamp centre for its width, and its stamp pixel must be blue in the
// raster. Every vertex except the last must map back to the given point.
TEST(SvgCanvasTest, LinesRunThroughTheStampsOfTheirFirstAndLastPixels)
{
    struct Row {
        const char* name;
        std::int32_t penWidth;
        std::vector<CanvasPoint> points;
    };
    const Row rows[] = {
        {"diagonal", 1, {{1, 1}, {15, 15}}},
        {"shallow", 1, {{0, 0}, {17, 5}}},
        {"steep back, width 2", 2, {{9, 17}, {3, 0}}},
        {"halves round away from the start", 1, {{10, 2}, {2, 6}}},
        {"zigzag, width 2", 2, {{2, 2}, {9, 13}, {14, 4}, {20, 18}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoWays drawn;
        DrawBothWays(drawn, Blue, row.penWidth, LineThrough(row.points));
        ASSERT_EQ(drawn.svg.elements.size(), 1u);
        const Element& element = drawn.svg.elements.front();
        EXPECT_EQ(element.attributes.at("stroke"), Hex(Blue));
        EXPECT_EQ(element.Number("stroke-width"), row.penWidth);
        // The square linecap is checked along with colour and width.
        EXPECT_EQ(element.attributes.at("stroke-linecap"), "square");
        const std::vector<QPointF> vertices = Vertices(element);
        ASSERT_EQ(vertices.size(), row.points.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            EXPECT_TRUE(OnStampCentre(vertices[i], row.penWidth)) << i;
            const QPoint pixel = StampPixel(vertices[i], row.penWidth);
            EXPECT_EQ(drawn.bitmap.PixelColor(pixel.x(), pixel.y()), Blue) << i;
            // The last vertex is left out of this check; it is tested separately below.
            if (i + 1 < vertices.size()) {
                EXPECT_EQ(pixel, QPoint(row.points[i].x, row.points[i].y)) << i;
            }
        }
        // The end point itself is left out, as the raster leaves it out.
        EXPECT_NE(StampPixel(vertices.back(), row.penWidth), QPoint(row.points.back().x, row.points.back().y));
    }
}

// Only the order and kind of elements is compared. A path closed back on its start becomes a
// polygon. A move, a new colour, a new width or a shape drawn in between starts a new element. A
// zero-length line writes nothing.
TEST(SvgCanvasTest, LinesJoinIntoOnePathOnlyWhereTheyContinueWithTheSamePen)
{
    struct Row {
        const char* name;
        Drawing draw;
        std::vector<const char*> elements;
    };
    const Row rows[] = {
        {"polyline", LineThrough({{2, 2}, {10, 2}, {10, 10}, {3, 12}}), {"polyline"}},
        {"back to the start", LineThrough({{2, 2}, {10, 2}, {10, 10}, {2, 2}}), {"polygon"}},
        {"a move between",
         [](Canvas& c) {
             // The second LineThrough starts with MoveTo, which breaks the path even with an
             // unchanged pen.
             LineThrough({{2, 2}, {10, 2}})(c);
             LineThrough({{10, 4}, {2, 4}})(c);
         },
         {"polyline", "polyline"}},
        {"a new colour",
         [](Canvas& c) {
             LineThrough({{2, 2}, {10, 2}})(c);
             c.Pen().color = Blue;
             // LineTo goes on from 10,2, where the first line ended, but with the new colour.
             c.LineTo(10, 9);
         },
         {"polyline", "polyline"}},
        {"a new width",
         [](Canvas& c) {
             LineThrough({{2, 2}, {10, 2}})(c);
             c.Pen().width = 2;
             c.LineTo(10, 9);
         },
         {"polyline", "polyline"}},
        {"a shape between",
         [](Canvas& c) {
             LineThrough({{2, 2}, {10, 2}})(c);
             // The pixel is drawn between two lines with the same pen, and the path after it still
             // starts from 10,2.
             c.SetPixel(0, 0, Red);
             c.LineTo(10, 9);
         },
         {"polyline", "rect", "polyline"}},
        {"zero length", LineThrough({{2, 2}, {2, 2}}), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoWays drawn;
        DrawBothWays(drawn, Red, 1, row.draw);
        // The names are collected in document order, so the order of elements counts as well as
        // their number.
        std::vector<QString> names;
        for (const Element& element : drawn.svg.elements)
            names.push_back(element.name);
        EXPECT_EQ(names, std::vector<QString>(row.elements.begin(), row.elements.end()));
    }
}

// A filled polygon gives two elements. The fill uses the given whole-number points; the outline
// uses the points moved to stamp centres with fill "none". A rectangle carries fill and stroke on
// one element. The ellipse drawn after the brush is cleared has fill "none".
TEST(SvgCanvasTest, FillsFollowTheBrushAndPolygonsKeepTheirPointsForTheFill)
{
    TwoWays drawn;
    DrawBothWays(drawn, Red, 1, [](Canvas& c) {
        c.Brush() = CanvasBrush{Blue, BrushStyle::Solid};
        c.Rectangle(2, 2, 8, 8);
        c.Polygon({{10, 10}, {20, 10}, {20, 20}});
        c.Brush().style = BrushStyle::Clear;
        c.Ellipse(2, 12, 9, 19);
    });
    ASSERT_EQ(drawn.svg.elements.size(), 4u);
    const Element& rect = drawn.svg.elements[0];
    EXPECT_EQ(rect.attributes.at("fill"), Hex(Blue));
    EXPECT_EQ(rect.attributes.at("stroke"), Hex(Red));
    const Element& fill = drawn.svg.elements[1];
    EXPECT_EQ(fill.name, "polygon");
    EXPECT_EQ(fill.attributes.at("points"), "10,10 20,10 20,20");
    EXPECT_EQ(fill.attributes.at("fill"), Hex(Blue));
    const Element& outline = drawn.svg.elements[2];
    // Each outline point is 0.5 past the fill point: the stamp centre for a width-1 pen, as in
    // StampPixel.
    EXPECT_EQ(outline.attributes.at("points"), "10.5,10.5 20.5,10.5 20.5,20.5");
    EXPECT_EQ(outline.attributes.at("fill"), "none");
    EXPECT_EQ(drawn.svg.elements[3].attributes.at("fill"), "none");
}

// For each anchor, the raster's ink must lie inside the text cell rebuilt from the SVG x, y and
// the Qt metrics of the same font. TextWidth and TextHeight must also agree between the two
// canvases.
TEST(SvgCanvasTest, TextSitsInTheRasterTextCellWithTheRasterFont)
{
    struct Row {
        const char* name;
        std::uint32_t align;
        const char* anchor;
    };
    const Row rows[] = {
        {"left top", TextAlignLeft | TextAlignTop, "start"},
        {"centre top", TextAlignCenter | TextAlignTop, "middle"},
        {"right bottom", TextAlignRight | TextAlignBottom, "end"},
    };
    const std::string text = "135";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bitmap;
        bitmap.SetSize(80, 60);
        SvgCanvas svg(80, 60);
        // The same steps run on both canvases through the base Canvas interface.
        for (Canvas* canvas : {static_cast<Canvas*>(&bitmap.GetCanvas()), static_cast<Canvas*>(&svg)}) {
            canvas->Brush().style = BrushStyle::Clear;
            canvas->Font().color = Red;
            canvas->SetTextAlign(row.align);
            canvas->TextOut(40, 30, text);
        }
        const Document document = Parse(svg.Document());
        ASSERT_EQ(document.elements.size(), 1u);
        const Element& element = document.elements.front();
        EXPECT_EQ(element.text, QString::fromStdString(text));
        EXPECT_EQ(element.attributes.at("text-anchor"), row.anchor);
        EXPECT_EQ(element.attributes.at("fill"), Hex(Red));
        const QFont font = QtFontOf(svg.Font());
        EXPECT_EQ(element.Number("font-size"), font.pixelSize());
        EXPECT_TRUE(element.attributes.at("font-family").startsWith("'Verdana'"));

        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(QString::fromStdString(text));
        // The anchor share is how much of the text width lies left of x: 0 for start, 0.5 for
        // middle, 1 for end. For example, x 40 with a width of 30 and middle gives left 25.
        const double anchorShare = QString(row.anchor) == "start" ? 0 : QString(row.anchor) == "middle" ? 0.5 : 1;
        const double left = element.Number("x") - anchorShare * width;
        // The SVG y is the baseline, so the top of the cell is one ascent above it.
        const double top = element.Number("y") - metrics.ascent();
        // left must be a whole number, so the cell starts on a pixel edge like the raster text.
        EXPECT_EQ(left, std::floor(left));
        const QRect cell(int(left), int(top), width, metrics.height());
        EXPECT_TRUE(cell.contains(InkRect(bitmap))) << InkBox(bitmap);
        EXPECT_EQ(bitmap.GetCanvas().TextWidth(text), svg.TextWidth(text));
        EXPECT_EQ(bitmap.GetCanvas().TextHeight(text), svg.TextHeight(text));
    }
}

TEST(SvgCanvasTest, TextIsEscapedAndConvertedFromWindows1252)
{
    // "A\x01" and "B" are separate literals because \x01B would be read as one hex escape. The
    // input bytes are Windows-1252: B0 must read back as the degree sign and E4 as ä. The markup
    // characters must survive the round trip through the XML reader, and the 0x01 control
    // character must be dropped.
    const struct {
        const char* name;
        std::string text;
        QString read;
    } rows[] = {
        {"markup characters", "<a & \"b\" 'c'>", "<a & \"b\" 'c'>"},
        {"degree sign and umlaut", "90\xB0 \xE4", QStringLiteral("90° ä")},
        {"control character dropped",
         "A\x01"
         "B",
         "AB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SvgCanvas svg(100, 40);
        svg.Brush().style = BrushStyle::Clear;
        svg.TextOut(2, 2, row.text);
        const Document document = Parse(svg.Document());
        ASSERT_TRUE(document.wellFormed);
        ASSERT_EQ(document.elements.size(), 1u);
        EXPECT_EQ(document.elements.front().text, row.read);
    }
}

TEST(SvgCanvasTest, DocumentHasThePictureSizeAndAnEmbeddedBitmap)
{
    SvgCanvas svg(30, 20);
    Bitmap bitmap;
    bitmap.SetSize(4, 3);
    // Drawing a 4 x 3 bitmap at 5,6 must give one image element holding its PNG as a base64 data
    // URI.
    svg.Draw(5, 6, bitmap);
    const Document document = Parse(svg.Document());
    ASSERT_TRUE(document.wellFormed);
    // The root's size is the canvas size (30 x 20), not the size of the embedded bitmap.
    EXPECT_EQ(document.width, 30);
    EXPECT_EQ(document.height, 20);
    ASSERT_EQ(document.elements.size(), 1u);
    const Element& image = document.elements.front();
    EXPECT_EQ(image.name, "image");
    EXPECT_EQ(image.Number("width"), 4);
    EXPECT_TRUE(image.attributes.at("xlink:href").startsWith("data:image/png;base64,"));
}

// A polar picture drawn by the plotting library both ways: every point an SVG shape is pinned to
// lies on a raster pixel of the shape's colour, or of a later shape that covers it.
class SvgPictureTest : public testing::Test {
protected:
    // Two petals of R = 2 sin(2W), sampled in whole degrees; returns the number of strokes.
    static int Draw(Canvas& canvas)
    {
        // This converts the whole-degree angle w to radians for std::sin.
        constexpr double DegreesToRadians = 3.14159265358979323846 / 180;
        PlotBeginOnCanvas(canvas, 400, 360, White, Black, 1.0f);
        PlotAddGraph(0, 100, 0, 100, 40, 40, 40, 40);
        PlotPolarGrid(Red, 0, true, 0.0f, 2.4f, 0.0f);
        PlotPen->color = Blue;
        PlotSetLineWidth(2);
        int strokes = 0;
        bool penUp = true;
        // w runs from 0 to 360 inclusive. Each sample where r is not positive (a NaN r included)
        // lifts the pen. The first positive sample after that starts a stroke with PlotMoveTo, and
        // the count is returned so the test does not have to predict it.
        for (int w = 0; w <= 360; ++w) {
            const double r = 2 * std::sin(2 * w * DegreesToRadians);
            if (!(r > 0)) {
                penUp = true;
                continue;
            }
            if (penUp) {
                PlotMoveTo(r, w);
                ++strokes;
            } else {
                PlotLineTo(r, w);
            }
            penUp = false;
        }
        return strokes;
    }

    void SetUp() override
    {
        // The same Draw runs on a 400 x 360 raster and an SVG canvas of the same size. The stroke
        // count is taken from the SVG pass.
        bitmap.SetSize(400, 360);
        Draw(bitmap.GetCanvas());
        SvgCanvas svg(400, 360);
        strokes = Draw(svg);
        document = Parse(svg.Document());
    }

    // The colour an element paints its lines or outline with.
    static QString PaintColour(const Element& element)
    {
        // Outlines and lines use stroke; elements without a stroke attribute fall back to their
        // fill.
        return element.Has("stroke") ? element.attributes.at("stroke") : element.attributes.at("fill");
    }

    // Whether a later element may have painted this pixel in the colour it has now.
    bool CoveredLater(std::size_t index, const QPoint& pixel) const
    {
        // This looks for a later, non-text element painting in the pixel's current raster colour
        // whose pixel box, grown by one pixel on each side, contains the pixel. Text is skipped
        // because CoveredBox would read it as a point list, and at("points") would throw.
        const QString colour = Hex(bitmap.PixelColor(pixel.x(), pixel.y()));
        for (std::size_t later = index + 1; later < document.elements.size(); ++later) {
            const Element& element = document.elements[later];
            if (element.name == "text")
                continue;
            if (PaintColour(element) == colour && PixelBox(CoveredBox(element)).adjusted(-1, -1, 1, 1).contains(pixel))
                return true;
        }
        return false;
    }

    Bitmap bitmap;
    Document document;
    int strokes = 0;
};

TEST_F(SvgPictureTest, EveryLineEndsOnPixelsOfItsColour)
{
    ASSERT_TRUE(document.wellFormed);
    int checked = 0;
    for (std::size_t i = 0; i < document.elements.size(); ++i) {
        const Element& element = document.elements[i];
        // Only polylines and stroked polygons are checked; an unstroked fill polygon has no
        // stroke-width.
        if (element.name != "polyline" && !(element.name == "polygon" && element.Has("stroke")))
            continue;
        const int strokeWidth = int(element.Number("stroke-width"));
        for (const QPointF& vertex : Vertices(element)) {
            ASSERT_TRUE(OnStampCentre(vertex, strokeWidth));
            const QPoint pixel = StampPixel(vertex, strokeWidth);
            const bool own = Hex(bitmap.PixelColor(pixel.x(), pixel.y())) == element.attributes.at("stroke");
            EXPECT_TRUE(own || CoveredLater(i, pixel)) << i << ": " << pixel.x() << "," << pixel.y();
            ++checked;
        }
    }
    // More than 200 vertices must have been checked, so the test cannot pass on an empty picture.
    EXPECT_GT(checked, 200);
}

TEST_F(SvgPictureTest, RingsAndRimLieOnTheRasterCircles)
{
    int rings = 0;
    for (std::size_t i = 0; i < document.elements.size(); ++i) {
        const Element& element = document.elements[i];
        if (element.name != "ellipse")
            continue;
        ++rings;
        // Every ring must be a circle. Its centre is moved back by 0.5 to pixel indices, and each
        // of its four compass points, rounded by toPoint, must be on a pixel of its stroke colour
        // or covered later.
        EXPECT_EQ(element.Number("rx"), element.Number("ry"));
        const double centre = 0.5;
        const QPointF middle(element.Number("cx") - centre, element.Number("cy") - centre);
        const double r = element.Number("rx");
        for (const QPointF& offset : {QPointF(r, 0), QPointF(-r, 0), QPointF(0, r), QPointF(0, -r)}) {
            const QPoint pixel((middle + offset).toPoint());
            const bool own = Hex(bitmap.PixelColor(pixel.x(), pixel.y())) == element.attributes.at("stroke");
            EXPECT_TRUE(own || CoveredLater(i, pixel)) << i << ": " << pixel.x() << "," << pixel.y();
        }
    }
    // More than ten circles are required, so a picture without its polar grid fails.
    EXPECT_GT(rings, 10);
}

TEST_F(SvgPictureTest, CurveIsOnePolylinePerStrokeInTheCurvePen)
{
    int curvePoints = 0;
    int curveLines = 0;
    for (const Element& element : document.elements) {
        // Only blue polylines belong to the curve; grid lines in other colours are skipped.
        if (element.name != "polyline" || element.attributes.at("stroke") != Hex(Blue))
            continue;
        ++curveLines;
        EXPECT_EQ(element.Number("stroke-width"), 2);
        for (const QPointF& vertex : Vertices(element)) {
            const QPoint pixel = StampPixel(vertex, 2);
            EXPECT_EQ(bitmap.PixelColor(pixel.x(), pixel.y()), Blue);
            ++curvePoints;
        }
    }
    // Each stroke started by PlotMoveTo must give exactly one polyline, so lines of one stroke are
    // never split.
    EXPECT_EQ(curveLines, strokes);
    // Two petals of about 90 samples each.
    EXPECT_GT(curvePoints, 150);
    // The first element must be a white rectangle, which is where the background is checked.
    EXPECT_EQ(document.elements.front().name, "rect");
    EXPECT_EQ(document.elements.front().attributes.at("fill"), Hex(White));
}

// Lines that colour no pixel anew are left out and straight runs lose their middle points; what
// the raster shows stays: the SVG geometry still covers the raster's ink exactly.
std::vector<CanvasPoint> BackAndForth(CanvasPoint a, CanvasPoint b, int times)
{
    // After a, the next times points alternate b, a, b and so on. For example, times 3 gives a, b,
    // a, b. An even count ends at a and an odd count ends at b.
    std::vector<CanvasPoint> points{a};
    for (int i = 0; i < times; ++i)
        points.push_back(i % 2 == 0 ? b : a);
    return points;
}

TEST(SvgCanvasTest, LinesThatColourNothingNewAreLeftOut)
{
    struct Row {
        const char* name;
        std::int32_t penWidth;
        Drawing draw;
        std::vector<const char*> vertices; // of the one element written
    };
    // Each row must give one element with exactly these points. In the "longer steps" row, the
    // last vertex is 7.5,5.5 rather than 8.5,5.5, because the end point itself is left out as in
    // the raster. Turns and zigzags keep every point, because each one colours pixels anew.
    const Row rows[] = {
        // There and back once, as a closed outline; the rest colours nothing new.
        {"a line retraced 1000 times", 1, LineThrough(BackAndForth({2, 2}, {12, 2}, 1000)), {"2.5,2.5", "12.5,2.5"}},
        // The wide pen's way there already covers the way back.
        {"a diagonal retraced 999 times, width 2",
         2,
         LineThrough(BackAndForth({3, 3}, {15, 9}, 999)),
         {"4,4", "16,10"}},
        {"steps to the next pixel along one straight line",
         1,
         LineThrough({{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 6}, {8, 6}, {9, 6}}),
         {"2.5,2.5", "6.5,6.5", "8.5,6.5"}},
        {"longer steps along one straight line stay",
         1,
         LineThrough({{2, 2}, {4, 3}, {6, 4}, {8, 5}}),
         {"2.5,2.5", "4.5,3.5", "6.5,4.5", "7.5,5.5"}},
        {"a turn back along the line keeps its point",
         1,
         LineThrough({{2, 2}, {10, 2}, {6, 2}}),
         {"2.5,2.5", "10.5,2.5", "7.5,2.5"}},
        {"a zigzag finer than the pen, but visible",
         1,
         LineThrough({{2, 2}, {3, 3}, {4, 2}, {5, 3}, {6, 2}, {7, 3}, {8, 2}}),
         {"2.5,2.5", "3.5,3.5", "4.5,2.5", "5.5,3.5", "6.5,2.5", "7.5,3.5"}},
        {"a short retrace inside the path stays in it",
         1,
         LineThrough({{2, 2}, {12, 2}, {12, 8}, {12, 2}, {12, 8}, {2, 8}}),
         {"2.5,2.5", "12.5,2.5", "12.5,8.5", "12.5,2.5", "12.5,8.5", "3.5,8.5"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoWays drawn;
        DrawBothWays(drawn, Blue, row.penWidth, row.draw);
        ASSERT_TRUE(drawn.svg.wellFormed);
        ASSERT_EQ(drawn.svg.elements.size(), 1u);
        const Element& element = drawn.svg.elements.front();
        EXPECT_EQ(element.attributes.at("points").toStdString(),
                  QStringList(row.vertices.begin(), row.vertices.end()).join(' ').toStdString());
        // With points dropped or merged, the covered box must still match the raster ink box
        // exactly.
        EXPECT_EQ(PixelBox(CoveredBox(element)), InkRect(drawn.bitmap));
    }
}

// The same line is drawn twice with something in between. Nothing between merges both into one
// element. A blue pixel beside the line gives two elements, since the second pass colours nothing
// new. A red pixel on the line, a rectangle or a text gives three, since the line is written again
// after them.
TEST(SvgCanvasTest, LinesAfterOtherShapesAreWrittenAgain)
{
    struct Row {
        const char* name;
        Drawing between;
        std::size_t elements;
    };
    const Row rows[] = {
        {"nothing between", [](Canvas&) {}, 1},
        {"a pixel of another colour on the line", [](Canvas& c) { c.SetPixel(6, 5, Red); }, 3},
        {"a pixel of the same colour beside it", [](Canvas& c) { c.SetPixel(6, 9, Blue); }, 2},
        {"a rectangle", [](Canvas& c) { c.Rectangle(1, 1, 4, 4); }, 3},
        {"a text", [](Canvas& c) { c.TextOut(0, 0, "x"); }, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoWays drawn;
        DrawBothWays(drawn, Blue, 1, [&](Canvas& c) {
            LineThrough({{2, 5}, {12, 5}})(c);
            row.between(c);
            LineThrough({{2, 5}, {12, 5}})(c);
        });
        EXPECT_EQ(drawn.svg.elements.size(), row.elements);
    }
}

// A rose retraced ten thousand times: its files stay near the size of one pass, not ten thousand.
class RetracedRoseTest : public testing::Test {
protected:
    static constexpr int Width = 759;
    static constexpr int Height = 690;

    // w steps by tenths of a degree and starts again every 3600 samples, so any samples past 3600
    // retrace the same three-petalled curve, r = 2 sin(3w).
    static void Draw(Canvas& canvas, std::int64_t samples)
    {
        constexpr double DegreesToRadians = 3.14159265358979323846 / 180;
        PlotBeginOnCanvas(canvas, Width, Height, White, Black, 1.0f);
        PlotAddGraph(0, 100, 0, 100, 40, 40, 40, 40);
        PlotPolarGrid(Red, 0, true, 0.0f, 2.4f, 0.0f);
        PlotPen->color = Blue;
        PlotSetLineWidth(2);
        bool penUp = true;
        for (std::int64_t i = 0; i < samples; ++i) {
            const double w = double(i % 3600) / 10;
            const double r = 2 * std::sin(3 * w * DegreesToRadians);
            if (!(r > 0)) {
                penUp = true;
                continue;
            }
            if (penUp)
                PlotMoveTo(r, w);
            else
                PlotLineTo(r, w);
            penUp = false;
        }
    }

    // Works for any canvas type built from width and height that has Document(); each call draws
    // on a fresh canvas.
    template <class Picture>
    static std::size_t DocumentSize(std::int64_t samples)
    {
        Picture picture(Width, Height);
        Draw(picture, samples);
        return picture.Document().size();
    }
};

TEST_F(RetracedRoseTest, SvgOfTenMillionSamplesStaysNearOnePass)
{
    // Ten million samples must give a file less than twice the size of one pass and under 1 MiB (1
    // << 20 bytes).
    const std::size_t onePass = DocumentSize<SvgCanvas>(3600);
    const std::size_t tenMillion = DocumentSize<SvgCanvas>(10'000'000);
    EXPECT_LT(tenMillion, 2 * onePass);
    EXPECT_LT(tenMillion, std::size_t(1) << 20);
}

TEST_F(RetracedRoseTest, PdfOfTenMillionSamplesStaysNearOnePass)
{
    const std::size_t onePass = DocumentSize<PdfCanvas>(3600);
    const std::size_t tenMillion = DocumentSize<PdfCanvas>(10'000'000);
    // onePass must be nonzero, so a PDF canvas that writes nothing fails here with a clear
    // message.
    EXPECT_GT(onePass, 0u);
    EXPECT_LT(tenMillion, 2 * onePass);
    EXPECT_LT(tenMillion, std::size_t(1) << 20);
}

} // namespace
