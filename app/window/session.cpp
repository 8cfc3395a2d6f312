// The last session in QSettings under the application's organisation and name.
#include "window/session.h"

#include "cp1252/cp1252.h"
#include "window/animationclock.h"
#include "window/curvelistpanel.h"
#include "window/fieldspanel.h"
#include "window/formulahistory.h"
#include "window/picturemodel.h"
#include "window/plotview.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

// Whether this key exists decides whether a session was kept at all: Restore gives up without it,
// and the menu entry is enabled only when it is there.
const QString FormulaKey = QStringLiteral("session/formula");
const QString LowerKey = QStringLiteral("session/from");
const QString UpperKey = QStringLiteral("session/to");
const QString ParamKey = QStringLiteral("session/p");
const QString StepKey = QStringLiteral("session/step");
const QString ZoomKey = QStringLiteral("session/zoom");
const QString GridKey = QStringLiteral("session/grid");
const QString RotateKey = QStringLiteral("session/rotate");
const QString SamplingKey = QStringLiteral("session/sampling");
const QString NegativeKey = QStringLiteral("session/negativeRadii");
const QString AlwaysFitKey = QStringLiteral("session/alwaysFit");
const QString SkipFaultedKey = QStringLiteral("session/skipFaulted");
const QString PinsKey = QStringLiteral("session/pins");
const QString FamilyFirstKey = QStringLiteral("session/familyFrom");
const QString FamilyLastKey = QStringLiteral("session/familyTo");
const QString FamilyCountKey = QStringLiteral("session/familyCount");
const QString EntryKey = QStringLiteral("session/entry");
const QString EntryOwnKey = QStringLiteral("session/entryOwn");
const QString AnimationFromKey = QStringLiteral("session/animationFrom");
const QString AnimationToKey = QStringLiteral("session/animationTo");
const QString AnimationIntervalKey = QStringLiteral("session/animationInterval");
const QString AnimationModeKey = QStringLiteral("session/animationMode");
const QString AnimationWidthKey = QStringLiteral("session/animationWidth");
const QString AnimationHeightKey = QStringLiteral("session/animationHeight");
const QString HistoryKey = QStringLiteral("session/formulaHistory");
// Kept under "settings/", apart from the session: it is read in the constructor and written
// whenever the entry is toggled, never by Save.
const QString RestoreAtStartKey = QStringLiteral("settings/restoreSessionAtStart");
// The view's centre: the pole's shift in pixels of the box.
const QString PoleShiftXKey = QStringLiteral("session/poleShiftX");
const QString PoleShiftYKey = QStringLiteral("session/poleShiftY");

} // namespace

// Needs a fileMenu that already has its entries, because the two new ones go before its last.
Session::Session(QMenu* fileMenu, PictureModel* pictureModel, FieldsPanel* fieldsPanel, CurveListPanel* listPanel,
                 AnimationClock* animationClock, PlotView* plotView, QObject* parent)
    : QObject(parent), model(pictureModel), fields(fieldsPanel), list(listPanel), clock(animationClock), view(plotView)
{
    RestoreAction =
        MakeNamed<QAction>("RestoreSessionAction", QStringLiteral("Letzte Sitzung &wiederherstellen"), this);
    RestoreAtStartAction =
        MakeNamed<QAction>("RestoreAtStartAction", QStringLiteral("Beim S&tart letzte Sitzung wiederherstellen"), this);
    RestoreAtStartAction->setCheckable(true);
    // Set before the toggled connection below, so giving it its kept state does not write that
    // state back. It is off when nothing was kept.
    RestoreAtStartAction->setChecked(QSettings().value(RestoreAtStartKey, false).toBool());
    QMenu* menu = fileMenu;
    // With an empty menu, last is null, so both entries and the separator are appended. Otherwise
    // the order is: restore, restore at start, separator, last entry.
    QAction* last = menu->actions().isEmpty() ? nullptr : menu->actions().last();
    menu->insertActions(last, {RestoreAction, RestoreAtStartAction});
    menu->insertSeparator(last);

    // Checked each time the menu opens, so the entry turns on as soon as a first Save has written
    // the formula.
    connect(menu, &QMenu::aboutToShow, this, [this] { RestoreAction->setEnabled(QSettings().contains(FormulaKey)); });
    connect(RestoreAction, &QAction::triggered, this, &Session::Restore);
    connect(RestoreAtStartAction, &QAction::toggled, this,
            [](bool on) { QSettings().setValue(RestoreAtStartKey, on); });
}

// Held but not owned. While it is null, Save and RestoreAtStartIfWanted skip the formula list.
void Session::KeepHistory(FormulaHistory* formulas)
{
    history = formulas;
}

