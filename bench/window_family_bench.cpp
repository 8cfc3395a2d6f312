// The family in the window: a family of 50 curves at 0.1 degree drawn through the window's own path
// (the fields read, the plotting run, the picture handed to the plot box and painted), timed from
// the request to the painted picture; then the animation of P over that family, counting the
// pictures shown against the ticks of the animation's clock. Runs offscreen; prints summary rows.
#include "bench_summary.h"
#include "curves/curvelibrary.h"
#include "files/datafolder.h"
#include "window/comparison.h"
#include "window/controls.h"
#include "window/plotrunner.h"
#include "window/usortier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* FamilyCurve = "Dreibl\xE4ttriges Kleeblatt mit Parameter"; // 3*SIN(3*W+P)
constexpr int FamilyCurves = 50;
constexpr double FamilyFirstP = 0.1;
constexpr double FamilyLastP = 5.0;
constexpr int Repetitions = 31;
constexpr double ShownTargetMs = 100;
constexpr int AnimationMs = 5000;

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and own curves of the bench's own, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);

    Tfsortier window;
    window.show();
    QApplication::processEvents();
    const std::optional<std::string> formula = CurveFormula(FamilyCurve);
    if (!formula)
        return 1;
    window.findChild<QLineEdit*>("E7")->setText(QString::fromLatin1(formula->c_str()));
    window.findChild<QAction*>("SamplingStep01")->trigger();
    window.Comparison()->SetFamily({FamilyFirstP, FamilyLastP, FamilyCurves});
    auto* box = window.findChild<PlotBox*>("PB6");
    auto* runner = window.findChild<PlotRunner*>();
    if (!runner->ShownRun() || runner->ShownRun()->family.count != FamilyCurves)
        return 1;

    // A request as a click on "Darstellung" makes it, up to the painted picture.
    std::vector<double> shown;
    for (int i = 0; i < Repetitions; ++i) {
        const qint64 before = box->Picture().cacheKey();
        QElapsedTimer clock;
        clock.start();
        window.PB6P();
        while (box->Picture().cacheKey() == before)
            QApplication::processEvents();
        box->repaint();
        shown.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double median = Median(shown);
    PrintRow("Window: family of 50 curves at 0.1 degree, request to painted picture (" + std::to_string(Repetitions) +
                 " runs)",
             Fixed(median, 1) + " ms (" + Fixed(*std::min_element(shown.begin(), shown.end()), 1) + " to " +
                 Fixed(*std::max_element(shown.begin(), shown.end()), 1) + ")",
             "", "≤ " + Fixed(ShownTargetMs, 0) + " ms", Verdict(median <= ShownTargetMs));

    // The animation over the family: P moves at every tick, each tick a new picture.
    int pictures = 0;
    QObject::connect(runner, &PlotRunner::ran, [&] { ++pictures; });
    const int interval = window.Animation().intervalMs;
    window.findChild<QPushButton*>("D20")->click();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < AnimationMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    window.findChild<QPushButton*>("D20")->click();
    const double seconds = double(clock.elapsed()) / 1000;
    const double ticks = seconds * 1000 / interval;
    PrintRow("Window: animation of P over that family, " + std::to_string(interval) + " ms ticks (" +
                 Fixed(seconds, 0) + " s)",
             Fixed(pictures / seconds, 1) + " pictures/s", Fixed(100.0 * pictures / ticks, 0) + " % of the ticks",
             "every tick", Verdict(pictures >= ticks * 0.95));
    return 0;
}
