// Output files: what each kind of target holds after a write (new name, regular file, hard links,
// symbolic link, FIFO, device, standard output), and that a failed write reports the first
// failure's reason and leaves the target as it was with no temporary behind.
#include "files/fileaccess.h"
#include "files/heldsignals.h"
#include "files/outputfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* OldContent = "old content";
constexpr const char* NewContent = "new content, longer than the old one";
constexpr const char* NoSpace = "No space left on device";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void PutFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

struct stat StatOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsRoot()
{
    return geteuid() == 0;
}

// Runs body in a child process (for process-wide settings: limits, mounts, descriptors) and
// returns what it wrote to its pipe.
template <typename Body>
std::string InChild(Body body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string report = body();
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char chunk[256];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return report;
}

class OutputFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/outputfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        for (const std::string& name : Entries(folder_))
            unlink(Path(name).c_str());
        rmdir(folder_.c_str());
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};

TEST_F(OutputFileTest, ANewNameGetsTheBytesAndTheUsualMode)
{
    const mode_t mask = umask(022);
    umask(mask);
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"text", NewContent},
        {"empty", ""},
        {"bytes of every value", std::string("\0\x01\xff\n\r", 5)},
        {"a megabyte", std::string(1 << 20, 'x')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Path(row.name);
        ASSERT_EQ(WriteOutputFile(path, row.bytes), "");
        EXPECT_EQ(ReadFile(path), row.bytes);
        EXPECT_EQ(StatOf(path).st_mode & 07777, 0666 & ~mask);
        unlink(path.c_str());
        EXPECT_TRUE(Entries(folder_).empty());
    }
}

TEST_F(OutputFileTest, AnExistingFileKeepsItsModeOwnerAndGroup)
{
    const std::string path = Path("bild.png");
    PutFile(path, OldContent);
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    const uid_t owner = IsRoot() ? 1234 : geteuid();
    const gid_t group = IsRoot() ? 5678 : getegid();
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(WriteOutputFile(path, NewContent), "");
    EXPECT_EQ(ReadFile(path), NewContent);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"bild.png"});
}

TEST_F(OutputFileTest, HardLinksAndSymbolicLinksStay)
{
    const std::string path = Path("bild.png");
    const std::string second = Path("zweiter Name.png");
    const std::string symbolic = Path("verweis.png");
    PutFile(path, std::string(1000, 'o'));
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    ASSERT_EQ(symlink("bild.png", symbolic.c_str()), 0);
    const ino_t inode = StatOf(path).st_ino;
    const struct {
        const char* name;
        std::string target;
        std::string bytes;
    } rows[] = {
        {"through one name, longer", path, NewContent + std::string(5000, 'n')},
        {"through the other name, shorter", second, NewContent},
        {"through the symbolic link", symbolic, OldContent},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(WriteOutputFile(row.target, row.bytes), "");
        EXPECT_EQ(ReadFile(path), row.bytes);
        EXPECT_EQ(ReadFile(second), row.bytes);
        EXPECT_EQ(StatOf(path).st_ino, inode);
        EXPECT_EQ(StatOf(path).st_nlink, 2u);
        EXPECT_TRUE(S_ISLNK(StatOf(symbolic).st_mode));
        EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"bild.png", "verweis.png", "zweiter Name.png"}));
    }
}

// Written by a user who may change the file but cannot give a new one the owner: in place.
TEST_F(OutputFileTest, AFileOfAnotherOwnerKeepsItsOwnerAndIdentity)
{
    if (!IsRoot())
        GTEST_SKIP() << "writing as another user needs root";
    constexpr uid_t Nobody = 65534;
    const std::string path = Path("bild.png");
    PutFile(path, OldContent);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
    const ino_t inode = StatOf(path).st_ino;
    const std::string failure = InChild([&] {
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
            return std::string("cannot become nobody");
        return WriteOutputFile(path, NewContent);
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadFile(path), NewContent);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"bild.png"});
}

