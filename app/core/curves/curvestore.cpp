// The curve file's format (JSON through nlohmann/json) and the store's changes under the lock.
#include "curves/curvestore.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "files/datafolder.h"
#include "files/fileaccess.h"
#include "files/outputfile.h"
#include "plotting/formatreal.h"

#include <nlohmann/json.hpp>
#include <unicode/utf8.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* FormatName = "rosettarium-curves";
constexpr std::size_t MaxCurveFileBytes = std::size_t(64) << 20;
constexpr int MaxNesting = 16;
constexpr std::size_t ShownNameLength = 40;
constexpr int MaxSetAsideTries = 100;

// The record's members, in the order they are written.
constexpr const char* NameKey = "name";
constexpr const char* FormulaKey = "formula";
constexpr const char* LowerKey = "from";
constexpr const char* UpperKey = "to";
constexpr const char* ParamKey = "p";
constexpr const char* StepKey = "step";

// The bidirectional formatting characters: they reorder what follows on the screen, so that a
// name could show as another text.
bool IsBidiControl(UChar32 c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A name in quotes for a message, cut after ShownNameLength characters, with its control
// characters escaped so that none reaches a terminal.
std::string Quoted(const std::string& utf8)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!IsUtf8Continuation(utf8[i]) && characters++ == ShownNameLength)
            return "„" + EscapeControls(utf8.substr(0, i)) + "…“";
    }
    return "„" + EscapeControls(utf8) + "“";
}

std::string QuotedName(const std::string& cp1252)
{
    return Quoted(Cp1252ToUtf8(cp1252));
}

// C0, DEL, and the bytes Windows-1252 leaves free, which stand for the C1 controls U+0081, U+008D,
// U+008F, U+0090 and U+009D.
bool HasControlCharacter(const std::string& cp1252)
{
    return std::any_of(cp1252.begin(), cp1252.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
               byte == 0x9D;
    });
}

// "Zeile L, Spalte C" of the byte at the 1-based position.
std::string LineAndColumn(const std::string& bytes, std::size_t position)
{
    const std::size_t end = std::min(position == 0 ? 0 : position - 1, bytes.size());
    const std::size_t line = 1 + std::size_t(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(end), '\n'));
    const std::size_t lineStart = end == 0 ? 0 : bytes.rfind('\n', end - 1);
    const std::size_t column = lineStart == std::string::npos || end == 0 ? end + 1 : end - lineStart;
    return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

