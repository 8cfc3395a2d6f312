// The curve library: 205 fixed records of three Windows-1252 lines each (name, kind, formula).
// Records of kind "Polar" are offered in the window's list; the parametric ones are only carried.
#pragma once

#include <optional>
#include <string>
#include <vector>

// All 615 lines in library order.
const std::vector<std::string>& CurveLibraryLines();

// Names of the polar records in the order of the window's list (German collation).
std::vector<std::string> SortedPolarCurveNames();

// The formula line of the record with this exact name; the last match in library order wins.
std::optional<std::string> CurveFormula(const std::string& name);

// A file name for the curve of this Windows-1252 name: letters and digits kept (umlauts and sharp
// s as ae, oe, ue, ss), every other run of characters one "-", none at either end; "Kurve" when
// nothing is left.
std::string CurvePictureName(const std::string& name);
