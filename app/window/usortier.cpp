// The main window Tfsortier: its look, its client area of panels, its bars, and the wiring of
// the handlers to the parts that do the work.
#include "window/usortier.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "window/animationstudio.h"
#include "window/clientarea.h"
#include "window/colourscheme.h"
#include "window/comparison.h"
#include "window/curvelistpanel.h"
#include "window/curvemeasuring.h"
#include "window/editing.h"
#include "window/elidedlabel.h"
#include "window/faultedsamples.h"
#include "window/fieldspanel.h"
#include "window/fitactions.h"
#include "window/fitlink.h"
#include "window/formulahistory.h"
#include "window/formulanotedisplay.h"
#include "window/formulareference.h"
#include "window/owncurves.h"
#include "window/picturemodel.h"
#include "window/pictureoutput.h"
#include "window/plotimage.h"
#include "window/plotview.h"
#include "window/screenplacement.h"
#include "window/session.h"
#include "window/settingsfiles.h"
#include "window/wheelchoice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

const QString WindowCaption = QStringLiteral("Rosettarium");
constexpr int FontPixels = 12;

// The menu entries, each with its underlined letter.
const QString QuitText = QStringLiteral("&Beenden");
// How long a message that something was not done stays in the status bar.
constexpr int ToldMs = 6000;
const QString ZoomInText = QStringLiteral("Ver&größern");
const QString ZoomOutText = QStringLiteral("Ver&kleinern");
const QString ResetZoomText = QStringLiteral("&Zoom zurücksetzen");
const QString IconResource = QStringLiteral(":/rosettarium.svg");
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// A button's tooltip from the menu entry it shares its work with: the entry's text and its key.
QString ButtonTip(const QAction* action)
{
    return QString(action->text()).remove(QLatin1Char('&')) + QStringLiteral(" (") +
           action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// The application icon drawn from its SVG at the sizes a desktop asks for, so that no image
// plugin is needed at run time.
QIcon ApplicationIcon()
{
    QSvgRenderer renderer(IconResource);
    QIcon icon;
    for (const int side : IconSizes) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The settings files are checked before any part reads them.
Tfsortier::Tfsortier(QWidget* parent) : QMainWindow(parent), settingsProblem(GuardSettingsFiles())
{
    SetLook();
    model = new PictureModel(this);
    BuildClientArea();
    BuildMenuBar();
    BuildStatusBar();
    BuildParts();
    ConnectHandlers();
    new ScreenPlacement(this);
    // Curve files dropped from a file manager are offered for import.
    setAcceptDrops(true);
}

void Tfsortier::SetLook()
{
    setWindowTitle(WindowCaption);
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Verdana is missing on most Linux systems; pin its stand-in so the layout is the same everywhere.
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont windowFont(QStringLiteral("Verdana"));
    windowFont.setPixelSize(FontPixels);
    setFont(windowFont);
}

// P4 holds the left column P22 (the fields above, the curve list below) and the plot box PB6.
void Tfsortier::BuildClientArea()
{
    auto* area = new ClientArea(this);
    clientArea = area;
    setCentralWidget(clientArea);
    P4 = area->Panel();
    P22 = area->Column();
    fields = new FieldsPanel(P22);
    fields->Feed(model);
    curveList = new CurveListPanel(P22);
    PB6 = MakeNamed<PlotBox>("PB6", P4);
    area->SetParts(curveList, PB6);
    // A wider window shows the library's formulas and names whole.
    area->SetColumnGrowth(fields, std::max(fields->WantedWidth(), curveList->WantedWidth()));
    setTabOrder(fields->LastInTabOrder(), curveList->List());
}

// "Datei" gets its picture entries from PictureOutput, in front of the first separator.
void Tfsortier::BuildMenuBar()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("&Datei"));
    QuitAction = MakeNamed<QAction>("QuitAction", QuitText, this);
    QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    fileMenu->addSeparator();
    fileMenu->addAction(QuitAction);
    editMenu = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    curvesMenu = menuBar()->addMenu(QStringLiteral("&Kurven"));
    animationMenu = menuBar()->addMenu(QStringLiteral("&Animation"));
    viewMenu = menuBar()->addMenu(QStringLiteral("A&nsicht"));
    // The keys of the zoom buttons; Ctrl+= too, where "+" needs the shift key.
    ZoomInAction = MakeNamed<QAction>("ZoomInAction", ZoomInText, this);
    ZoomInAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutAction = MakeNamed<QAction>("ZoomOutAction", ZoomOutText, this);
    ZoomOutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ResetZoomAction = MakeNamed<QAction>("ResetZoomAction", ResetZoomText, this);
    ResetZoomAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    viewMenu->addActions({ZoomInAction, ZoomOutAction, ResetZoomAction});
    helpMenu = menuBar()->addMenu(QStringLiteral("&Hilfe"));
    ReferenceAction = MakeNamed<QAction>("ReferenceAction", QStringLiteral("&Formelsprache …"), this);
    ReferenceAction->setShortcut(QKeySequence(Qt::Key_F1));
    AboutAction = MakeNamed<QAction>("AboutAction", QStringLiteral("Ü&ber Rosettarium"), this);
    helpMenu->addActions({ReferenceAction, AboutAction});
    // Shortcuts that work whether or not a menu has been opened.
    addActions({QuitAction, ZoomInAction, ZoomOutAction, ResetZoomAction, ReferenceAction});
}

