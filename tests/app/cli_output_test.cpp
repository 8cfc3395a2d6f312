// rosettarium-cli output: every command fails with exit status 1 and the reason when its output
// is lost (a full device, a closed descriptor, a full disk), "--out -" writes the picture or the
// animation to standard output, and devices and FIFOs named by --out are written, never replaced.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// Reason text expected on standard error when writing to a full device.
constexpr const char* NoSpace = "No space left on device";
// Reason text expected when standard output has been closed.
constexpr const char* BadDescriptor = "Bad file descriptor";

struct Outcome {
    int exitCode;
    QByteArray output;
    QByteArray errors;
};

// Runs a shell command line in which $0 is the CLI and $1 a fresh folder.
Outcome Shell(const QString& script, const QString& folder)
{
    // With sh -c, the words after the script become $0 and $1. Rows therefore call the CLI as "$0"
    // and write into "$1".
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {"-c", script, QStringLiteral(ROSETTARIUM_CLI), folder});
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Returns an empty array if the file cannot be opened. For a FIFO, the open blocks until a writer
// opens the other end.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A reader still waiting for a writer (one that never came) gets an empty stream instead of waiting for ever.
void ReleaseReader(const QString& fifo)
{
    // A non-blocking write-only open of a FIFO succeeds only while a reader is waiting. Opening
    // and closing it at once gives that reader end of file, and does nothing when no reader is
    // left.
    const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
}

// Each test gets its own temporary folder, passed to every script as $1 and removed with the
// fixture.
class CliOutputTest : public testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    Outcome Run(const QString& script) const { return Shell(script, dir_.path()); }

private:
    QTemporaryDir dir_;
};

TEST_F(CliOutputTest, LostOutputFailsWithTheReason)
{
    // Each row gives the shell line, the expected exit status and a reason that standard error
    // must contain.
    const struct {
        const char* behaviour;
        const char* script;
        int exitCode;
        const char* reason;
    } rows[] = {
        {"eval to a full device", "\"$0\" eval X >/dev/full", 1, NoSpace},
        {"eval of standard input to a full device", "printf 'X\\n1\\n' | \"$0\" eval >/dev/full", 1, NoSpace},
        {"eval with standard output closed", "\"$0\" eval X >&-", 1, BadDescriptor},
        {"curves to a full device", "\"$0\" curves >/dev/full", 1, NoSpace},
        {"curves with standard output closed", "\"$0\" curves >&-", 1, BadDescriptor},
        {"render to standard output on a full device", "\"$0\" render --out - >/dev/full", 1, NoSpace},
        {"render to standard output closed", "\"$0\" render --out - >&-", 1, BadDescriptor},
        {"animate to standard output on a full device",
         "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 60x50 --format gif --out - >/dev/full", 1, NoSpace},
        {"render to a pipe whose reader left",
         "{ sleep 0.3; \"$0\" render --out -; echo $? >\"$1/status\"; } | { exec <&-; }; exit $(cat \"$1/status\")", 1,
         "Broken pipe"},
        {"curves to a pipe whose reader left",
         "{ sleep 0.3; \"$0\" curves; echo $? >\"$1/status\"; } | { exec <&-; }; exit $(cat \"$1/status\")", 1,
         "Broken pipe"},
        {"render to a file with standard output closed", "\"$0\" render --out \"$1/bild.png\" >&-", 0, ""},
        {"eval with standard output closed but nothing to print", "\"$0\" eval </dev/null >&-", 0, ""},
    };
    // For the pipe rows, sleep 0.3 lets the right side close its standard input before the CLI
    // writes. The CLI's status is saved to a file because the pipeline's status is that of its
    // last part, and the script exits with the saved status.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const Outcome outcome = Run(QString::fromUtf8(row.script));
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.errors.toStdString();
        EXPECT_EQ(outcome.errors.contains(row.reason), true) << outcome.errors.toStdString();
        // "cannot write" must appear exactly when a non-zero status is expected. Rows whose output
        // goes to a file, or that have nothing to print, must not report it.
        EXPECT_EQ(outcome.errors.contains("cannot write"), row.exitCode != 0) << outcome.errors.toStdString();
    }
}