void Session::Save() const
{
    // A default QSettings, which uses the application's organisation and name for every key here.
    QSettings settings;
    if (history)
        settings.setValue(HistoryKey, history->Formulas());
    // The typed text goes in as it is held. The pins below are turned from Cp1252 into UTF-8
    // first.
    const CurveFields& typed = model->Typed();
    settings.setValue(FormulaKey, QString::fromStdString(typed.formula));
    settings.setValue(LowerKey, QString::fromStdString(typed.lower));
    settings.setValue(UpperKey, QString::fromStdString(typed.upper));
    settings.setValue(ParamKey, QString::fromStdString(typed.param));
    settings.setValue(StepKey, typed.stepWidth);
    settings.setValue(ZoomKey, model->Zoom());
    settings.setValue(GridKey, model->ShowGrid());
    settings.setValue(RotateKey, model->RotateGrid());
    // The choices by their entries' names, which the menu shows.
    settings.setValue(SamplingKey, view->StepChoice());
    settings.setValue(NegativeKey, view->NegativeChoice());
    settings.setValue(AlwaysFitKey, model->AlwaysFit());
    settings.setValue(SkipFaultedKey, model->SkipFaulted());
    // Writes the pin array and the family's three values.
    SaveComparison(settings);
    settings.setValue(PoleShiftXKey, model->PoleShiftX());
    settings.setValue(PoleShiftYKey, model->PoleShiftY());
    // Without a selection, the name is stored empty and "own" false, and Restore then selects
    // nothing.
    const std::optional<CurveEntry> entry = list->Selected();
    settings.setValue(EntryKey, entry ? entry->name : QString());
    settings.setValue(EntryOwnKey, entry && entry->own);
    const AnimationSettings& animation = clock->Settings();
    settings.setValue(AnimationFromKey, animation.pFrom);
    settings.setValue(AnimationToKey, animation.pTo);
    settings.setValue(AnimationIntervalKey, animation.intervalMs);
    settings.setValue(AnimationModeKey, int(animation.mode));
    settings.setValue(AnimationWidthKey, animation.frameWidth);
    settings.setValue(AnimationHeightKey, animation.frameHeight);
}

// Each pin's values are stored under the array's own short keys, one index per pin, with the count
// written by beginWriteArray.
void Session::SaveComparison(QSettings& settings) const
{
    const std::vector<PinnedCurve>& pins = model->Pins();
    settings.beginWriteArray(PinsKey, int(pins.size()));
    for (std::size_t i = 0; i < pins.size(); ++i) {
        settings.setArrayIndex(int(i));
        settings.setValue("formula", QString::fromStdString(Cp1252ToUtf8(pins[i].formula)));
        settings.setValue("from", QString::fromStdString(Cp1252ToUtf8(pins[i].lower)));
        settings.setValue("to", QString::fromStdString(Cp1252ToUtf8(pins[i].upper)));
        settings.setValue("p", pins[i].param);
        settings.setValue("step", pins[i].step);
        // Only whether the mode is Mirror is kept, and reading maps false back to Skip.
        settings.setValue("mirror", pins[i].negative == NegativeRadii::Mirror);
        settings.setValue("colour", int(pins[i].colour));
    }
    settings.endArray();
    const CurveFamily& family = model->Family();
    settings.setValue(FamilyFirstKey, family.first);
    settings.setValue(FamilyLastKey, family.last);
    settings.setValue(FamilyCountKey, family.count);
}

void Session::RestoreComparison(QSettings& settings)
{
    std::vector<PinnedCurve> pins;
    // A hand-edited count above MaxPins reads only the first MaxPins entries.
    const int count = std::min(settings.beginReadArray(PinsKey), int(MaxPins));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        // An entry without a formula is skipped, but i still advances. For example, if entry 1 of
        // 3 is skipped, a pin from entry 2 with no colour key gets PinColour(2), not PinColour(1).
        if (!settings.contains("formula"))
            continue;
        PinnedCurve pin;
        pin.formula = Utf8ToCp1252(settings.value("formula").toString().toStdString());
        pin.lower = Utf8ToCp1252(settings.value("from", "0").toString().toStdString());
        pin.upper = Utf8ToCp1252(settings.value("to", "360").toString().toStdString());
        pin.param = settings.value("p", 1.0).toDouble();
        pin.step = settings.value("step", 1.0).toDouble();
        pin.negative = settings.value("mirror", false).toBool() ? NegativeRadii::Mirror : NegativeRadii::Skip;
        pin.colour = TColor(settings.value("colour", int(PinColour(std::size_t(i)))).toInt());
        // Values edited by hand into nothing drawable are left out.
        if (std::isfinite(pin.param) && pin.step > 0)
            pins.push_back(std::move(pin));
    }
    settings.endArray();
    // The family count is clamped to 0..MaxFamilyCurves, and a non-finite bound sets it to 0.
    // Missing keys also give a count of 0.
    CurveFamily family;
    family.first = settings.value(FamilyFirstKey, 0.0).toDouble();
    family.last = settings.value(FamilyLastKey, 1.0).toDouble();
    family.count = std::clamp(settings.value(FamilyCountKey, 0).toInt(), 0, MaxFamilyCurves);
    if (!std::isfinite(family.first) || !std::isfinite(family.last))
        family.count = 0;
    // The model's pins and family are replaced by exactly what was read here.
    model->SetPins(std::move(pins));
    model->SetFamily(family);
}

