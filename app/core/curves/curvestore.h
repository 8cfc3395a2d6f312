// The user's own curves: one UTF-8 JSON file, shared by the window and rosettarium-cli. Every
// change locks a file beside it, reads the file anew and replaces it atomically, so that running
// copies of the program lose nothing of each other's; a damaged file is never written over.
// In memory every text is Windows-1252, as the interpreter and the window's fields take it.
#pragma once

#include "curves/curvefields.h"
#include "files/fileaccess.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A curve of the user's own: its name and the fields it is drawn from.
struct OwnCurve : CurveFields {
    std::string name;
};

constexpr std::size_t MaxCurveNameLength = 200;
constexpr int CurveFileVersion = 1;
constexpr const char* CurveFileName = "curves.json";

// The readable records of a curve file and what is wrong with the rest (German, UTF-8, one
// problem a line naming the file and the line or record). Changes need a file without problems.
struct CurveFileReading {
    std::vector<OwnCurve> curves;
    std::vector<std::string> problems;
};

CurveFileReading ParseCurveFile(const std::string& bytes, const std::string& fileName);
std::string SerialiseCurveFile(const std::vector<OwnCurve>& curves);

// The command line's word for every library curve (render --curve all), so no own curve's name.
constexpr const char* EveryCurveName = "all";

// Whether a UTF-8 text survives the conversion to Windows-1252 unchanged.
bool FitsCp1252(const std::string& utf8);

// Text from outside (names, formulas, paths) for a message or a terminal: its C0 and C1 control
// characters, DEL, the bidirectional formatting characters and malformed bytes written as \xNN or
// \uNNNN, so that none reaches a terminal raw. Escaping twice changes nothing more. Line breaks are
// kept when asked, for messages of several lines whose parts were escaped before.
enum class LineBreaks { Escaped, Kept };
std::string EscapeControls(const std::string& utf8, LineBreaks lineBreaks = LineBreaks::Escaped);

// What is wrong with a curve on its own (empty name, name too long, C0 or C1 control characters,
// no formula, step width out of range), or "".
std::string CurveProblem(const OwnCurve& curve);

// Why name cannot be a new curve's beside own (blank, beginning or ending with a blank, a library
// name, "all" or an own one), or "".
std::string NameClash(const std::string& name, const std::vector<OwnCurve>& own);

// A change's outcome: done, or refused with a message for the user (German, UTF-8).
struct StoreResult {
    // Busy: another program held the file's lock until the store's lock wait gave up.
    enum Status { Done, OwnNameTaken, Refused, Busy };
    Status status = Done;
    std::string message;
    bool Ok() const { return status == Done; }
};

class CurveStore {
public:
    // The store in the user's data folder.
    CurveStore();
    explicit CurveStore(std::string path);

    const std::string& Path() const { return path; }
    // How changes wait while another program writes the file: asked now and then with the time
    // waited, false gives up (Busy). Without one they wait as long as it takes.
    void SetLockWait(LockWait wait) { lockWait = std::move(wait); }

    // The file as it is now; a missing file holds no curves and no problems.
    CurveFileReading Read() const;

    // Adds curve; an own curve of that name is replaced when replace is set, else OwnNameTaken.
    StoreResult Add(const OwnCurve& curve, bool replace = false);
    StoreResult Rename(const std::string& name, const std::string& newName);
    StoreResult Remove(const std::string& name);
    // Adds every curve of a curve file; names already taken get " (2)", " (3)", ... A curve already
    // held with the same fields, under its name or one of those numbered names, is skipped. The
    // message counts the curves added, renamed and skipped. A file with any problem adds nothing.
    StoreResult Import(const std::string& file);
    // Writes the own curves to file in the same format; refused while the curve file is damaged.
    // The message counts the curves file had that are not in it any more.
    StoreResult Export(const std::string& file) const;
    // Renames a damaged file with the date and time, never deleting it, and starts a new one
    // with its readable curves. The message names the new place of the old file.
    StoreResult SetAside();

private:
    template <typename Change>
    StoreResult Modify(Change change);

    std::string path;
    LockWait lockWait;
};