TEST_F(OutputFileTest, AFifoIsStreamedToItsReaderAndStaysAFifo)
{
    const std::string path = Path("fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string bytes(300000, 'f'); // more than a pipe holds at once
    std::string received;
    std::thread reader([&] { received = ReadFile(path); });
    EXPECT_EQ(WriteOutputFile(path, bytes), "");
    // A reader still waiting for a writer (one that never came) gets an empty stream.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    reader.join();
    EXPECT_EQ(received, bytes);
    EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode));
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"fifo"});
}

TEST_F(OutputFileTest, ADeviceIsWrittenDirectlyAndStaysADevice)
{
    if (!IsRoot())
        GTEST_SKIP() << "making device nodes needs root";
    const struct {
        const char* name;
        unsigned minor;
        const char* failure;
    } rows[] = {
        {"a copy of /dev/null takes everything", 3, ""},
        {"a copy of /dev/full is full", 7, NoSpace},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Path("device");
        ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0600, makedev(1, row.minor)), 0) << std::strerror(errno);
        EXPECT_EQ(WriteOutputFile(path, NewContent), row.failure);
        const struct stat after = StatOf(path);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, makedev(1, row.minor));
        EXPECT_EQ(Entries(folder_), std::vector<std::string>{"device"});
        unlink(path.c_str());
    }
}

TEST_F(OutputFileTest, TargetsThatCannotBeWrittenSayWhy)
{
    mkdir(Path("ordner").c_str(), 0700);
    PutFile(Path("datei"), OldContent);
    const struct {
        const char* name;
        std::string path;
        const char* failure;
    } rows[] = {
        {"a folder", Path("ordner"), "Is a directory"},
        {"in a missing folder", Path("fehlt/bild.png"), "No such file or directory"},
        {"below a file", Path("datei/bild.png"), "Not a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WriteOutputFile(row.path, NewContent), row.failure);
    }
    EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"datei", "ordner"}));
    rmdir(Path("ordner").c_str());
}

TEST_F(OutputFileTest, StandardOutputIsWrittenOrItsFailureReported)
{
    const std::string pipeResult = InChild([] {
        int ends[2];
        if (pipe(ends) != 0)
            return std::string("pipe failed");
        dup2(ends[1], STDOUT_FILENO);
        close(ends[1]);
        const std::string failure = WriteOutputFile("-", NewContent);
        close(STDOUT_FILENO);
        char got[100] = {};
        const ssize_t size = read(ends[0], got, sizeof got);
        return failure + "|" + std::string(got, size > 0 ? static_cast<std::size_t>(size) : 0);
    });
    EXPECT_EQ(pipeResult, std::string("|") + NewContent);

    const std::string closedResult = InChild([] {
        close(STDOUT_FILENO);
        return WriteOutputFile("-", NewContent);
    });
    EXPECT_EQ(closedResult, "Bad file descriptor");

    const std::string fullResult = InChild([] {
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, STDOUT_FILENO);
        return WriteOutputFile("-", NewContent);
    });
    EXPECT_EQ(fullResult, NoSpace);
}

// A write that fails part-way, injected by a file size limit: the old file stays, no temporary
// is left, and the reason is the write's own.
TEST_F(OutputFileTest, AFailedWriteKeepsTheOldFileAndReportsTheFirstFailure)
{
    const std::string path = Path("bild.png");
    const std::string second = Path("zweiter Name.png");
    PutFile(path, OldContent);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "with a second name" : "one name");
        if (linked) {
            ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
        }
        const std::string failure = InChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            OutputFile file(path);
            file.Write(std::string(3000, 'a'));
            file.Write(std::string(3000, 'b'));
            file.Write("more after the failure");
            return file.Commit();
        });
        EXPECT_EQ(failure, "File too large");
        EXPECT_EQ(ReadFile(path), OldContent);
        EXPECT_EQ(Entries(folder_).size(), linked ? 2u : 1u);
    }
}

// A full disk: a small tmpfs in a mount namespace of its own, where the system allows one.
TEST_F(OutputFileTest, AFullDiskKeepsTheOldFileAndSaysSo)
{
    const std::string result = InChild([this] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0)
            return std::string("skip: ") + std::strerror(errno);
        const std::string path = Path("bild.png");
        const std::string second = Path("zweiter Name.png");
        PutFile(path, OldContent);
        std::string report = WriteOutputFile(path, std::string(1 << 20, 'x')) + "|" + ReadFile(path);
        link(path.c_str(), second.c_str());
        report += "|" + WriteOutputFile(path, std::string(40000, 'y')) + "|" + ReadFile(path);
        return report + "|" + std::to_string(Entries(folder_).size());
    });
    if (result.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here (" << result
                     << "); the failed write is covered by the injected one above";
    }
    EXPECT_EQ(result, std::string(NoSpace) + "|" + OldContent + "|" + NoSpace + "|" + OldContent + "|2");
}