void Session::RestoreAnimation(const QSettings& settings)
{
    // Starts from the default settings, not the clock's current ones, so a missing key gives its
    // default value.
    AnimationSettings animation;
    animation.pFrom = settings.value(AnimationFromKey, animation.pFrom).toDouble();
    animation.pTo = settings.value(AnimationToKey, animation.pTo).toDouble();
    animation.intervalMs = settings.value(AnimationIntervalKey, animation.intervalMs).toInt();
    animation.frameWidth = settings.value(AnimationWidthKey, animation.frameWidth).toInt();
    animation.frameHeight = settings.value(AnimationHeightKey, animation.frameHeight).toInt();
    // The mode is accepted only if its int lies between Bounce's and Once's. Only then is anything
    // applied; otherwise the clock keeps all of its current settings.
    const int mode = settings.value(AnimationModeKey, int(animation.mode)).toInt();
    // Settings edited by hand into something the animation cannot run are left as they are.
    if (!AnimationSettingsValid(animation) || mode < int(AnimationMode::Bounce) || mode > int(AnimationMode::Once))
        return;
    animation.mode = AnimationMode(mode);
    clock->ApplySettings(animation);
}

void Session::RestorePoleShift(const QSettings& settings)
{
    // A shift edited by hand into no whole number is left as it is; one too large is held to the
    // bound.
    bool xRead = false;
    bool yRead = false;
    // A missing key gives an invalid value, so the read fails and the shift stays as it is.
    const qlonglong x = settings.value(PoleShiftXKey).toLongLong(&xRead);
    const qlonglong y = settings.value(PoleShiftYKey).toLongLong(&yRead);
    if (!xRead || !yRead)
        return;
    // Clamped while still a qlonglong, so a stored 5000000000 becomes MaxPoleShift instead of
    // wrapping when narrowed to int.
    const auto held = [](qlonglong shift) {
        return static_cast<int>(std::clamp<qlonglong>(shift, -MaxPoleShift, MaxPoleShift));
    };
    model->SetPoleShift(held(x), held(y));
}

bool Session::Restore()
{
    QSettings settings;
    if (!settings.contains(FormulaKey))
        return false;
    // Emitted before any field changes, so listeners still see the state being replaced.
    emit aboutToRestore();
    // Starts from the current fields, so any field without a key here keeps its value.
    CurveFields kept = fields->Fields();
    // Only the formula is known to exist. A missing bound or parameter comes back as an empty
    // string.
    kept.formula = settings.value(FormulaKey).toString().toStdString();
    kept.lower = settings.value(LowerKey).toString().toStdString();
    kept.upper = settings.value(UpperKey).toString().toStdString();
    kept.param = settings.value(ParamKey).toString().toStdString();
    // A missing step width keeps the current one.
    kept.stepWidth = settings.value(StepKey, kept.stepWidth).toDouble();
    fields->SetFields(kept);
    // A zoom edited by hand into nothing usable is left as it is.
    const double zoom = settings.value(ZoomKey, model->Zoom()).toDouble();
    if (std::isfinite(zoom) && zoom > 0)
        model->SetZoom(zoom);
    // Without these keys, the grid is shown and not rotated.
    fields->SetGrid(settings.value(GridKey, true).toBool(), settings.value(RotateKey, false).toBool());
    // A session kept before these were kept leaves them as they are.
    view->Choose(settings.value(SamplingKey).toString(), settings.value(NegativeKey).toString());
    if (settings.contains(AlwaysFitKey))
        model->SetAlwaysFit(settings.value(AlwaysFitKey).toBool());
    if (settings.contains(SkipFaultedKey))
        model->SetSkipFaulted(settings.value(SkipFaultedKey).toBool());
    RestoreAnimation(settings);

    // A missing entry gives an empty name, and that selects nothing.
    const QString entry = settings.value(EntryKey).toString();
    const bool entryOwn = settings.value(EntryOwnKey, false).toBool();
    // Cleared first, so a session saved without a selection does not leave the old one selected.
    list->ClearSelection();
    if (!entry.isEmpty())
        list->Select({entry, entryOwn});
    RestoreComparison(settings);
    RestorePoleShift(settings);
    // Emitted only after the fields, view choices, animation, selection, comparison and pole shift
    // are all in place, so a single new picture covers them all.
    emit restored();
    return true;
}

void Session::RestoreAtStartIfWanted()
{
    const QSettings settings;
    // The formulas come back whether or not the checkbox is set, but only when a history was
    // handed over and a list was kept.
    if (history && settings.contains(HistoryKey))
        history->SetFormulas(settings.value(HistoryKey).toStringList());
    // The result is dropped: when no session was kept, start-up goes on with the window as it is.
    if (RestoreAtStartAction->isChecked())
        Restore();
}
