// PDF text from the label face's own fontconfig configuration: the document is the one the
// system's configuration gives, byte for byte apart from the creation date.
#include "pixels.h"
#include "plot/canvas_pdf.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Both canvases get this page size, and the diagonal drawn after the labels runs corner to corner
// across it.
constexpr int Width = 300;
constexpr int Height = 200;

// Labels in several sizes, anchors and colours, with letters beyond ASCII (Windows-1252).
void DrawLabels(Canvas& canvas)
{
    // Each label sets its own size, colour and anchor, so no label inherits the previous one's
    // values.
    const struct {
        std::int32_t x, y, size;
        std::uint32_t align;
        TColor color;
        const char* text;
    } labels[] = {
        {10, 10, 8, TextAlignLeft | TextAlignTop, Black, "2,4"},
        {150, 100, 10, TextAlignCenter | TextAlignBottom, Red, "P = 0,25  W = 180\xB0"},
        {290, 190, 14, TextAlignRight | TextAlignBottom, Blue, "Dreibl\xE4ttriges Kleeblatt \x96 \xC4\xD6\xDC\xDF"},
        {20, 150, 6, TextAlignLeft | TextAlignTop, Black, "-1.5e-3"},
    };
    // The brush is set to clear once, before the loop, and stays so for every label.
    canvas.Brush().style = BrushStyle::Clear;
    for (const auto& label : labels) {
        canvas.Font().size = label.size;
        canvas.Font().color = label.color;
        canvas.SetTextAlign(label.align);
        canvas.TextOut(label.x, label.y, label.text);
    }
    // The diagonal adds a stroked path, so the comparison covers more than text.
    canvas.MoveTo(0, 0);
    canvas.LineTo(Width, Height);
}

std::string WithoutDate(std::string document)
{
    // Any "/CreationDate (D:" followed by digits, up to the closing bracket, becomes
    // "/CreationDate ()". Both documents are blanked the same way, so only a real difference
    // remains.
    return std::regex_replace(document, std::regex(R"(/CreationDate \(D:[0-9]+[^)]*\))"), "/CreationDate ()");
}

TEST(PdfFaceTest, TheLabelFacesOwnConfigurationGivesTheSystemsDocument)
{
    // ASSERT stops the test here when the face cannot be loaded from its file.
    ASSERT_TRUE(PdfLabelFaceFromItsFile()) << "the label face's file (Debian package fonts-dejavu-core) is needed";
    PdfCanvas own(Width, Height);
    // The only difference from the first canvas is PdfFaceLookup::System; both get the same
    // drawing.
    PdfCanvas system(Width, Height, PdfFaceLookup::System);
    DrawLabels(own);
    DrawLabels(system);
    const std::string ownDocument = own.Document();
    const std::string systemDocument = system.Document();
    ASSERT_FALSE(ownDocument.empty());
    // This checks that the date is there before WithoutDate removes it.
    EXPECT_NE(ownDocument.find("/CreationDate (D:"), std::string::npos);
    EXPECT_NE(ownDocument.find("DejaVuSans"), std::string::npos);
    // EXPECT_EQ on the sizes reports two numbers on a mismatch. The content check uses EXPECT_TRUE
    // on == so that a failure does not print both whole documents.
    EXPECT_EQ(WithoutDate(ownDocument).size(), WithoutDate(systemDocument).size());
    EXPECT_TRUE(WithoutDate(ownDocument) == WithoutDate(systemDocument));
}

} // namespace