const Json* Member(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A number too large for a double stops the JSON library's parse; it is read as this text instead
// (a NUL, which no text of a curve may hold, then the number as written), so that it damages only
// the record it stands in, which is then named with the number, however many such numbers there are.
constexpr char OverflowMark = '\0';
constexpr int NumberOverflowError = 406;
// A shorter number without an exponent fits a double.
constexpr std::size_t OverflowDigits = 309;
// A long number is shown by its beginning and its count of digits.
constexpr std::size_t ShownNumberLength = 12;
// The problems named one by one; a file with more says how many more.
constexpr std::size_t MaxNamedProblems = 20;

bool IsOverflow(const Json& value)
{
    return value.is_string() && !value.get_ref<const std::string&>().empty() &&
           value.get_ref<const std::string&>()[0] == OverflowMark;
}

// A number as written, for a message: a long one cut, with its count of digits.
std::string ShownNumber(const std::string& number)
{
    if (number.size() <= ShownNameLength)
        return number;
    const auto digits = std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    return number.substr(0, ShownNumberLength) + "…(" + GroupedDigits(digits, " ") + " Ziffern)";
}

// A value for a message: the number as written for an overflow, else the JSON cut to a short length.
std::string Shown(const Json& value)
{
    if (IsOverflow(value))
        return ShownNumber(value.get_ref<const std::string&>().substr(1));
    const std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return json.size() <= ShownNameLength ? json : json.substr(0, ShownNameLength) + "…";
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the JSON number that begins at start, or npos when the text there is none (the
// library then stops on it).
std::size_t NumberEnd(const std::string& text, std::size_t start)
{
    std::size_t i = start;
    const auto digits = [&] {
        const std::size_t first = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > first;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (!digits())
        return std::string::npos;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return std::string::npos;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return std::string::npos;
    }
    return i;
}

// Whether the JSON library finds the number too large for a double. It reads numbers with strtod,
// its decimal point turned into the locale's, and so does this.
bool Overflows(std::string number)
{
    const bool exponent = number.find_first_of("eE") != std::string::npos;
    if (!exponent && number.size() < OverflowDigits)
        return false;
    std::replace(number.begin(), number.end(), '.', *std::localeconv()->decimal_point);
    return !std::isfinite(std::strtod(number.c_str(), nullptr));
}

// How a parse ended when the library refused the text: where (bytes read), the token and the
// error's number.
struct ParseFailure {
    std::size_t position = 0;
    std::string token;
    int id = 0;
    bool tooDeep = false;
};

// Builds the document as the library's own builder does, but stops beyond MaxNesting levels and
// keeps the place of a failure instead of throwing it.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& document) : builder_(document, false) {}

    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const std::string& text)
    {
        return builder_.number_float(value, text);
    }
    bool string(std::string& value) { return builder_.string(value); }
    bool binary(Json::binary_t& value) { return builder_.binary(value); }
    bool start_object(std::size_t size) { return Deeper() && builder_.start_object(size); }
    bool key(std::string& value) { return builder_.key(value); }
    bool end_object()
    {
        --depth_;
        return builder_.end_object();
    }
    bool start_array(std::size_t size) { return Deeper() && builder_.start_array(size); }
    bool end_array()
    {
        --depth_;
        return builder_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error)
    {
        failure = {position, token, error.id, false};
        return false;
    }

    std::optional<ParseFailure> failure;

private:
    bool Deeper()
    {
        if (++depth_ <= MaxNesting)
            return true;
        failure = ParseFailure{0, "", 0, true};
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    int depth_ = 0;
};

// The document, or the failure that stopped it; numbers too large are marked and read on.
struct ParsedDocument {
    Json document;
    std::optional<ParseFailure> failure;
    std::size_t failurePosition = 0; // in the original bytes
};

ParsedDocument ParseDocument(const std::string& bytes)
{
    constexpr std::size_t MarkLength = 8; // "\u0000 before the number, " after it
    // One pass marks every number too large (strings skipped); the text is copied only when there is one.
    std::string text;
    // (position in text after a replacement, bytes it added), in order.
    std::vector<std::pair<std::size_t, std::size_t>> added;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (c == '"') {
            for (++i; i < bytes.size() && bytes[i] != '"'; i += bytes[i] == '\\' ? 2 : 1) {}
            ++i;
            continue;
        }
        if (c != '-' && !IsDigit(c)) {
            ++i;
            continue;
        }
        const std::size_t end = NumberEnd(bytes, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (Overflows(bytes.substr(i, end - i))) {
            text.append(bytes, copied, i - copied);
            text += "\"\\u0000";
            text.append(bytes, i, end - i);
            text += '"';
            added.emplace_back(text.size(), MarkLength);
            copied = end;
        }
        i = end;
    }
    if (!added.empty())
        text.append(bytes, copied, std::string::npos);
    ParsedDocument parsed;
    DocumentBuilder builder(parsed.document);
    Json::sax_parse(added.empty() ? bytes : text, &builder);
    parsed.failure = builder.failure;
    if (parsed.failure) {
        std::size_t position = parsed.failure->position;
        for (auto replaced = added.rbegin(); replaced != added.rend(); ++replaced) {
            if (position >= replaced->first)
                position -= replaced->second;
        }
        parsed.failurePosition = position;
    }
    return parsed;
}

// The document's frame: format name, version and the list of records, or a problem.
std::string FrameProblem(const Json& document)
{
    const Json* format = document.is_object() ? Member(document, "format") : nullptr;
    if (!format || *format != FormatName)
        return std::string("keine Kurvendatei (\"format\": \"") + FormatName + "\" fehlt)";
    const Json* version = Member(document, "version");
    if (!version)
        return "ohne Formatversion (\"version\")";
    if (*version != CurveFileVersion)
        return "unbekannte Formatversion " + Shown(*version) + " (gelesen wird Version " +
               std::to_string(CurveFileVersion) + ")";
    const Json* curves = Member(document, "curves");
    if (!curves || !curves->is_array())
        return "\"curves\" fehlt oder ist keine Liste";
    return "";
}

// Reads the text member key into target (Windows-1252); returns a problem or "".
std::string ReadText(const Json& record, const char* key, std::string& target)
{
    const Json* value = Member(record, key);
    if (!value)
        return "";
    if (!value->is_string() || IsOverflow(*value))
        return std::string("\"") + key + "\" ist kein Text";
    const std::string& utf8 = value->get_ref<const std::string&>();
    if (!FitsCp1252(utf8))
        return std::string("\"") + key + "\" enthält Zeichen außerhalb von Windows-1252";
    target = Utf8ToCp1252(utf8);
    return "";
}

// One record into curve; returns a problem or "".
std::string ReadRecord(const Json& record, OwnCurve& curve)
{
    if (!record.is_object())
        return "kein Objekt";
    const Json* name = Member(record, NameKey);
    if (!name || !name->is_string())
        return "ohne Namen";
    if (!Member(record, FormulaKey))
        return "ohne Formel";
    for (const auto& [key, target] : {std::pair<const char*, std::string*>{NameKey, &curve.name},
                                      {FormulaKey, &curve.formula},
                                      {LowerKey, &curve.lower},
                                      {UpperKey, &curve.upper},
                                      {ParamKey, &curve.param}}) {
        if (std::string problem = ReadText(record, key, *target); !problem.empty())
            return problem;
    }
    if (const Json* step = Member(record, StepKey)) {
        if (IsOverflow(*step))
            return "\"step\" ist zu groß (" + Shown(*step) + ")";
        if (!step->is_number())
            return "\"step\" ist keine Zahl";
        curve.stepWidth = step->get<double>();
    }
    return CurveProblem(curve);
}

std::string RecordLabel(std::size_t index, const Json& record)
{
    std::string label = "Datensatz " + std::to_string(index + 1);
    const Json* name = record.is_object() ? Member(record, NameKey) : nullptr;
    if (name && name->is_string() && !IsOverflow(*name))
        label += " (" + Quoted(name->get_ref<const std::string&>()) + ")";
    return label;
}

std::string DamagedMessage(const CurveFileReading& reading)
{
    std::string message = "Die Kurvendatei ist beschädigt und wird nicht verändert:\n";
    for (const std::string& problem : reading.problems)
        message += problem + "\n";
    return message + "Reparieren Sie die Datei oder legen Sie sie beiseite.";
}

StoreResult Refusal(std::string message)
{
    return {StoreResult::Refused, std::move(message)};
}

StoreResult Success(std::string message)
{
    return {StoreResult::Done, std::move(message)};
}

OwnCurve* FindOwn(std::vector<OwnCurve>& curves, const std::string& name)
{
    const auto found = std::find_if(curves.begin(), curves.end(), [&](const OwnCurve& c) { return c.name == name; });
    return found == curves.end() ? nullptr : &*found;
}

std::string BusyMessage(const std::string& path)
{
    return "Die Kurvendatei " + EscapeControls(path) + " wird gerade von einem anderen Programm geschrieben.";
}

std::string NoSuchCurve(const std::string& name)
{
    return "Eine eigene Kurve " + QuotedName(name) + " gibt es nicht.";
}

// Whether name is taken by the library, the command line or one of the own curves' names.
bool Taken(const std::string& name, const std::unordered_set<std::string>& own)
{
    return name == EveryCurveName || CurveFormula(name) || own.count(name) > 0;
}

// The names an import tries for name in turn: name, then name with " (2)", " (3)", ... within the
// length limit.
std::string NumberedName(const std::string& name, std::size_t number)
{
    if (number < 2)
        return name;
    const std::string suffix = " (" + std::to_string(number) + ")";
    return name.substr(0, MaxCurveNameLength - suffix.size()) + suffix;
}

// The fields as one text, equal for two curves exactly when all their fields are equal (the step
// widths as numbers); none for a step width that equals nothing (NaN).
std::optional<std::string> FieldsKey(const CurveFields& fields)
{
    if (std::isnan(fields.stepWidth))
        return std::nullopt;
    std::string key;
    for (const std::string* text : {&fields.formula, &fields.lower, &fields.upper, &fields.param})
        key += std::to_string(text->size()) + ':' + *text;
    const double step = fields.stepWidth == 0 ? 0.0 : fields.stepWidth; // -0 == 0
    char bytes[sizeof step];
    std::memcpy(bytes, &step, sizeof step);
    return key.append(bytes, sizeof bytes);
}

// The numbered names whose number has digits digits are name cut to one length and the number:
// every name with the same cut shares them. This text stands for them.
std::string SeriesKey(const std::string& name, std::size_t digits)
{
    return std::to_string(digits) + ':' + name.substr(0, MaxCurveNameLength - (digits + 3));
}

// name's number when it is a numbered name (" (n)" with n >= 2, without leading zeros), with the
// key of its series; else nothing.
std::optional<std::pair<std::size_t, std::string>> NumberOf(const std::string& name)
{
    if (name.size() < 5 || name.back() != ')')
        return std::nullopt;
    const std::size_t open = name.rfind(" (");
    if (open == std::string::npos)
        return std::nullopt;
    const std::string digits = name.substr(open + 2, name.size() - open - 3);
    if (digits.empty() || digits.size() > 18 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::size_t number = std::stoull(digits);
    if (number < 2)
        return std::nullopt;
    return std::make_pair(number, std::to_string(digits.size()) + ':' + name.substr(0, open));
}

// The numbering of an import: the first free numbered name of a name, and whether a curve is
// already held under one of its taken numbered names. Names are only ever added during an import,
// so a run of numbered names found taken stays taken: each series keeps where its free names
// begin, and the held curves are found by series and fields, so neither depends on how many
// names share a series.
class ImportNumbering {
public:
    ImportNumbering(const std::unordered_set<std::string>& ownNames, const std::vector<OwnCurve>& held) : own(ownNames)
    {
        for (const OwnCurve& curve : held) {
            const std::optional<std::string> fields = FieldsKey(curve);
            if (!fields)
                continue;
            heldByName.emplace(curve.name, *fields);
            if (const auto numbered = NumberOf(curve.name)) {
                std::size_t& lowest =
                    lowestHeld.try_emplace(numbered->second + '\n' + *fields, numbered->first).first->second;
                lowest = std::min(lowest, numbered->first);
            }
        }
    }

    // The smallest number whose numbered name of name clashes with nothing (1: name itself).
    std::size_t FirstFree(const std::string& name)
    {
        if (!Taken(name, own))
            return 1;
        std::size_t from = 2;
        for (std::size_t digits = 1;; ++digits) {
            const std::size_t to = from == 2 ? 10 : from * 10;
            std::size_t& next = freeFrom[SeriesKey(name, digits)];
            next = std::max(next, from);
            while (next < to && Taken(NumberedName(name, next), own))
                ++next;
            if (next < to)
                return next;
            from = to;
        }
    }

    // Whether curve is held with the same fields under one of its numbered names before free, the
    // first free one.
    bool AlreadyHeld(const OwnCurve& curve, std::size_t free) const
    {
        if (free == 1)
            return false;
        const std::optional<std::string> fields = FieldsKey(curve);
        if (!fields)
            return false;
        const auto same = heldByName.find(curve.name);
        if (same != heldByName.end() && same->second == *fields)
            return true;
        for (std::size_t digits = 1, from = 2; from < free; ++digits, from = from == 2 ? 10 : from * 10) {
            const auto lowest = lowestHeld.find(SeriesKey(curve.name, digits) + '\n' + *fields);
            if (lowest != lowestHeld.end() && lowest->second < free)
                return true;
        }
        return false;
    }

private:
    const std::unordered_set<std::string>& own;
    std::unordered_map<std::string, std::string> heldByName;
    // By series and fields: the smallest number of a held curve.
    std::unordered_map<std::string, std::size_t> lowestHeld;
    // By series: the numbers below are taken.
    std::unordered_map<std::string, std::size_t> freeFrom;
};

// "1 Kurve", "2 Kurven", "keine Kurve" (German counts its nouns).
std::string Curves(std::size_t count)
{
    if (count == 0)
        return "keine Kurve";
    return std::to_string(count) + (count == 1 ? " Kurve" : " Kurven");
}

std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

// The output file's temporaries beside path: under the lock no writer of path is at work, so any
// found were left by a process killed while writing.
void RemoveStaleTemporaries(const std::string& path)
{
    RemoveLeftovers(FolderOf(path), TemporaryPrefix(path), TemporaryNameGroups, LeftoverKind::File);
}

// Writes curves to path, always by replacing it whole, so that neither a crash nor a full disk can
// tear it; a hard link on it is broken, which warning then says. "" when done, else the reason.
std::string WriteCurveFile(const std::string& path, const std::vector<OwnCurve>& curves, std::string& warning)
{
    OutputFile file(path, SyncToDisk::Always, HardLinks::Break);
    file.Write(SerialiseCurveFile(curves));
    const std::string failure = file.Commit();
    if (failure.empty() && !file.Warning().empty())
        warning = "Die Datei " + EscapeControls(path) +
                  " hatte weitere Namen (harte Links); sie zeigen weiter den alten Stand.";
    return failure;
}

// How many curves of the curve file at path (if it is one) are not among curves, by name.
std::size_t CurvesNotIn(const std::string& path, const std::vector<OwnCurve>& curves)
{
    const FileRead read = ReadFileWhole(path, MaxCurveFileBytes);
    if (!read.exists || !read.error.empty() || read.tooLarge)
        return 0;
    std::unordered_set<std::string> names;
    for (const OwnCurve& curve : curves)
        names.insert(curve.name);
    const CurveFileReading old = ParseCurveFile(read.bytes, path);
    return std::size_t(std::count_if(old.curves.begin(), old.curves.end(),
                                     [&](const OwnCurve& curve) { return names.count(curve.name) == 0; }));
}

// path with "-beiseite-YYYY-MM-DD-HHMMSS" before its ".json" ending.
std::string SetAsideName(const std::string& path, int attempt)
{
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&now));
    const std::string ending = ".json";
    const bool hasEnding =
        path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
    const std::string stem = hasEnding ? path.substr(0, path.size() - ending.size()) : path;
    return stem + "-beiseite-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "") + ending;
}

} // namespace