// The C library drops a failed write's buffer; the reason is the write's, not a flush's guess.
TEST_F(CliOutputTest, AFullDeviceIsNamedAsSuchByEveryCommand)
{
    // The device is not present on every system, so the test skips rather than fails.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // The functions listing is larger than one buffer, so it fails during a write. The other rows
    // fail on their final output.
    const struct {
        const char* behaviour;
        const char* script;
    } rows[] = {
        {"functions (more than a buffer)", "\"$0\" functions >/dev/full"},
        {"usage", "\"$0\" --help >/dev/full"},
        {"version", "\"$0\" --version >/dev/full"},
        {"a command's help", "\"$0\" render --help >/dev/full"},
        {"check", "\"$0\" check W >/dev/full"},
        {"check of every curve", "\"$0\" check --curve all >/dev/full"},
        {"measure", "\"$0\" measure >/dev/full"},
        {"measure --json", "\"$0\" measure --json >/dev/full"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const Outcome outcome = Run(QString::fromUtf8(row.script));
        EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
        // Standard error must hold exactly this one line, naming the full device and no other
        // reason.
        EXPECT_EQ(outcome.errors, QByteArray("rosettarium-cli: cannot write standard output: ") + NoSpace + "\n");
    }
}

TEST_F(CliOutputTest, PicturesAndAnimationsGoToStandardOutput)
{
    // Each row runs the same picture once to standard output and once to a file, and the bytes
    // must match.
    const struct {
        const char* behaviour;
        const char* toStandardOutput;
        const char* toFile;
    } rows[] = {
        {"PNG by default", "\"$0\" render --formula '2*SIN(2*W)' --out -",
         "\"$0\" render --formula '2*SIN(2*W)' --out \"$1/b.png\""},
        {"SVG when asked", "\"$0\" render --format svg --out -", "\"$0\" render --out \"$1/b.svg\""},
        {"the format before the name", "\"$0\" render --format png --out - ",
         "\"$0\" render --format png --out \"$1/b.svg\""},
        {"an animated GIF", "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 60x50 --format gif --out -",
         "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 60x50 --out \"$1/b.gif\""},
        {"an animated WebP", "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 60x50 --format webp --out -",
         "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 60x50 --out \"$1/b.webp\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const Outcome piped = Run(QString::fromUtf8(row.toStandardOutput));
        // The file is printed and then removed, so the glob in the next row sees only that row's
        // file.
        const Outcome written = Run(QString::fromUtf8(row.toFile) + " && cat \"$1\"/b.*; rm -f \"$1\"/b.*");
        EXPECT_EQ(piped.exitCode, 0) << piped.errors.toStdString();
        EXPECT_EQ(written.exitCode, 0) << written.errors.toStdString();
        EXPECT_FALSE(piped.output.isEmpty());
        EXPECT_EQ(piped.output, written.output);
    }
    // The first 8 bytes must be the PNG file signature.
    EXPECT_TRUE(Run("\"$0\" render --out - | head -c 8").output.startsWith("\x89PNG\r\n\x1a\n"));
    // animate to "-" without --format, and render with the GIF format, must both be refused with
    // status 2.
    EXPECT_EQ(Run("\"$0\" animate --p-to 0.1 --size 60x50 --out -").exitCode, 2);
    EXPECT_EQ(Run("\"$0\" render --format gif --out -").exitCode, 2);
}

// Standard output and other open descriptors named by a path through /dev and /proc: the links
// there lead to the open file (a pipe or a file), which gets the picture.
TEST_F(CliOutputTest, StandardOutputNamedByAPathGetsThePicture)
{
    // Reference bytes written straight to standard output, compared against every path below.
    const QByteArray expected = Run("\"$0\" render --out -").output;
    ASSERT_FALSE(expected.isEmpty());
    const struct {
        const char* behaviour;
        const char* script;
    } rows[] = {
        {"/dev/stdout, a pipe", "\"$0\" render --out /dev/stdout | cat"},
        {"/proc/self/fd/1, a pipe", "\"$0\" render --out /proc/self/fd/1 | cat"},
        {"/dev/fd/3, a pipe", "\"$0\" render --out /dev/fd/3 3>&1 >/dev/null | cat"},
        {"/dev/stdout, a file",
         "echo old >\"$1/b.png\"; \"$0\" render --out /dev/stdout >>\"$1/b.png\"; cat \"$1/b.png\""},
    };
    // In the /dev/fd/3 row, descriptor 3 is the pipe and standard output goes to /dev/null, so
    // only a write through descriptor 3 reaches cat. In the file row, output must be exactly the
    // picture, with no "old" line left in front of it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const Outcome outcome = Run(QString::fromUtf8(row.script));
        EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        EXPECT_EQ(outcome.output, expected) << outcome.errors.toStdString();
    }
}

TEST_F(CliOutputTest, AFifoGetsThePictureAndStaysAFifo)
{
    const QString fifo = Path("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // The reader thread blocks in open until the CLI opens the FIFO for writing.
    std::thread reader([&] { received = ReadAll(fifo); });
    const Outcome outcome = Run("\"$0\" render --out \"$1/fifo\"");
    // Released after the run in case the CLI never opened the FIFO; otherwise join would wait for
    // ever.
    ReleaseReader(fifo);
    reader.join();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    EXPECT_EQ(received, Run("\"$0\" render --out -").output);
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &status), 0);
    // The path must still be a FIFO afterwards, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(CliOutputTest, ADeviceNodeGetsThePictureAndStaysADevice)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "making device nodes needs root";
    const QByteArray device = QFile::encodeName(Path("null"));
    // Creating a character device node needs root, hence the skip above.
    ASSERT_EQ(mknod(device.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    const Outcome outcome = Run("\"$0\" render --out \"$1/null\"");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    struct stat status {};
    ASSERT_EQ(stat(device.constData(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // The folder may hold only the node, with no other file left beside it.
    EXPECT_EQ(QDir(Path(".")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"null"});
}

// A picture that cannot be written whole: the old file stays and the reason is the write's own.
constexpr const char* KeepOldPicture = "echo old > \"$1/keep.png\"; \"$0\" render --out \"$1/keep.png\"; "
                                       "echo \"status $?\"; cat \"$1/keep.png\"; ls -A \"$1\"";
// Expected output of KeepOldPicture: status 1, the old content unchanged, and no other entry left
// in the folder.
constexpr const char* OldPictureKept = "status 1\nold\nkeep.png\n";
// The inner script exits with this status when mount fails, so a missing mount is a skip, not a
// failure.
constexpr int CannotMount = 77;

TEST_F(CliOutputTest, AWriteFailingByAFileSizeLimitKeepsTheOldFile)
{
    // ulimit -f 8 caps the size of written files. Ignoring XFSZ makes the oversized write fail
    // with "File too large" instead of killing the CLI.
    const Outcome outcome = Run(QString("ulimit -f 8; trap '' XFSZ; ") + KeepOldPicture);
    EXPECT_EQ(outcome.output, OldPictureKept);
    EXPECT_TRUE(outcome.errors.contains("File too large")) << outcome.errors.toStdString();
}

// A small tmpfs in a mount namespace of its own, where the system lets one be made.
TEST_F(CliOutputTest, AFullDiskKeepsTheOldFileAndSaysSo)
{
    QString inner = QString("mount -t tmpfs -o size=32k tmpfs \"$1\" || exit %1; ").arg(CannotMount) + KeepOldPicture;
    // Single quotes in the inner script are written as '\'' so it survives inside sh -c '...'. $0
    // and $1 are handed on to it.
    const Outcome outcome = Run("unshare --mount sh -c '" + inner.replace('\'', "'\\''") + "' \"$0\" \"$1\"");
    if (outcome.exitCode == CannotMount || outcome.errors.contains("unshare")) {
        GTEST_SKIP() << "no tmpfs can be mounted here (" << outcome.errors.toStdString()
                     << "); AWriteFailingByAFileSizeLimitKeepsTheOldFile covers the failed write";
    }
    EXPECT_EQ(outcome.output, OldPictureKept);
    EXPECT_TRUE(outcome.errors.contains(NoSpace)) << outcome.errors.toStdString();
}

// A second user's link as a folder of --out, in a sticky folder anyone may write to (as /tmp):
// every command that writes by name refuses it with the reason, and nothing lands behind it.
TEST_F(CliOutputTest, AnotherUsersLinkAsAFolderOfTheOutputIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to a second user needs root";
    // A user id other than the test's, used to own the link.
    constexpr uid_t SecondUser = 54321;
    const QByteArray shared = QFile::encodeName(Path("shared"));
    const QByteArray victim = QFile::encodeName(Path("victim"));
    ASSERT_EQ(mkdir(shared.constData(), 01777), 0);
    // chmod repeats the mode because mkdir's mode is reduced by the umask. 01777 makes the folder
    // sticky and writable by anyone.
    ASSERT_EQ(chmod(shared.constData(), 01777), 0);
    ASSERT_EQ(mkdir(victim.constData(), 0700), 0);
    const struct {
        const char* behaviour;
        const char* link; // in the shared folder, to the victim folder
        const char* script;
        const char* reason;
    } rows[] = {
        {"render --out", "d", "\"$0\" render --out \"$1/shared/d/pic.png\"",
         "/shared/d is a symbolic link of another user"},
        {"render --curve all --out DIR/", "d", "\"$0\" render --curve all --size 40x40 --out \"$1/shared/d/\"",
         "/shared/d is a symbolic link of another user"},
        {"render --curve all --out DIR/ below the link", "d",
         "\"$0\" render --curve all --size 40x40 --out \"$1/shared/d/neu/\"",
         "/shared/d is a symbolic link of another user"},
        {"curves export", "d", "XDG_DATA_HOME=\"$1/data\" \"$0\" curves export \"$1/shared/d/k.json\"",
         "/shared/d is a symbolic link of another user"},
        {"animate --out DIR/, the folder a link", "frames",
         "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 40x40 --out \"$1/shared/frames/\"",
         "it is a symbolic link of another user"},
        {"animate --out DIR/ below the link", "d",
         "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 40x40 --out \"$1/shared/d/frames/\"",
         "/shared/d is a symbolic link of another user"},
        {"animate --out a GIF", "d", "\"$0\" animate --p-to 0.1 --p-step 0.05 --size 40x40 --out \"$1/shared/d/a.gif\"",
         "/shared/d is a symbolic link of another user"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        const QByteArray link = shared + "/" + row.link;
        // A fresh link per row, owned by SecondUser and removed again at the end of the row.
        ASSERT_EQ(symlink(victim.constData(), link.constData()), 0);
        ASSERT_EQ(lchown(link.constData(), SecondUser, SecondUser), 0);
        const Outcome outcome = Run(QString::fromUtf8(row.script));
        EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(row.reason)) << outcome.errors.toStdString();
        // Nothing may have been written through the link into victim.
        EXPECT_TRUE(QDir(QFile::decodeName(victim))
                        .isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
        // The shared folder must still hold only the link, with no file or folder created beside
        // it.
        EXPECT_EQ(QDir(QFile::decodeName(shared))
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{row.link});
        unlink(link.constData());
    }
}

// A FIFO of a second user in a shared folder: refused at once, the picture handed to nobody.
TEST_F(CliOutputTest, AnotherUsersFifoInASharedFolderIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a FIFO to a second user needs root";
    const QByteArray shared = QFile::encodeName(Path("shared"));
    ASSERT_EQ(mkdir(shared.constData(), 01777), 0);
    ASSERT_EQ(chmod(shared.constData(), 01777), 0);
    const QByteArray fifo = shared + "/pic.png";
    ASSERT_EQ(mkfifo(fifo.constData(), 0666), 0);
    // The FIFO is owned by another user id inside the sticky shared folder.
    ASSERT_EQ(lchown(fifo.constData(), 54321, 54321), 0);
    // timeout 30 bounds the run, because writing to a FIFO with no reader would otherwise block
    // for ever.
    const Outcome outcome = Run("timeout 30 \"$0\" render --out \"$1/shared/pic.png\"");
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains("it is a FIFO or device of another user in a shared folder"))
        << outcome.errors.toStdString();
}

} // namespace