// Symbolic links in a sticky folder anyone may write to (as /tmp), made by a second user: the
// test gives the links to a user id of its own, which needs root.
TEST_F(OutputFileTest, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (!IsRoot())
        GTEST_SKIP() << "giving a link to a second user needs root";
    constexpr uid_t SecondUser = 54321;
    const std::string shared = Path("shared");
    const std::string secret = Path("secret");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t linkOwner;
        const char* failure;
    } rows[] = {
        {"another user's link in a shared folder", 01777, SecondUser,
         "it is a symbolic link of another user in a shared folder, which is not followed"},
        {"the folder owner's link in a shared folder", 01777, 0, ""},
        {"another user's link in a folder that is not sticky", 0777, SecondUser, ""},
        {"another user's link in a sticky folder only its owner writes", 01755, SecondUser, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PutFile(secret, OldContent);
        const std::string link = shared + "/pic.png";
        ASSERT_EQ(chmod(shared.c_str(), row.folderMode), 0);
        ASSERT_EQ(symlink(secret.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        EXPECT_EQ(WriteOutputFile(link, NewContent), row.failure);
        EXPECT_EQ(ReadFile(secret), *row.failure ? OldContent : NewContent);
        EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
        EXPECT_EQ(Entries(shared), std::vector<std::string>{"pic.png"});
        unlink(link.c_str());
    }
    rmdir(shared.c_str());
}

// A link of a second user as a folder inside the path, in a sticky folder anyone may write to:
// refused by every writer, whatever fs.protected_symlinks says, and nothing lands behind it.
TEST_F(OutputFileTest, AnotherUsersLinkAsAFolderInThePathIsNotFollowed)
{
    if (!IsRoot())
        GTEST_SKIP() << "giving a link to a second user needs root";
    constexpr uid_t SecondUser = 54321;
    const std::string shared = Path("shared");
    const std::string victim = Path("victim");
    const std::string own = Path("own");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(victim.c_str(), 0700), 0);
    ASSERT_EQ(symlink("shared", own.c_str()), 0); // this user's link on the way to the shared folder
    const std::string refusal =
        shared + "/d is a symbolic link of another user in a shared folder, which is not followed";
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t linkOwner;
        std::function<std::string()> write;
        const char* written; // what appears in the victim folder when the link is followed
        std::string failure;
    } rows[] = {
        {"a picture", 01777, SecondUser, [&] { return WriteOutputFile(shared + "/d/pic.png", NewContent); }, "pic.png",
         refusal},
        {"a picture, the shared folder reached through this user's link", 01777, SecondUser,
         [&] { return WriteOutputFile(own + "/d/pic.png", NewContent); }, "pic.png", refusal},
        {"a picture two folders below the link", 01777, SecondUser,
         [&] { return WriteOutputFile(shared + "/d/./../d/pic.png", NewContent); }, "pic.png", refusal},
        {"folders made with their parents", 01777, SecondUser, [&] { return MakeFolders(shared + "/d/store"); },
         "store", refusal},
        {"one folder made", 01777, SecondUser,
         [&] { return MakeFolder(shared + "/d/bilder/", ExistingFolder::Accept); }, "bilder", refusal},
        {"a lock file", 01777, SecondUser, [&] { return FileLock(shared + "/d/curves.json.lock").Error(); },
         "curves.json.lock", refusal},
        {"a rename", 01777, SecondUser,
         [&] {
             PutFile(Path("moved"), OldContent);
             const std::string failure = RenamePath(Path("moved"), shared + "/d/moved");
             unlink(Path("moved").c_str());
             return failure;
         },
         "moved", refusal},
        {"the folder owner's link in a shared folder", 01777, 0,
         [&] { return WriteOutputFile(shared + "/d/pic.png", NewContent); }, "pic.png", ""},
        {"another user's link in a folder that is not sticky", 0777, SecondUser,
         [&] { return WriteOutputFile(shared + "/d/pic.png", NewContent); }, "pic.png", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string link = shared + "/d";
        ASSERT_EQ(chmod(shared.c_str(), row.folderMode), 0);
        ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), row.linkOwner, row.linkOwner), 0);
        EXPECT_EQ(row.write(), row.failure);
        EXPECT_EQ(Entries(victim),
                  row.failure.empty() ? std::vector<std::string>{row.written} : std::vector<std::string>{});
        EXPECT_EQ(Entries(shared), std::vector<std::string>{"d"});
        unlink(link.c_str());
        const std::string written = victim + "/" + row.written;
        if (unlink(written.c_str()) != 0)
            rmdir(written.c_str());
    }
    unlink(own.c_str());
    rmdir(victim.c_str());
    rmdir(shared.c_str());
}