std::string EscapeControls(const std::string& utf8, LineBreaks lineBreaks)
{
    std::string escaped;
    escaped.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    // ICU counts in int32_t; longer texts are cut, which no message needs to show whole.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
    char code[12];
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // Malformed bytes: a terminal that is not in UTF-8 takes 0x9B for a control.
            for (int32_t j = start; j < i; ++j) {
                std::snprintf(code, sizeof code, "\\x%02X", bytes[j]);
                escaped += code;
            }
        } else if ((c < 0x20 && !(c == '\n' && lineBreaks == LineBreaks::Kept)) || c == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", unsigned(c));
            escaped += code;
        } else if ((c >= 0x80 && c <= 0x9F) || IsBidiControl(c)) {
            std::snprintf(code, sizeof code, "\\u%04X", unsigned(c));
            escaped += code;
        } else {
            escaped.append(utf8, std::size_t(start), std::size_t(i - start));
        }
    }
    return escaped;
}

bool FitsCp1252(const std::string& utf8)
{
    return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8;
}

std::string CurveProblem(const OwnCurve& curve)
{
    if (curve.name.empty())
        return "Der Name ist leer.";
    if (curve.name.size() > MaxCurveNameLength)
        return "Der Name ist länger als " + std::to_string(MaxCurveNameLength) + " Zeichen (" +
               std::to_string(curve.name.size()) + ").";
    if (curve.formula.empty())
        return "Die Formel ist leer.";
    for (const std::string* text : {&curve.name, &curve.formula, &curve.lower, &curve.upper, &curve.param}) {
        if (HasControlCharacter(*text))
            return "Der Text " + QuotedName(*text) + " enthält Steuerzeichen.";
    }
    if (!(std::fabs(curve.stepWidth) <= MaxStepWidth))
        return "Die Schrittweite liegt nicht zwischen -0,2 und 0,2.";
    return "";
}

