// The German curve-name order through ICU's collator: locale "de_DE", secondary strength
// (accents count, case does not), normalisation on, punctuation not ignored, no numeric
// ordering of digit runs.
#include "curves/curveorder.h"

#include "cp1252/cp1252.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* CollationLocale = "de_DE";

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPointer = std::unique_ptr<UCollator, CollatorClose>;

CollatorPointer OpenGermanCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorPointer collator(ucol_open(CollationLocale, &status));
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return collator;
}

// Cache: the opened collator, one per thread (opening one costs about a millisecond; ICU
// allows a collator to be used by one thread at a time only).
const UCollator* GermanCollator()
{
    thread_local const CollatorPointer collator = OpenGermanCollator();
    return collator.get();
}

} // namespace

bool CurveNameBefore(const std::string& a, const std::string& b)
{
    const std::string utf8a = Cp1252ToUtf8(a);
    const std::string utf8b = Cp1252ToUtf8(b);
    const UCollator* collator = GermanCollator();
    if (collator == nullptr)
        return utf8a < utf8b;
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, utf8a.data(), static_cast<int32_t>(utf8a.size()), utf8b.data(),
                            static_cast<int32_t>(utf8b.size()), &status) == UCOL_LESS;
}

void SortCurveNames(std::vector<std::string>& names)
{
    std::stable_sort(names.begin(), names.end(), CurveNameBefore);
}