// Links of this user's own, as folders and as the last name, relative and absolute, chained and
// followed by "..": followed as the kernel follows them; the links stay links.
TEST_F(OutputFileTest, LinksWithinTheUsersOwnFoldersAreFollowed)
{
    ASSERT_EQ(mkdir(Path("real").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("real/deep").c_str(), 0700), 0);
    ASSERT_EQ(symlink("real/deep", Path("tief").c_str()), 0);
    ASSERT_EQ(symlink(Path("real").c_str(), Path("absolut").c_str()), 0);
    ASSERT_EQ(symlink("tief", Path("kette").c_str()), 0);
    ASSERT_EQ(symlink("../kette/", Path("real/zurück").c_str()), 0);
    ASSERT_EQ(symlink("deep/bild.png", Path("real/datei").c_str()), 0);
    ASSERT_EQ(symlink("schleife", Path("schleife").c_str()), 0);
    const struct {
        const char* name;
        std::string path;
        std::string file; // the file that gets the content, "" when refused
        const char* failure;
    } rows[] = {
        {"a relative link as a folder", Path("tief/bild.png"), Path("real/deep/bild.png"), ""},
        {"an absolute link as a folder", Path("absolut/deep/bild.png"), Path("real/deep/bild.png"), ""},
        {"a chain of links", Path("real/zurück/bild.png"), Path("real/deep/bild.png"), ""},
        {"\"..\" after a link leaves the folder it leads to", Path("tief/../oben.png"), Path("real/oben.png"), ""},
        {"a link as the last name, to a file in a folder of its own", Path("real/datei"), Path("real/deep/bild.png"),
         ""},
        {"a link to itself", Path("schleife/bild.png"), "", "Too many levels of symbolic links"},
        {"a link that leads nowhere", Path("kette/fehlt/bild.png"), "", "No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PutFile(Path("real/deep/bild.png"), OldContent);
        EXPECT_EQ(WriteOutputFile(row.path, NewContent), row.failure);
        if (!row.file.empty())
            EXPECT_EQ(ReadFile(row.file), NewContent);
        else
            EXPECT_EQ(ReadFile(Path("real/deep/bild.png")), OldContent);
        for (const char* link : {"tief", "absolut", "kette", "real/zurück", "real/datei"})
            EXPECT_TRUE(S_ISLNK(StatOf(Path(link)).st_mode)) << link;
        unlink(Path("real/oben.png").c_str());
    }
    EXPECT_EQ(Entries(Path("real/deep")), std::vector<std::string>{"bild.png"});
    for (const char* name : {"real/deep/bild.png", "real/zurück", "real/datei", "tief", "absolut", "kette"})
        unlink(Path(name).c_str());
    rmdir(Path("real/deep").c_str());
    rmdir(Path("real").c_str());
}

// A FIFO or device a second user put in a shared folder is refused at once (no reader needed);
// the user's own, or one in a folder that is not shared, is written as ever.
TEST_F(OutputFileTest, AnotherUsersFifoOrDeviceInASharedFolderIsRefused)
{
    if (!IsRoot())
        GTEST_SKIP() << "giving a FIFO or device to a second user needs root";
    constexpr uid_t SecondUser = 54321;
    const std::string shared = Path("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    const std::string refusal = "it is a FIFO or device of another user in a shared folder, which is not written to";
    const struct {
        const char* name;
        mode_t folderMode;
        mode_t kind;
        uid_t owner;
        const char* failure;
    } rows[] = {
        {"another user's FIFO in a shared folder", 01777, S_IFIFO, SecondUser, refusal.c_str()},
        {"another user's device in a shared folder", 01777, S_IFCHR, SecondUser, refusal.c_str()},
        {"this user's FIFO in a shared folder", 01777, S_IFIFO, 0, ""},
        {"another user's FIFO in a folder that is not sticky", 0777, S_IFIFO, SecondUser, ""},
        {"another user's device in a folder only its owner writes", 01755, S_IFCHR, SecondUser, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string node = shared + "/pic.png";
        ASSERT_EQ(chmod(shared.c_str(), row.folderMode), 0);
        ASSERT_EQ(mknod(node.c_str(), row.kind | 0666, row.kind == S_IFCHR ? makedev(1, 3) : 0), 0);
        ASSERT_EQ(lchown(node.c_str(), row.owner, row.owner), 0);
        // A reader only where the write is expected: a refused FIFO must not wait for one.
        std::string received;
        std::thread reader;
        if (row.kind == S_IFIFO && !*row.failure)
            reader = std::thread([&] { received = ReadFile(node); });
        const std::string failure = InChild([&] {
            alarm(30); // a writer waiting for a reader that never comes fails instead of hanging
            return WriteOutputFile(node, NewContent);
        });
        if (reader.joinable()) {
            const int writer = open(node.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
            reader.join();
            EXPECT_EQ(received, NewContent);
        }
        EXPECT_EQ(failure, row.failure);
        EXPECT_EQ((StatOf(node).st_mode & S_IFMT), row.kind);
        EXPECT_EQ(Entries(shared), std::vector<std::string>{"pic.png"});
        unlink(node.c_str());
    }
    rmdir(shared.c_str());
}

// A second user swaps a file at the name for a link to a root-only file and one to a root-only
// FIFO, again and again, while root writes the name: neither is ever written. (Before the path was
// walked a name at a time, a look and the open that followed it could see different files.)
TEST_F(OutputFileTest, AFileSwappedForALinkWhileOpenedNeverRedirectsTheWrite)
{
    if (!IsRoot())
        GTEST_SKIP() << "a second user swapping links needs root";
    constexpr uid_t SecondUser = 54321;
    constexpr int Tries = 300;
    const std::string shared = Path("shared");
    const std::string secret = Path("secret");
    ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(secret.c_str(), 0700), 0);
    PutFile(secret + "/file", OldContent);
    ASSERT_EQ(mkfifo((secret + "/fifo").c_str(), 0600), 0);
    // Reading the FIFO without waiting: a write opening it would succeed and leave its bytes.
    const int fifoReader = open((secret + "/fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    const std::string target = shared + "/pic.png";
    const pid_t swapper = fork();
    if (swapper == 0) {
        if (setgid(SecondUser) != 0 || setuid(SecondUser) != 0)
            _exit(1);
        const std::string file = shared + "/.file";
        const std::string toFile = shared + "/.link-file";
        const std::string toFifo = shared + "/.link-fifo";
        for (unsigned round = 0;; ++round) {
            close(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            rename(file.c_str(), target.c_str());
            const std::string& link = round % 2 ? toFile : toFifo;
            symlink((secret + (round % 2 ? "/file" : "/fifo")).c_str(), link.c_str());
            rename(link.c_str(), target.c_str());
        }
    }
    const std::set<std::string> expected = {
        "", "it is a symbolic link of another user in a shared folder, which is not followed",
        "the file was replaced by another while it was opened", "No such file or directory"};
    std::map<std::string, int> outcomes;
    for (int i = 0; i < Tries; ++i) {
        const HardLinks links = i % 2 ? HardLinks::Keep : HardLinks::Break;
        ++outcomes[WriteOutputFile(target, std::string(20000, 'n'), SyncToDisk::WhenReplacing, links)];
    }
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    char got[16];
    const ssize_t fifoBytes = read(fifoReader, got, sizeof got);
    close(fifoReader);
    EXPECT_EQ(ReadFile(secret + "/file"), OldContent);
    EXPECT_LE(fifoBytes, 0) << "the FIFO got a write";
    for (const auto& [outcome, count] : outcomes)
        EXPECT_EQ(expected.count(outcome), 1u) << outcome << " (" << count << " times)";
    for (const std::string& name : Entries(shared))
        unlink((shared + "/" + name).c_str());
    unlink((secret + "/file").c_str());
    unlink((secret + "/fifo").c_str());
    rmdir(shared.c_str());
    rmdir(secret.c_str());
}

// The target is swapped for a link to another file between the start and the end of a long write:
// the file found at the start is the one written.
TEST_F(OutputFileTest, ATargetSwappedWhileWrittenIsNotFollowedToAnotherFile)
{
    const std::string path = Path("bild.png");
    const std::string second = Path("zweiter Name.png");
    const std::string other = Path("andere");
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "with a second name, written in place" : "one name, replaced");
        PutFile(path, OldContent);
        PutFile(other, OldContent);
        if (linked) {
            ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
        }
        OutputFile file(path);
        file.Write(NewContent);
        ASSERT_EQ(rename(path.c_str(), Path("weg").c_str()), 0);
        ASSERT_EQ(symlink("andere", path.c_str()), 0);
        EXPECT_EQ(file.Commit(), "");
        EXPECT_EQ(ReadFile(other), OldContent);
        if (linked) {
            EXPECT_EQ(ReadFile(second), NewContent);
            EXPECT_TRUE(S_ISLNK(StatOf(path).st_mode)) << "written through the file found, not the name";
        } else {
            EXPECT_EQ(ReadFile(path), NewContent);
            EXPECT_TRUE(S_ISREG(StatOf(path).st_mode)) << "the new file takes the name, the link goes";
        }
        for (const std::string& name : Entries(folder_))
            unlink(Path(name).c_str());
    }
}

TEST_F(OutputFileTest, ADanglingLinkStaysAndIsNotReplaced)
{
    const std::string link = Path("verweis.png");
    ASSERT_EQ(symlink("fehlt.png", link.c_str()), 0);
    EXPECT_EQ(WriteOutputFile(link, NewContent), "it is a symbolic link to a missing file");
    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"verweis.png"});
}

// The curve file's way: replaced whole even with a second name, which keeps the old content.
TEST_F(OutputFileTest, BreakingHardLinksReplacesTheFileAndSaysSo)
{
    const std::string path = Path("curves.json");
    const std::string second = Path("backup.json");
    PutFile(path, OldContent);
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    OutputFile file(path, SyncToDisk::Always, HardLinks::Break);
    file.Write(NewContent);
    EXPECT_EQ(file.Commit(), "");
    EXPECT_EQ(ReadFile(path), NewContent);
    EXPECT_EQ(ReadFile(second), OldContent);
    EXPECT_EQ(StatOf(path).st_nlink, 1u);
    EXPECT_NE(file.Warning(), "");
    OutputFile again(path, SyncToDisk::Always, HardLinks::Break);
    again.Write(OldContent);
    EXPECT_EQ(again.Commit(), "");
    EXPECT_EQ(again.Warning(), "") << "a file of one name";
}

// A writer killed before Commit: its temporary has no name yet, so nothing is left, new or old.
TEST_F(OutputFileTest, AKilledWriterLeavesNothingBehind)
{
    PutFile(Path("alt.png"), OldContent);
    for (const char* name : {"neu.png", "alt.png"}) {
        SCOPED_TRACE(name);
        InChild([&] {
            OutputFile file(Path(name));
            file.Write(std::string(1 << 20, 'k'));
            kill(getpid(), SIGKILL);
            return std::string();
        });
        EXPECT_EQ(Entries(folder_), std::vector<std::string>{"alt.png"});
        EXPECT_EQ(ReadFile(Path("alt.png")), OldContent);
    }
}

// What a writer killed while writing left: removed by the next write of the same target when its
// process is gone; a live writer's temporary and other targets' stay.
TEST_F(OutputFileTest, StaleTemporariesOfTheTargetAreRemoved)
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = ".bild.png.tmp" + std::to_string(gone) + "-0-1f";
    const std::string live = ".bild.png.tmp" + std::to_string(getpid()) + "-99-1f";
    for (const std::string& name : {stale, live, std::string(".andere.png.tmp") + std::to_string(gone) + "-0-1f"})
        PutFile(Path(name), OldContent);
    PutFile(Path("bild.png"), OldContent);
    ASSERT_EQ(WriteOutputFile(Path("bild.png"), NewContent), "");
    EXPECT_EQ(Entries(folder_),
              (std::vector<std::string>{".andere.png.tmp" + std::to_string(gone) + "-0-1f", live, "bild.png"}));
}

// Names that only start like a temporary are the user's own and stay, whatever number follows.
TEST_F(OutputFileTest, FilesThatMerelyLookLikeTemporariesStay)
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string id = std::to_string(gone);
    const std::vector<std::string> own = {".bild.png.tmp" + id + "-keep", ".bild.png.tmp" + id,
                                          ".bild.png.tmp" + id + "-0-1f.bak", ".bild.png.tmp" + id + "-0"};
    for (const std::string& name : own)
        PutFile(Path(name), OldContent);
    PutFile(Path("bild.png"), OldContent);
    ASSERT_EQ(WriteOutputFile(Path("bild.png"), NewContent), "");
    for (const std::string& name : own)
        EXPECT_EQ(ReadFile(Path(name)), OldContent) << name;
}

