// The linguistic order of curve names: German, case-insensitive, as the window's list shows
// them ("Ährenkurve" with the A's, "Kreis 4" before "Kreis in ..."). ICU's collator, no Qt;
// the same order whatever the process locale is.
#pragma once

#include <string>
#include <vector>

// True when Windows-1252 name a sorts before b. Names equal to the collator (they differ only
// in case) are not "before" each other, so a stable sort keeps them in their given order.
bool CurveNameBefore(const std::string& a, const std::string& b);

// Sorts Windows-1252 names into that order; equal names keep their given order.
void SortCurveNames(std::vector<std::string>& names);