void Tfsortier::BuildStatusBar()
{
    statusBar()->setSizeGripEnabled(false);
    runStatusLabel = MakeNamed<ElidedLabel>("RunStatusLabel", statusBar());
    runStatusLabel->setTextFormat(Qt::PlainText);
    readoutLabel = new QLabel(statusBar());
    readoutLabel->setTextFormat(Qt::PlainText);
    // Long texts are cut rather than widen the window.
    runStatusLabel->setMinimumWidth(1);
    readoutLabel->setMinimumWidth(1);
    statusBar()->addWidget(runStatusLabel, 1);
    // Where fitting shows what the run drew, a link that fits, right after the count.
    fitLink = new FitLink(statusBar(), runStatusLabel);
    // The first note of a run beside what it drew, only when there is one.
    noteDisplay = new FormulaNoteDisplay(statusBar(), fields->FormulaFields());
    statusBar()->addPermanentWidget(readoutLabel);
}

void Tfsortier::BuildParts()
{
    plotView = new PlotView(PB6, viewMenu, readoutLabel, model, this);
    runner = new PlotRunner(PB6, plotView, runStatusLabel, model, this);
    clock = new AnimationClock(fields->ParamEdit(), fields->StepWidthBox(), fields->SimulationButton(), model, this);
    auto* studio = new AnimationStudio(clock, runner, animationMenu, fileMenu, statusBar(), this);
    ownCurves = new OwnCurves(CurveStore(), curvesMenu, fields, curveList, this);
    session = new Session(fileMenu, model, fields, curveList, clock, plotView, this);
    new FitActions(runner, model, viewMenu, this);
    new WheelChoice(runner, viewMenu, ResetZoomAction, this);
    faultedSamples = new FaultedSamplesChoice(model, viewMenu, this);
    comparison = new CurveComparison(
        curvesMenu, [this] { return model->ShownRun(); }, model, this);
    curveData = new CurveDataMeasuring(
        curvesMenu, [this] { return model->ShownRun(); }, this);
    output = new PictureOutput(
        fileMenu, PB6, [this] { return model->ShownRun(); }, [this] { return scheme->ForExport(); }, statusBar(), this);
    connect(studio, &AnimationStudio::stillPictureWanted, output, &PictureOutput::SavePicture);
    edits = new EditHistory(editMenu, fields, curveList, output->CopyAction, this);
    formulaHistory = new FormulaHistory(editMenu, fields->FormulaFields()[0], this);
    session->KeepHistory(formulaHistory);
    scheme = new SchemeChoice(viewMenu, model, this);
    studio->FileScheme = [this] { return scheme->ForExport(); };
}