TEST(LeftoverWriter, TheWholeNameMustHaveTheShapeOfALeftover)
{
    const struct {
        const char* name;
        int groups;
        long writer;
    } rows[] = {
        {".a.png.tmp123-0-1f", 2, 123}, {".a.png.tmp123-0-1f", 1, 0},       {".a.png.tmp123-0", 2, 0},
        {".a.png.tmp123-0-1f-", 2, 0},  {".a.png.tmp123-keep", 1, 0},       {".a.png.tmp-0-1f", 2, 0},
        {".b.png.tmp123-0-1f", 2, 0},   {".a.png.tmp1234567890-0-1", 2, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LeftoverWriter(row.name, ".a.png.tmp", row.groups), row.writer) << row.name;
}

// A full disk on a file system that cannot reserve space (ext2): a file with a second name is left
// as it was. A small ext2 image on a loop device in a mount namespace of its own, where allowed.
TEST_F(OutputFileTest, AFullDiskWithoutReservationKeepsAHardLinkedFile)
{
    const std::string result = InChild([this] {
        const std::string image = Path("ext2.img");
        const std::string mountPoint = Path("mnt");
        const std::string make = "truncate -s 2M '" + image + "' && mkfs.ext2 -q -F '" + image + "' >/dev/null 2>&1";
        if (mkdir(mountPoint.c_str(), 0700) != 0 || std::system(make.c_str()) != 0 || unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            std::system(("mount -o loop -t ext2 '" + image + "' '" + mountPoint + "' 2>/dev/null").c_str()) != 0)
            return std::string("skip: cannot mount a loop device");
        const std::string path = mountPoint + "/bild.png";
        const std::string old(100000, 'o');
        PutFile(path, old);
        link(path.c_str(), (mountPoint + "/zweiter Name.png").c_str());
        // Room for the new picture's temporary, not for lengthening the file as well.
        constexpr std::size_t NewSize = 300000;
        struct statvfs space {};
        statvfs(mountPoint.c_str(), &space);
        const std::size_t free = space.f_bavail * space.f_bsize;
        PutFile(mountPoint + "/filler", std::string(free > NewSize + 60000 ? free - NewSize - 60000 : 0, 'f'));
        std::string report = WriteOutputFile(path, std::string(NewSize, 'n')) + "|";
        report +=
            std::string(ReadFile(path) == old ? "old" : "changed") + "|" + std::to_string(Entries(mountPoint).size());
        umount(mountPoint.c_str());
        return report;
    });
    unlink(Path("ext2.img").c_str());
    rmdir(Path("mnt").c_str());
    if (result.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << result << "; the reservation is covered by AFullDiskKeepsTheOldFileAndSaysSo on tmpfs";
    EXPECT_EQ(result, std::string(NoSpace) + "|old|4") << "bild.png, its second name, filler and lost+found";
}

// How a child process ended and what it wrote to its pipe.
struct ChildEnd {
    int termSignal; // 0 when it exited
    int exitCode;
    std::string report;
};

template <typename Body>
ChildEnd RunChild(Body body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {0, -1, "pipe failed"};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        body(pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char chunk[256];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFSIGNALED(status) ? WTERMSIG(status) : 0, WIFEXITED(status) ? WEXITSTATUS(status) : -1, report};
}

void Say(int pipe, const char* text)
{
    [[maybe_unused]] const ssize_t written = write(pipe, text, std::strlen(text));
}

volatile std::sig_atomic_t ownHandlerRan = 0;

void OwnHandler(int)
{
    ownHandlerRan = 1;
}

// A signal that ends the process, sent while held: the holder's work goes on to its end, then the
// process ends by that signal; also when another thread of the process receives it. A handler of
// the program's own runs when the hold ends, and the process goes on.
TEST(HeldSignals, ASignalToEndTheProcessWaitsForTheHoldToEnd)
{
    const struct {
        const char* name;
        int signal;
        bool otherThread;
        bool ownHandler;
        ChildEnd end;
    } rows[] = {
        {"SIGTERM", SIGTERM, false, false, {SIGTERM, -1, "held|done|"}},
        {"SIGINT", SIGINT, false, false, {SIGINT, -1, "held|done|"}},
        {"SIGHUP", SIGHUP, false, false, {SIGHUP, -1, "held|done|"}},
        {"SIGTERM with a second thread to take it", SIGTERM, true, false, {SIGTERM, -1, "held|done|"}},
        {"SIGINT with a handler of the program's own", SIGINT, false, true, {0, 0, "held|done|handled|"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ChildEnd end = RunChild([&](int pipe) {
            if (row.ownHandler)
                signal(row.signal, OwnHandler);
            std::atomic<bool> stop{false};
            std::thread other;
            if (row.otherThread)
                other = std::thread([&] {
                    while (!stop)
                        usleep(1000);
                });
            {
                const HeldSignals held;
                kill(getpid(), row.signal);
                usleep(20000); // time for another thread to take it, were it not held
                Say(pipe, ownHandlerRan ? "handled early|" : "held|");
                Say(pipe, "done|");
            }
            if (ownHandlerRan)
                Say(pipe, "handled|");
            stop = true;
            if (other.joinable())
                other.join();
        });
        EXPECT_EQ(end.termSignal, row.end.termSignal);
        EXPECT_EQ(end.exitCode, row.end.exitCode);
        EXPECT_EQ(end.report, row.end.report);
    }
}

// SIGTERM while a hard-linked file is overwritten in place (seen as its first bytes turning new):
// the process ends only once the whole new content is there, never with the file torn.
TEST_F(OutputFileTest, ATermSignalDuringAnInPlaceOverwriteLeavesTheWholeNewFile)
{
    constexpr std::size_t Size = 16 << 20;
    const std::string path = Path("bild.png");
    const std::string second = Path("zweiter Name.png");
    const std::string old(Size, 'o');
    const std::string fresh(Size, 'n');
    PutFile(path, old);
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    const int watch = open(path.c_str(), O_RDONLY);
    ASSERT_GE(watch, 0);
    const pid_t writer = fork();
    if (writer == 0) {
        WriteOutputFile(path, fresh);
        _exit(0);
    }
    // Until the first byte turns new (or the writer is gone without getting there).
    char first = 'o';
    int status = 0;
    pid_t ended = 0;
    while (first == 'o' && (ended = waitpid(writer, &status, WNOHANG)) == 0)
        ASSERT_EQ(pread(watch, &first, 1, 0), 1);
    close(watch);
    if (ended == 0) {
        kill(writer, SIGTERM);
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "ended as asked";
    }
    const std::string after = ReadFile(second);
    EXPECT_EQ(after.size(), Size);
    EXPECT_TRUE(after == fresh) << "torn: " << std::count(after.begin(), after.end(), 'n') << " of " << Size
                                << " bytes new";
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
}

} // namespace