std::string NameClash(const std::string& name, const std::vector<OwnCurve>& own)
{
    // A blank or padded name looks like another in the list and on the command line (" all").
    const std::string blanks = " \xA0";
    if (!name.empty() && name.find_first_not_of(blanks) == std::string::npos)
        return "Der Name besteht nur aus Leerzeichen.";
    if (!name.empty() &&
        (blanks.find(name.front()) != std::string::npos || blanks.find(name.back()) != std::string::npos))
        return "Der Name " + QuotedName(name) + " beginnt oder endet mit einem Leerzeichen.";
    if (name == EveryCurveName)
        return QuotedName(name) + " steht auf der Kommandozeile für alle Kurven der Bibliothek.";
    if (CurveFormula(name))
        return QuotedName(name) + " ist der Name einer Kurve der Bibliothek.";
    if (std::any_of(own.begin(), own.end(), [&](const OwnCurve& curve) { return curve.name == name; }))
        return "Eine eigene Kurve " + QuotedName(name) + " gibt es schon.";
    return "";
}

CurveFileReading ParseCurveFile(const std::string& bytes, const std::string& fileName)
{
    CurveFileReading reading;
    const auto report = [&](const std::string& problem) {
        reading.problems.push_back(EscapeControls(fileName) + ": " + problem);
    };
    // No exception of the JSON library may leave here: every command and the window read the file.
    ParsedDocument parsed;
    try {
        parsed = ParseDocument(bytes);
    } catch (const std::exception& error) {
        report(std::string("nicht lesbar (") + error.what() + ")");
        return reading;
    }
    if (const std::optional<ParseFailure>& failure = parsed.failure) {
        if (failure->tooDeep)
            report("mehr als " + std::to_string(MaxNesting) + " Ebenen verschachtelt");
        else if (bytes.empty())
            report("die Datei ist leer");
        else if (failure->id == NumberOverflowError)
            report(LineAndColumn(bytes, parsed.failurePosition - failure->token.size() + 1) + ": die Zahl " +
                   ShownNumber(failure->token) + " ist zu groß");
        else
            report(LineAndColumn(bytes, parsed.failurePosition) + ": kein gültiges JSON");
        return reading;
    }
    const Json& document = parsed.document;
    if (std::string problem = FrameProblem(document); !problem.empty()) {
        report(problem);
        return reading;
    }
    const Json& records = *Member(document, "curves");
    std::unordered_set<std::string> names;
    std::size_t damaged = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        OwnCurve curve;
        std::string problem = ReadRecord(records[i], curve);
        if (problem.empty() && !names.insert(curve.name).second)
            problem = "der Name kommt schon in einem früheren Datensatz vor";
        if (problem.empty())
            reading.curves.push_back(std::move(curve));
        else if (++damaged <= MaxNamedProblems)
            report(RecordLabel(i, records[i]) + ": " + problem);
    }
    // A message lists a screenful of them.
    if (damaged > MaxNamedProblems)
        report("und " + GroupedDigits(std::int64_t(damaged - MaxNamedProblems), " ") +
               " weitere beschädigte Datensätze");
    return reading;
}

