// The union of a curve's parts by Boost.Geometry, merged pairwise as they come (a binary counter),
// so that a long range costs n log n and holds only a few unions at a time.
#include "enclosedarea_reference.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

namespace bg = boost::geometry;

namespace {

using Point = bg::model::d2::point_xy<double>;
// Anticlockwise, closed: the order the parts' points come in.
using Polygon = bg::model::polygon<Point, false, true>;
using Region = bg::model::multi_polygon<Polygon>;
using Ring = Polygon::ring_type;

// Enough to know every part of a few thousand turns again.
constexpr std::size_t MaxSeenPoints = std::size_t(1) << 20;

// Points are put on a grid of 2^-30 (radii are at most 10, so every grid point is exact in a
// double): a curve that passes the same way again yields the same points, and its union does not
// gather slivers of rounding. The area moves by far less than the sampling's own error.
constexpr double GridPerUnit = 1073741824.0;

double OnGrid(double value)
{
    return std::nearbyint(value * GridPerUnit) / GridPerUnit;
}

std::size_t RingHash(const Ring& ring)
{
    std::size_t hash = ring.size();
    for (const Point& point : ring)
        for (const double value : {point.x(), point.y()})
            hash = hash * 1099511628211u ^ std::hash<double>()(value);
    return hash;
}

bool SamePoints(const Ring& a, const Ring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Point& p, const Point& q) {
               return p.x() == q.x() && p.y() == q.y();
           });
}

Region Union(const Region& a, const Region& b)
{
    Region both;
    bg::union_(a, b, both);
    return both;
}

} // namespace

// levels[k] holds the union of 2^k parts, or nothing. seen holds the parts met so far by the hash of
// their points, up to MaxSeenPoints points: a curve that passes the same way again (a rose over
// many turns) yields the same parts on the grid, and a part already in the union adds nothing.
struct UnionOfParts::Parts {
    std::vector<Region> levels;
    std::vector<bool> held;
    std::unordered_multimap<std::size_t, Ring> seen;
    std::size_t seenPoints = 0;
};

UnionOfParts::UnionOfParts(std::size_t quarterTurn) : parts_(std::make_unique<Parts>()), quarterTurn_(quarterTurn) {}

UnionOfParts::~UnionOfParts() = default;

void UnionOfParts::Add(double x, double y, double r)
{
    x = OnGrid(x);
    y = OnGrid(y);
    if (x == 0 && y == 0)
        r = 0; // the pole, where every part starts and ends
    const bool acrossPole = (lastR_ < 0 && r > 0) || (lastR_ > 0 && r < 0);
    if (acrossPole || r == 0 || xs_.size() > quarterTurn_) {
        const double lastX = xs_.empty() ? 0.0 : xs_.back();
        const double lastY = ys_.empty() ? 0.0 : ys_.back();
        const bool continues = !acrossPole && r != 0 && !xs_.empty();
        ClosePart();
        // A part cut for its span starts where the last one ended.
        if (continues) {
            xs_.push_back(lastX);
            ys_.push_back(lastY);
        }
    }
    lastR_ = r;
    if (r == 0)
        return;
    xs_.push_back(x);
    ys_.push_back(y);
}

void UnionOfParts::Break()
{
    ClosePart();
    lastR_ = 0.0;
}

void UnionOfParts::ClosePart()
{
    if (xs_.size() < 2 || failed_) {
        xs_.clear();
        ys_.clear();
        return;
    }
    Region part;
    part.resize(1);
    auto& ring = part.front().outer();
    ring.reserve(xs_.size() + 2);
    ring.emplace_back(0.0, 0.0);
    for (std::size_t i = 0; i < xs_.size(); ++i)
        ring.emplace_back(xs_[i], ys_[i]);
    ring.emplace_back(0.0, 0.0);
    xs_.clear();
    ys_.clear();
    // Points on the grid may fall together or in line with the pole: such a part is dropped
    // rather than handed to the union as a polygon it cannot take.
    bg::unique(part);
    if (part.front().outer().size() < 4 || !(bg::area(part) > 0))
        return;
    const std::size_t hash = RingHash(part.front().outer());
    const auto [first, last] = parts_->seen.equal_range(hash);
    for (auto seen = first; seen != last; ++seen)
        if (SamePoints(seen->second, part.front().outer()))
            return;
    if (parts_->seenPoints + part.front().outer().size() <= MaxSeenPoints) {
        parts_->seenPoints += part.front().outer().size();
        parts_->seen.emplace(hash, part.front().outer());
    }
    std::size_t level = 0;
    try {
        for (; level < parts_->levels.size() && parts_->held[level]; ++level) {
            part = Union(parts_->levels[level], part);
            parts_->levels[level].clear();
            parts_->held[level] = false;
        }
    } catch (const std::exception&) {
        failed_ = true;
        return;
    }
    if (level == parts_->levels.size()) {
        parts_->levels.emplace_back();
        parts_->held.push_back(false);
    }
    parts_->levels[level] = std::move(part);
    parts_->held[level] = true;
}

double UnionOfParts::Finish()
{
    ClosePart();
    lastR_ = 0.0;
    Region all;
    try {
        for (std::size_t level = 0; level < parts_->levels.size() && !failed_; ++level)
            if (parts_->held[level])
                all = Union(all, parts_->levels[level]);
    } catch (const std::exception&) {
        failed_ = true;
    }
    parts_->levels.clear();
    parts_->held.clear();
    parts_->seen.clear();
    parts_->seenPoints = 0;
    return failed_ ? std::numeric_limits<double>::quiet_NaN() : bg::area(all);
}