void Tfsortier::ConnectHandlers()
{
    connect(fields, &FieldsPanel::drawRequested, this, &Tfsortier::PB6P);
    connect(fields, &FieldsPanel::fieldEntered, this, &Tfsortier::FieldEntered);
    connect(fields, &FieldsPanel::simulationClicked, clock, &AnimationClock::Toggle);
    connect(fields, &FieldsPanel::zoomInClicked, runner, &PlotRunner::ZoomIn);
    connect(fields, &FieldsPanel::zoomOutClicked, runner, &PlotRunner::ZoomOut);
    connect(curveList, &CurveListPanel::picked, this, &Tfsortier::LB7Click);
    connect(fields->FormulaFields()[0], &QLineEdit::textEdited, this, &Tfsortier::ForgetRetypedPick);
    connect(clock, &AnimationClock::tick, this, &Tfsortier::Timer3Timer);
    connect(clock, &AnimationClock::stepped, runner, [this] { runner->Request(PlotRunner::Trigger::Step); });
    connect(clock, &AnimationClock::faulted, this, &Tfsortier::ShowFault);
    connect(runner, &PlotRunner::faulted, this, &Tfsortier::ShowFault);
    connect(plotView, &PlotView::changed, this, &Tfsortier::PB6P);
    connect(session, &Session::restored, this, &Tfsortier::PB6P);
    connect(comparison, &CurveComparison::changed, this, &Tfsortier::PB6P);
    connect(session, &Session::aboutToRestore, edits, &EditHistory::KeepTyped);
    connect(edits, &EditHistory::restored, this, &Tfsortier::PB6P);
    connect(formulaHistory, &FormulaHistory::chosen, this, [this](const QString& formula) {
        edits->KeepTyped();
        fields->ShowFormula(formula);
        PB6P();
    });
    connect(scheme, &SchemeChoice::changed, this, &Tfsortier::PB6P);
    connect(faultedSamples, &FaultedSamplesChoice::changed, this, &Tfsortier::PB6P);
    connect(QuitAction, &QAction::triggered, this, &QWidget::close);
    fields->SetZoomTips(ButtonTip(ZoomInAction), ButtonTip(ZoomOutAction));
    connect(comparison, &CurveComparison::told, this,
            [this](const QString& message) { statusBar()->showMessage(message, ToldMs); });
    connect(ZoomInAction, &QAction::triggered, runner, &PlotRunner::ZoomIn);
    connect(ZoomOutAction, &QAction::triggered, runner, &PlotRunner::ZoomOut);
    connect(ResetZoomAction, &QAction::triggered, runner, &PlotRunner::ResetZoom);
    connect(runner, &PlotRunner::ran, noteDisplay, &FormulaNoteDisplay::Show);
    connect(runner, &PlotRunner::ran, fitLink, &FitLink::Show);
    connect(runner, &PlotRunner::faulted, fitLink, &FitLink::Hide);
    connect(fitLink, &FitLink::fitWanted, runner, &PlotRunner::FitZoom);
    connect(ReferenceAction, &QAction::triggered, this, &Tfsortier::ShowFormulaReference);
    connect(AboutAction, &QAction::triggered, this, &Tfsortier::ShowAbout);
}

FormulaReferenceWindow* Tfsortier::ShowFormulaReference()
{
    if (!reference) {
        reference = new FormulaReferenceWindow(this);
        connect(reference, &FormulaReferenceWindow::NameChosen, this, [this](const QString& name) {
            fields->InsertIntoFormula(name + "(");
            activateWindow();
        });
    }
    reference->show();
    reference->raise();
    reference->activateWindow();
    return reference;
}

void Tfsortier::ShowAbout()
{
    QMessageBox::about(this, QStringLiteral("Über Rosettarium"), AboutText());
}