std::string SerialiseCurveFile(const std::vector<OwnCurve>& curves)
{
    Json records = Json::array();
    for (const OwnCurve& curve : curves) {
        Json record = Json::object();
        record[NameKey] = Cp1252ToUtf8(curve.name);
        record[FormulaKey] = Cp1252ToUtf8(curve.formula);
        record[LowerKey] = Cp1252ToUtf8(curve.lower);
        record[UpperKey] = Cp1252ToUtf8(curve.upper);
        record[ParamKey] = Cp1252ToUtf8(curve.param);
        record[StepKey] = curve.stepWidth;
        records.push_back(std::move(record));
    }
    Json document = Json::object();
    document["format"] = FormatName;
    document["version"] = CurveFileVersion;
    document["curves"] = std::move(records);
    return document.dump(2) + "\n";
}

CurveStore::CurveStore() : CurveStore(UserDataFolder() + "/" + CurveFileName) {}

CurveStore::CurveStore(std::string file) : path(std::move(file)) {}

CurveFileReading CurveStore::Read() const
{
    const FileRead read = ReadFileWhole(path, MaxCurveFileBytes);
    if (!read.error.empty())
        return {{}, {EscapeControls(path) + ": kann nicht gelesen werden: " + read.error}};
    if (read.tooLarge)
        return {{}, {EscapeControls(path) + ": größer als " + std::to_string(MaxCurveFileBytes >> 20) + " MiB"}};
    if (!read.exists)
        return {};
    CurveFileReading reading = ParseCurveFile(read.bytes, path);
    // A library name in the file would hide the library's curve.
    const auto clashes = [&](const OwnCurve& curve) {
        if (!CurveFormula(curve.name))
            return false;
        reading.problems.push_back(EscapeControls(path) + ": " + QuotedName(curve.name) +
                                   " ist der Name einer Kurve der Bibliothek");
        return true;
    };
    reading.curves.erase(std::remove_if(reading.curves.begin(), reading.curves.end(), clashes), reading.curves.end());
    return reading;
}

