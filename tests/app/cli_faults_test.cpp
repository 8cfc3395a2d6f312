// rosettarium-cli and the samples drawn although the formula left code 2 or 4 there: check and
// render name them, measure counts them, --skip-faulted leaves them out.
#include "cli_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// COS(W) is negative from 91° to 270°, so SQRT receives negative arguments at 270 - 91 + 1 = 180
// samples.
const QString Formula = QStringLiteral("1+SQRT(COS(W))");
// Message expected by default, when the faulted samples are computed on with 0 and still drawn.
const QString Drawn =
    QStringLiteral("at W = 91° … 270° (180 samples): SQRT of a negative argument – computed on with 0 and drawn");
// Message expected under --skip-faulted: the first faulted sample, its argument and code 2.
const QString Skipped = QStringLiteral("at W = 91°: SQRT(-0.0174524): SQRT of a negative argument (code 2)");

TEST(CliFaultsTest, MeasureCountsTheSamplesDrawnDespiteACode)
{
    struct Row {
        QStringList options;
        int drawn, faulted, drawnFaulted;
    };
    // By default all 361 samples from 0° to 360° are drawn, 180 of them despite code 2. With
    // --skip-faulted those 180 are counted as faulted, leaving 361 - 180 = 181 drawn.
    for (const Row& row : {Row{{}, 361, 0, 180}, Row{{"--skip-faulted"}, 181, 180, 0}}) {
        const CliOutcome outcome = RunCli(QStringList{"measure", "--formula", Formula, "--json"} + row.options);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(outcome.output.toUtf8()).object();
        EXPECT_EQ(json["drawn"].toInt(), row.drawn) << row.options.join(' ').toStdString();
        EXPECT_EQ(json["faulted"].toInt(), row.faulted) << row.options.join(' ').toStdString();
        EXPECT_EQ(json["drawn_faulted"].toInt(), row.drawnFaulted) << row.options.join(' ').toStdString();
    }
    const CliOutcome text = RunCli({"measure", "--formula", Formula});
    // The text form gives the same count after its label, checked without --json.
    EXPECT_TRUE(text.output.contains("\ndrawn despite a fault code  180 ")) << text.output.toStdString();
}

TEST(CliFaultsTest, CheckNamesThem)
{
    // check exits 1 when samples carry a fault code. The line below shows a formula without SQRT
    // exits 0.
    const CliOutcome english = RunCli({"check", Formula});
    EXPECT_EQ(english.exitCode, 1);
    EXPECT_TRUE(english.output.contains("  " + Drawn + " (first SQRT(-0.0174524))\n")) << english.output.toStdString();
    const CliOutcome german = RunCli({"check", "--german", Formula});
    EXPECT_TRUE(german.output.contains("bei W = 91° … 270° (180 Stellen): SQRT eines negativen Arguments – mit 0 "
                                       "weitergerechnet und gezeichnet"))
        << german.output.toStdString();
    // With --skip-faulted only the skipped message appears, and the word "drawn" must be absent.
    const CliOutcome skipped = RunCli({"check", "--skip-faulted", Formula});
    EXPECT_TRUE(skipped.output.contains("  " + Skipped + "\n")) << skipped.output.toStdString();
    EXPECT_FALSE(skipped.output.contains("drawn")) << skipped.output.toStdString();
    EXPECT_EQ(RunCli({"check", "1+COS(W)/2"}).exitCode, 0);
}

TEST(CliFaultsTest, RenderTellsThemAndSkipsThemWhenAsked)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png");
    const QString skipped = dir.filePath("skipped.png");
    // render still exits 0 and reports the faulted samples on standard error behind the command's
    // prefix.
    const CliOutcome drawn = RunCli({"render", "--formula", Formula, "--out", plain});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.errors.toStdString();
    EXPECT_TRUE(drawn.errors.contains("rosettarium-cli render: " + Drawn)) << drawn.errors.toStdString();
    const CliOutcome left = RunCli({"render", "--skip-faulted", "--formula", Formula, "--out", skipped});
    ASSERT_EQ(left.exitCode, 0) << left.errors.toStdString();
    EXPECT_TRUE(left.errors.contains("rosettarium-cli render: " + Skipped)) << left.errors.toStdString();
    QFile a(plain);
    QFile b(skipped);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The two pictures must differ, showing that skipping the samples changes what is drawn.
    EXPECT_NE(a.readAll(), b.readAll());
    // A formula with a note of its own first still gets this one.
    const CliOutcome both = RunCli({"render", "--formula", "1+SQRT(COS(W)", "--out", plain});
    EXPECT_TRUE(both.errors.contains("never closed")) << both.errors.toStdString();
    EXPECT_TRUE(both.errors.contains(Drawn)) << both.errors.toStdString();
}

TEST(CliFaultsTest, AnimateTakesTheOption)
{
    QTemporaryDir dir;
    // P runs from 1 to 1.02 in mode once. Only the first frame of each run is compared.
    const QStringList frames = {"animate", "--formula", "P+SQRT(COS(W))", "--p-from", "1",
                                "--p-to",  "1.02",      "--mode",         "once"};
    const CliOutcome plain = RunCli(frames + QStringList{"--out", dir.filePath("plain/")});
    const CliOutcome skipped = RunCli(frames + QStringList{"--skip-faulted", "--out", dir.filePath("skipped/")});
    ASSERT_EQ(plain.exitCode, 0) << plain.errors.toStdString();
    ASSERT_EQ(skipped.exitCode, 0) << skipped.errors.toStdString();
    // Frames are written into the --out folder with a five-digit number.
    QFile a(dir.filePath("plain/frame-00001.png"));
    QFile b(dir.filePath("skipped/frame-00001.png"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_NE(a.readAll(), b.readAll());
}

} // namespace