void Tfsortier::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownBefore) {
        shownBefore = true;
        FormShow();
        if (!settingsProblem.isEmpty()) {
            std::fprintf(stderr, "rosettarium: %s\n", qPrintable(settingsProblem));
            SettingsFileBox =
                new QMessageBox(QMessageBox::Warning, WindowCaption, settingsProblem, QMessageBox::Ok, this);
            SettingsFileBox->setAttribute(Qt::WA_DeleteOnClose);
            QTimer::singleShot(0, SettingsFileBox, &QDialog::open);
        }
    }
}

// The window is not on screen before this returns: its runs behave as a paint's, so a long one
// (a restored session over a huge range) goes on from the event loop, where it can be stopped.
void Tfsortier::FormShow()
{
    showing = true;
    clock->Stop();
    model->SetZoom(1.0);
    FillCurveList();
    curveList->SelectLibraryEntry(1);
    LB7Click();
    session->RestoreAtStartIfWanted();
    showing = false;
}

// Closing ends the animation and a run in progress.
void Tfsortier::closeEvent(QCloseEvent* event)
{
    clock->Stop();
    runner->AbandonForClose();
    session->Save();
    QMainWindow::closeEvent(event);
}

namespace {

// The local files a drag carries; other drags (text, remote addresses) carry none.
QStringList DraggedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

} // namespace

void Tfsortier::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Tfsortier::dropEvent(QDropEvent* event)
{
    const QStringList files = DraggedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns: ask afterwards, one file after the other.
    QTimer::singleShot(0, this, [this, files] {
        for (const QString& file : files)
            ownCurves->OfferImport(file);
    });
}

void Tfsortier::FillCurveList()
{
    curveList->Fill(ownCurves->ReadNames());
}

void Tfsortier::PB6P()
{
    edits->Commit();
    formulaHistory->Record(fields->FormulaFields()[0]->text());
    runner->Request(showing ? PlotRunner::Trigger::Paint : PlotRunner::Trigger::Event);
}

void Tfsortier::LB7Click()
{
    const std::optional<CurveEntry> entry = curveList->Selected();
    if (!entry)
        return;
    edits->KeepTyped();
    if (entry->own)
        ownCurves->Load(entry->name);
    else if (const auto formula = CurveFormula(Utf8ToCp1252(entry->name.toStdString())))
        fields->ShowFormula(QString::fromStdString(Cp1252ToUtf8(*formula)));
    pickedFormula = fields->Fields().formula;
    PB6P();
}

// LB7 highlights a curve only while the formula is that curve's: typing another one ends it.
void Tfsortier::ForgetRetypedPick(const QString& typed)
{
    if (curveList->Selected() && typed.toStdString() != pickedFormula)
        curveList->ClearSelection();
}

// Ticks that fall due during the run of a step are dropped, not made up later.
void Tfsortier::Timer3Timer()
{
    if (runner->RunningStep())
        return;
    clock->Step(AnimationStep);
}

void Tfsortier::FieldEntered()
{
    clock->ParamEditDone();
    PB6P();
}

bool Tfsortier::RunInProgress() const
{
    return runner->Running();
}

const AnimationSettings& Tfsortier::Animation() const
{
    return clock->Settings();
}

void Tfsortier::ApplyAnimationSettings(const AnimationSettings& settings)
{
    clock->ApplySettings(settings);
}

void Tfsortier::ShowFault(const QString& message)
{
    // A fault stops the animation, so that the next tick cannot fault again behind the box; P
    // stays where the fault happened.
    clock->Stop();
    if (FaultBox)
        return;
    FaultBox = new QMessageBox(QMessageBox::Critical, WindowCaption, message, QMessageBox::Ok, this);
    FaultBox->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from the event loop, never from inside a paint; the box does not block the loop.
    QTimer::singleShot(0, FaultBox, &QDialog::open);
}