template <typename Change>
StoreResult CurveStore::Modify(Change change)
{
    if (const std::string reason = MakeFolders(FolderOf(path)); !reason.empty())
        return Refusal("Der Ordner der Kurvendatei " + EscapeControls(path) + " kann nicht angelegt werden: " + reason);
    const FileLock lock(path + ".lock", lockWait);
    if (lock.Busy())
        return {StoreResult::Busy, BusyMessage(path)};
    if (!lock.Error().empty())
        return Refusal("Die Kurvendatei " + EscapeControls(path) + " kann nicht gesperrt werden: " + lock.Error());
    RemoveStaleTemporaries(path);
    CurveFileReading reading = Read();
    if (!reading.problems.empty())
        return Refusal(DamagedMessage(reading));
    StoreResult result = change(reading.curves);
    if (!result.Ok())
        return result;
    std::string warning;
    if (const std::string reason = WriteCurveFile(path, reading.curves, warning); !reason.empty())
        return Refusal("Die Kurvendatei " + EscapeControls(path) + " kann nicht geschrieben werden: " + reason +
                       ". Sie bleibt, wie sie war.");
    if (!warning.empty())
        result.message += (result.message.empty() ? "" : " ") + warning;
    return result;
}

StoreResult CurveStore::Add(const OwnCurve& curve, bool replace)
{
    if (std::string problem = CurveProblem(curve); !problem.empty())
        return Refusal(problem);
    return Modify([&](std::vector<OwnCurve>& curves) {
        OwnCurve* existing = FindOwn(curves, curve.name);
        if (existing && replace) {
            *existing = curve;
            return Success("Kurve " + QuotedName(curve.name) + " ersetzt.");
        }
        if (const std::string clash = NameClash(curve.name, curves); !clash.empty())
            return StoreResult{existing ? StoreResult::OwnNameTaken : StoreResult::Refused, clash};
        curves.push_back(curve);
        return Success("Kurve " + QuotedName(curve.name) + " gespeichert.");
    });
}

