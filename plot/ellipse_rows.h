// ellipse rows: the rows of an ellipse inscribed in a pixel box, each row's half-span and the
// outline pieces around its inside, and the per-thread cache that keeps them by box size.
#pragma once

#include "plot/bitmap.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// The outline of an ellipse row as two pieces of columns from the box's left edge, from0 .. to0 and
// from1 .. to1, right ends exclusive. The row's inside (the pixels whose row neighbours are both
// inside the ellipse) lies between them, to0 .. from1; a row that is all outline has it all in the
// first piece and no inside and no second piece (from1 = to1 = to0).
struct EllipseRow {
    std::int64_t from0, to0, from1, to1;
};

// The rows of a width x height ellipse from the centre outwards: rows[i - first] serves the two
// rows at doubled offset m = +-(2 i + (height + 1) % 2) from the centre, which are alike.
struct EllipseRows {
    std::int64_t first = 0;
    std::vector<EllipseRow> rows;

    const EllipseRow& At(std::int64_t m) const { return rows[std::size_t(std::abs(m) / 2 - first)]; }
};

// Rows first .. last of the ellipse; a row beyond the box counts as a neighbour of half-span -2.
void ComputeEllipseRows(std::int64_t width, std::int64_t height, std::int64_t first, std::int64_t last,
                        EllipseRows& out);

// Boxes up to this side are kept by KeptEllipseRows.
constexpr std::int64_t KeptEllipseSide = 2 * MaxBitmapSide;

// All rows of a kept ellipse, computed when its size is first drawn.
const EllipseRows& KeptEllipseRows(std::int64_t width, std::int64_t height);
