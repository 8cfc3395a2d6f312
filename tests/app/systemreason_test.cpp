// The failures the core reports from the system come through one set of words: the system's own
// text unless the program sets its own, for output files, folders, the curve store and animations.
#include "files/systemreason.h"

#include "curves/curvestore.h"
#include "files/fileaccess.h"
#include "files/outputfile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Shows only the error number, so each test can see which number reached the words.
std::string NumberedWords(int error, const std::string&)
{
    return "<" + std::to_string(error) + ">";
}

class SystemReasonTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "systemreason-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why it gets the string's writable buffer.
        folder = mkdtemp(pattern.data());
        // A plain file that later cases use where a folder is expected.
        std::ofstream(folder / "file") << "x";
    }
    void TearDown() override
    {
        // Removing the words restores the system's text for later tests.
        SetSystemReasonWords(nullptr);
        fs::remove_all(folder);
    }

    fs::path folder;
};

} // namespace

TEST_F(SystemReasonTest, WithoutWordsTheSystemsTextStands)
{
    EXPECT_EQ(SystemReason(ENOENT), std::generic_category().message(ENOENT));
    // A code of 0 is reported with the text for EIO.
    EXPECT_EQ(SystemReason(0), std::generic_category().message(EIO)) << "a short write sets no number";
    EXPECT_EQ(SystemReason(std::make_error_code(std::errc::no_space_on_device)),
              std::generic_category().message(ENOSPC));
    // ENOSPC in the system category reads the same as in the generic category.
    EXPECT_EQ(SystemReason(std::error_code(ENOSPC, std::system_category())), std::generic_category().message(ENOSPC));
}

TEST_F(SystemReasonTest, EveryFailureOfTheSystemGoesThroughTheWords)
{
    SetSystemReasonWords(NumberedWords);
    struct Case {
        const char* what;
        std::function<std::string()> failure;
        int error;
    };
    // Each case names the number its failure must pass to the words.
    const std::vector<Case> cases = {
        {"output file in a missing folder",
         [&] { return WriteOutputFile((folder / "missing" / "bild.png").string(), "x"); }, ENOENT},
        {"output file onto a folder", [&] { return WriteOutputFile(folder.string(), "x"); }, EISDIR},
        {"output file under a file", [&] { return WriteOutputFile((folder / "file" / "bild.png").string(), "x"); },
         ENOTDIR},
        {"folders under a file", [&] { return MakeFolders((folder / "file" / "sub").string()); }, ENOTDIR},
        {"rename from a missing file",
         [&] { return RenameWithoutReplacing((folder / "gone").string(), (folder / "new").string()); }, ENOENT},
        {"name too long", [&] { return WriteOutputFile((folder / std::string(300, 'x')).string(), "x"); },
         ENAMETOOLONG},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.failure(), NumberedWords(c.error, "")) << c.what;

    const StoreResult exported =
        CurveStore((folder / "curves.json").string()).Export((folder / "missing" / "k.json").string());
    // The store's message embeds the reason after ": ".
    EXPECT_NE(exported.message.find(": " + NumberedWords(ENOENT, "")), std::string::npos) << exported.message;
}