StoreResult CurveStore::Rename(const std::string& name, const std::string& newName)
{
    return Modify([&](std::vector<OwnCurve>& curves) {
        OwnCurve* curve = FindOwn(curves, name);
        if (!curve)
            return Refusal(NoSuchCurve(name));
        if (newName == name)
            return Success("");
        OwnCurve renamed = *curve;
        renamed.name = newName;
        if (std::string problem = CurveProblem(renamed); !problem.empty())
            return Refusal(problem);
        if (std::string clash = NameClash(newName, curves); !clash.empty())
            return Refusal(clash);
        curve->name = newName;
        return Success("Kurve " + QuotedName(name) + " heißt jetzt " + QuotedName(newName) + ".");
    });
}

StoreResult CurveStore::Remove(const std::string& name)
{
    return Modify([&](std::vector<OwnCurve>& curves) {
        if (!FindOwn(curves, name))
            return Refusal(NoSuchCurve(name));
        curves.erase(std::find_if(curves.begin(), curves.end(), [&](const OwnCurve& c) { return c.name == name; }));
        return Success("Kurve " + QuotedName(name) + " gelöscht.");
    });
}

StoreResult CurveStore::Import(const std::string& file)
{
    const FileRead read = ReadFileWhole(file, MaxCurveFileBytes);
    if (!read.exists && read.error.empty())
        return Refusal("Die Datei " + EscapeControls(file) + " gibt es nicht.");
    if (!read.error.empty())
        return Refusal("Die Datei " + EscapeControls(file) + " kann nicht gelesen werden: " + read.error);
    if (read.tooLarge)
        return Refusal("Die Datei " + EscapeControls(file) + " ist größer als " +
                       std::to_string(MaxCurveFileBytes >> 20) + " MiB.");
    const CurveFileReading incoming = ParseCurveFile(read.bytes, file);
    if (!incoming.problems.empty()) {
        std::string message = "Aus " + EscapeControls(file) + " wird nichts importiert:\n";
        for (const std::string& problem : incoming.problems)
            message += problem + "\n";
        return Refusal(message);
    }
    return Modify([&](std::vector<OwnCurve>& curves) {
        std::unordered_set<std::string> names;
        for (const OwnCurve& curve : curves)
            names.insert(curve.name);
        ImportNumbering numbering(names, curves);
        std::vector<OwnCurve> fresh;
        std::size_t added = 0;
        std::size_t renamed = 0;
        std::size_t skipped = 0;
        for (OwnCurve curve : incoming.curves) {
            // A file imported again adds nothing twice.
            const std::size_t free = numbering.FirstFree(curve.name);
            if (numbering.AlreadyHeld(curve, free)) {
                ++skipped;
                continue;
            }
            const std::string name = NumberedName(curve.name, free);
            renamed += name != curve.name;
            curve.name = name;
            names.insert(name);
            fresh.push_back(std::move(curve));
            ++added;
        }
        curves.insert(curves.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        std::string message = Capitalised(Curves(added)) + " importiert";
        if (renamed > 0)
            message += ", davon " + std::to_string(renamed) + " umbenannt";
        message += ".";
        if (skipped > 0)
            message += skipped == 1
                           ? " 1 Kurve war schon vorhanden und wurde übersprungen."
                           : " " + std::to_string(skipped) + " Kurven waren schon vorhanden und wurden übersprungen.";
        return Success(message);
    });
}

StoreResult CurveStore::Export(const std::string& file) const
{
    const CurveFileReading reading = Read();
    if (!reading.problems.empty()) {
        std::string message = "Die Kurvendatei ist beschädigt; " + EscapeControls(file) + " wird nicht geschrieben:\n";
        for (const std::string& problem : reading.problems)
            message += problem + "\n";
        return Refusal(message + "Reparieren Sie die Datei oder legen Sie sie beiseite.");
    }
    // A file replaced by fewer curves than it had says so.
    const std::size_t lost = CurvesNotIn(file, reading.curves);
    std::string warning;
    if (const std::string reason = WriteCurveFile(file, reading.curves, warning); !reason.empty())
        return Refusal("Die Datei " + EscapeControls(file) + " kann nicht geschrieben werden: " + reason);
    std::string message = Capitalised(Curves(reading.curves.size())) + " nach " + EscapeControls(file) + " exportiert.";
    if (lost > 0)
        message += " " + Curves(lost) +
                   (lost == 1 ? ", die die Datei vorher hatte, ist nicht mehr darin."
                              : ", die die Datei vorher hatte, sind nicht mehr darin.");
    return Success(message + (warning.empty() ? "" : " " + warning));
}

StoreResult CurveStore::SetAside()
{
    const FileLock lock(path + ".lock", lockWait);
    if (lock.Busy())
        return {StoreResult::Busy, BusyMessage(path)};
    if (!lock.Error().empty())
        return Refusal("Die Kurvendatei " + EscapeControls(path) + " kann nicht gesperrt werden: " + lock.Error());
    const CurveFileReading reading = Read();
    if (reading.problems.empty())
        return Refusal("Die Kurvendatei " + EscapeControls(path) + " ist in Ordnung; es gibt nichts beiseitezulegen.");
    std::string target;
    std::string reason = "zu viele Versuche";
    for (int attempt = 1; attempt <= MaxSetAsideTries && !reason.empty(); ++attempt) {
        target = SetAsideName(path, attempt);
        reason = RenameWithoutReplacing(path, target);
    }
    if (!reason.empty())
        return Refusal("Die Kurvendatei " + EscapeControls(path) + " kann nicht umbenannt werden: " + reason);
    std::string message = "Die beschädigte Kurvendatei liegt jetzt unter " + EscapeControls(target) + ".";
    std::string warning;
    if (const std::string failure = WriteCurveFile(path, reading.curves, warning); !failure.empty())
        return Refusal(message + " Die neue Kurvendatei kann nicht geschrieben werden: " + failure);
    const std::size_t kept = reading.curves.size();
    if (kept == 0)
        return Success(message + " Keine Kurve darin war lesbar; die neue Kurvendatei ist leer.");
    if (kept == 1)
        return Success(message + " Die neue Kurvendatei enthält die eine lesbare Kurve.");
    return Success(message + " Die neue Kurvendatei enthält die " + std::to_string(kept) + " lesbaren Kurven.");
}
