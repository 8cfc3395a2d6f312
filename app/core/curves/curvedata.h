// The compiled-in records of the curve library, in library order (record n at index n - 1).
// Read through curvelibrary.h; nothing else should index this table.
#pragma once

#include <array>
#include <cstddef>

struct CurveRecord {
    const char* name;    // unique, Windows-1252
    const char* kind;    // "Polar"; a parametric record's x(K) line, not carried
    const char* formula; // R in W, P and Q; a parametric record's y(K) line, not carried
};

constexpr std::size_t CurveRecordCount = 205;

extern const std::array<CurveRecord, CurveRecordCount> CurveRecords;
