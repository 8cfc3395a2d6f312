// rosettarium-cli measure tests: the numbers as JSON and as text, library curves, and the exit
// codes of bad options and of an arithmetic fault.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <cmath>

namespace {

struct Outcome {
    int exitCode;
    QByteArray output;
    QString errors;
};

Outcome Measure(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ROSETTARIUM_CLI), QStringList{"measure"} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

QJsonObject MeasureJson(const QStringList& args)
{
    const Outcome outcome = Measure(args + QStringList{"--json"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(outcome.output, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << outcome.output.toStdString();
    return document.object();
}

TEST(CliMeasureTest, JsonHoldsTheNumbersOfTheCurve)
{
    const QJsonObject clover = MeasureJson({"--curve", "Kleeblatt", "--step", "0.5"});
    EXPECT_EQ(clover["formula"].toString(), "2*SIN(2*W)");
    EXPECT_EQ(clover["samples"].toInt(), 721);
    EXPECT_EQ(clover["step"].toDouble(), 0.5);
    EXPECT_EQ(clover["drawn"].toInt() + clover["rejected"].toInt() + clover["faulted"].toInt(), 721);
    EXPECT_EQ(clover["r_max"].toObject()["r"].toDouble(), 2);
    EXPECT_EQ(clover["r_max"].toObject()["w"].toDouble(), 45);
    // Two leaves of a four-leaf rose of radius 2, a quarter of pi 2^2, less the slivers before
    // the first drawn sample of each leaf (R(0) is 0, R(180) a hair below): 8/3 (pi/360)^3 each.
    EXPECT_NEAR(clover["area"].toDouble(), std::acos(-1.0) - 16.0 / 3 * std::pow(std::acos(-1.0) / 360, 3), 1e-9);
    // Each point once: the same two leaves, as the polygon inscribed at the samples, which falls
    // short of pi by about 13/6 h^2 (h = 0.5 degree in radians, 5e-4).
    EXPECT_NEAR(clover["enclosed_area"].toDouble(), std::acos(-1.0), 1e-3);
    EXPECT_TRUE(clover["first_fault"].isNull());
    EXPECT_TRUE(clover["fault"].isNull());

    const QJsonObject root = MeasureJson({"--formula", "sqrt(cos(w))"});
    EXPECT_EQ(root["formula"].toString(), "SQRT(COS(W))");
    EXPECT_EQ(root["faulted"].toInt(), 180);
    EXPECT_EQ(root["first_fault"].toObject()["w"].toDouble(), 91);
    EXPECT_EQ(root["first_fault"].toObject()["code"].toInt(), 2);
    EXPECT_EQ(root["stretches"].toInt(), 2);
    EXPECT_TRUE(root["closes"].toBool());

    const QJsonObject nothing = MeasureJson({"--formula", "0"});
    EXPECT_EQ(nothing["drawn"].toInt(), 0);
    EXPECT_TRUE(nothing["r_max"].isNull());
    EXPECT_FALSE(nothing["closes"].toBool());
    EXPECT_EQ(nothing["enclosed_area"].toDouble(), 0.0);
    EXPECT_FALSE(nothing["enclosed_area"].isNull());
}

TEST(CliMeasureTest, TextNamesEachNumber)
{
    const Outcome outcome = Measure({"--formula", "1", "--p", "3"});
    ASSERT_EQ(outcome.exitCode, 0);
    const QString text = QString::fromUtf8(outcome.output);
    // Enclosed: the inscribed 360-gon, 180 sin 1 degree.
    for (const char* line : {"P          3\n", "drawn      361\n", "area       3.141592654 (",
                             "enclosed   3.141433159 (", "length     6.2831853", "closes     yes\n"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}

TEST(CliMeasureTest, BadOptionsExitTwo)
{
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"two formulas", {"--formula", "1", "--formula", "2"}},
        {"formula and curve", {"--formula", "1", "--curve", "Kleeblatt"}},
        {"unknown curve", {"--curve", "Keine Kurve"}},
        {"every curve", {"--curve", "all"}},
        {"unknown option", {"--out", "x.png"}},
        {"step not offered", {"--step", "0.3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Measure(c.args);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(outcome.output.isEmpty());
    }
}

TEST(CliMeasureTest, ArithmeticFaultExitsThreeWithTheNumbersBeforeIt)
{
    QString formula = "1+0*GAMMA((1";
    for (int i = 0; i < 31; ++i)
        formula += "/10000000000";
    formula += ")>(4-W))";
    const Outcome outcome = Measure({"--formula", formula, "--json"});
    EXPECT_EQ(outcome.exitCode, 3);
    const QJsonObject json = QJsonDocument::fromJson(outcome.output).object();
    EXPECT_EQ(json["fault"].toString(), "Floating point overflow");
    EXPECT_EQ(json["samples"].toInt(), 230);
}

} // namespace
