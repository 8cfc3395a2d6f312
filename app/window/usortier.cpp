// The main window Tfsortier: builds its controls at their fixed places, wires them to the handlers
// named after them and runs every picture through the shared plotting run. Owns ZoomFactor and
// SimAscending; the interpreter's outcome code is never read here.
#include "window/usortier.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "formula/fktint.h"
#include "plot/xygraph.h"
#include "window/animationstudio.h"
#include "window/owncurves.h"
#include "window/plotimage.h"
#include "window/plotview.h"
#include "window/session.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFont>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <cstdlib>
#include <exception>
#include <limits>

double ZoomFactor = 1.0;
bool SimAscending = true;

namespace {

const QString WindowCaption = QStringLiteral("Rosettarium");
constexpr int ClientWidth = 1008;
constexpr int ClientHeight = 690;
constexpr int FontPixels = 12;
constexpr int DeltaFontPixels = 15;
constexpr QChar GreekCapitalDelta(0x0394);
constexpr int DegreeGapBlanks = 22;
constexpr int DegreeGapPixels = 2;
const QColor PanelColour(0xF0, 0xF0, 0xF0); // 15790320
const QColor LabelNavy(0x00, 0x00, 0x80);

constexpr double StepWidthMinimum = -0.2;
constexpr double StepWidthMaximum = 0.2;
constexpr double StepWidthIncrement = 0.01;
constexpr double StepWidthStart = 0.02;
constexpr int StepWidthDecimals = 2;

constexpr int CurveItemHeight = 14;
// The list's item text starts this far inside the item, on either side.
constexpr int CurveTextMargin = 3;
constexpr int CurveListBorder = 2; // leaves room for whole items only: 368 = 2 * 2 + 26 * 14

const QString SaveText = QStringLiteral("Bild speichern …");
const QString CopyText = QStringLiteral("Bild kopieren");
const QString QuitText = QStringLiteral("Beenden");
const QString ResetZoomText = QStringLiteral("Zoom zurücksetzen");
const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");
const QString PngEnding = QStringLiteral(".png");
const QString SvgEnding = QStringLiteral(".svg");
const QString IconResource = QStringLiteral(":/rosettarium.svg");
constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The list's entries are 14 pixels high whatever the font says.
class CurveItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CurveItemHeight};
    }
};

QWidget* MakePanel(QWidget* parent, const char* name, const QRect& place, const QColor& colour)
{
    auto* panel = MakeNamed<QWidget>(name, parent);
    panel->setGeometry(place);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

// Labels sit below the controls of their panel, as graphic controls do on Windows.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    auto* label = MakeNamed<QLabel>(name, text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    label->lower();
    return label;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetBaseColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// L7's blanks are measured for Verdana; a stand-in face with narrower blanks would hide the
// second "°" under the edit it belongs behind, so the text is spread to reach past it.
void PlaceDegreeBehind(QLabel* label, const QWidget* edit)
{
    const QString leading = label->text().chopped(1);
    const int lastStart = label->x() + label->fontMetrics().horizontalAdvance(leading);
    const int wantedStart = edit->geometry().right() + 1 + DegreeGapPixels;
    if (lastStart >= wantedStart)
        return;
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, qreal(wantedStart - lastStart) / leading.size());
    label->setFont(font);
    label->adjustSize();
}

template <typename Edit>
Edit* MakeEdit(QWidget* parent, const char* name, const QRect& place, const QString& text)
{
    auto* edit = MakeNamed<Edit>(name, parent);
    edit->setGeometry(place);
    // A line edit cuts what is typed or pasted beyond 32767 characters without a word.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(text);
    return edit;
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

// The interpreter reads Windows-1252 texts.
std::string FieldText(const QLineEdit* edit)
{
    return Utf8ToCp1252(edit->text().toStdString());
}

} // namespace

QString WithPictureEnding(const QString& path, bool svgChosen)
{
    if (IsSvgPath(path) || path.endsWith(PngEnding, Qt::CaseInsensitive))
        return path;
    return path + (svgChosen ? SvgEnding : PngEnding);
}

Tfsortier::Tfsortier(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(WindowCaption);
    setWindowIcon(ApplicationIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Verdana is missing on most Linux systems; pin its stand-in so the layout is the same everywhere.
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont windowFont(QStringLiteral("Verdana"));
    windowFont.setPixelSize(FontPixels);
    setFont(windowFont);

    BuildClientArea();
    BuildPanels();
    BuildInputs();
    BuildCurveList();
    BuildPlotBox();
    SetTabOrder();
    BuildTimer();
    BuildExportActions();
    BuildMenuBar();
    BuildStatusBar();
    BuildPlotView();
    ConnectHandlers();
    new AnimationStudio(this);
    ownCurves = new OwnCurves(this, CurveStore());
    session = new Session(this);

    // The window takes the size of the client area and the two bars, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    move(screen()->availableGeometry().center() - rect().center());
}

void Tfsortier::BuildClientArea()
{
    clientArea = new QWidget(this);
    clientArea->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(clientArea);
}

void Tfsortier::BuildPanels()
{
    P4 = MakePanel(clientArea, "P4", {0, 0, ClientWidth, ClientHeight}, Qt::white);
    P22 = MakePanel(P4, "P22", {0, 0, 249, ClientHeight}, PanelColour);
    P23 = MakePanel(P22, "P23", {0, 0, 249, 321}, PanelColour);
    P24 = MakePanel(P22, "P24", {0, 321, 249, 369}, PanelColour);
    P28 = MakePanel(P24, "P28", {0, 0, 12, 369}, PanelColour);
    P29 = MakePanel(P24, "P29", {237, 0, 12, 369}, PanelColour);
}

void Tfsortier::BuildInputs()
{
    L5 = MakeLabel(P23, "L5", 19, 16, QStringLiteral("Polarkoordinaten R = f(P;W) ="));
    SetTextColour(L5, LabelNavy);
    E7 = MakeEdit<UpperCaseEdit>(P23, "E7", {16, 44, 217, 22}, QString());
    L6 = MakeLabel(P23, "L6", 16, 80, QStringLiteral("Der Winkel W läuft von "));
    E5 = MakeEdit<UpperCaseEdit>(P23, "E5", {24, 108, 65, 22}, QStringLiteral("0"));
    L7 = MakeLabel(P23, "L7", 92, 110, QStringLiteral("° bis") + QString(DegreeGapBlanks, ' ') + QStringLiteral("°"));
    E6 = MakeEdit<UpperCaseEdit>(P23, "E6", {144, 108, 65, 22}, QStringLiteral("360"));
    PlaceDegreeBehind(L7, E6);
    L10 = MakeLabel(P23, "L10", 40, 143, QStringLiteral("Parameter P = "));
    E8 = MakeEdit<UpperCaseEdit>(P23, "E8", {144, 140, 65, 22}, QStringLiteral("1"));

    CB6 = MakeNamed<QCheckBox>("CB6", QStringLiteral("Polarkoordinatengitter"), P23);
    CB6->setGeometry(24, 170, 209, 17);
    CB6->setChecked(true);
    CB7 = MakeNamed<QCheckBox>("CB7", QStringLiteral("Gitter drehen"), P23);
    CB7->setGeometry(24, 192, 129, 17);
    d22 = MakeNamed<QPushButton>("d22", QStringLiteral("Darstellung"), P23);
    d22->setGeometry(40, 220, 169, 25);
    D20 = MakeNamed<QPushButton>("D20", QStringLiteral("Simulation"), P23);
    D20->setGeometry(16, 256, 113, 25);

    L44 = MakeLabel(P23, "L44", 143, 257, GreekCapitalDelta);
    QFont deltaFont = L44->font();
    deltaFont.setPixelSize(DeltaFontPixels);
    L44->setFont(deltaFont);
    L44->adjustSize();
    SetTextColour(L44, Qt::black);
    L45 = MakeLabel(P23, "L45", 156, 260, QStringLiteral("="));

    Rx10 = MakeNamed<StepWidthSpinBox>("Rx10", P23);
    Rx10->setGeometry(168, 260, 57, 19);
    Rx10->setRange(StepWidthMinimum, StepWidthMaximum);
    Rx10->setSingleStep(StepWidthIncrement);
    Rx10->setDecimals(StepWidthDecimals);
    Rx10->setValue(StepWidthStart);
    Rx10->setFrame(false);
    SetBaseColour(Rx10, PanelColour);

    L38 = MakeLabel(P23, "L38", 16, 296, QStringLiteral("Kurvenbibliothek"));
    SetTextColour(L38, LabelNavy);
    SpeedButton1 = MakeNamed<QToolButton>("SpeedButton1", P23);
    SpeedButton1->setGeometry(182, 288, 23, 22);
    SpeedButton1->setIcon(DiagonalArrowsGlyph(true));
    SpeedButton2 = MakeNamed<QToolButton>("SpeedButton2", P23);
    SpeedButton2->setGeometry(208, 288, 23, 22);
    SpeedButton2->setIcon(DiagonalArrowsGlyph(false));
    for (QToolButton* button : {SpeedButton1, SpeedButton2}) {
        button->setAutoRaise(true);
        button->setIconSize(DiagonalArrowsGlyph(true).size());
        button->setFocusPolicy(Qt::NoFocus);
    }
}

void Tfsortier::BuildCurveList()
{
    LB7 = MakeNamed<CurveListBox>("LB7", P24);
    LB7->setGeometry(12, 0, 225, 368);
    LB7->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LB7->setLineWidth(CurveListBorder);
    LB7->setItemDelegate(new CurveItemDelegate(LB7));
    LB7->setUniformItemSizes(true);
    SetBaseColour(LB7, PanelColour);
}

void Tfsortier::BuildPlotBox()
{
    PB6 = MakeNamed<PlotBox>("PB6", P4);
    PB6->setGeometry(249, 0, ClientWidth - 249, ClientHeight);
}

// The order of the inputs, then the buttons, then the list.
void Tfsortier::SetTabOrder()
{
    setTabOrder(E7, E5);
    setTabOrder(E5, E6);
    setTabOrder(E6, E8);
    setTabOrder(E8, Rx10);
    setTabOrder(Rx10, CB6);
    setTabOrder(CB6, CB7);
    setTabOrder(CB7, D20);
    setTabOrder(D20, d22);
    setTabOrder(d22, LB7);
}

void Tfsortier::BuildTimer()
{
    Timer3 = MakeNamed<QTimer>("Timer3", this);
    Timer3->setInterval(Animation.intervalMs);
}

// Window-wide shortcuts: an edit with the focus keeps Ctrl+C for its own text, because a line
// edit claims its copy key before any shortcut sees it.
void Tfsortier::BuildExportActions()
{
    SaveAction = MakeNamed<QAction>("SaveAction", SaveText, this);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    CopyAction = MakeNamed<QAction>("CopyAction", CopyText, this);
    CopyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    addActions({SaveAction, CopyAction});
    PB6->addActions({SaveAction, CopyAction});
    PB6->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Tfsortier::BuildMenuBar()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("&Datei"));
    QuitAction = MakeNamed<QAction>("QuitAction", QuitText, this);
    QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    fileMenu->addActions({SaveAction, CopyAction});
    fileMenu->addSeparator();
    fileMenu->addAction(QuitAction);
    curvesMenu = menuBar()->addMenu(QStringLiteral("&Kurven"));
    animationMenu = menuBar()->addMenu(QStringLiteral("&Animation"));
    viewMenu = menuBar()->addMenu(QStringLiteral("A&nsicht"));
    ResetZoomAction = MakeNamed<QAction>("ResetZoomAction", ResetZoomText, this);
    ResetZoomAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    viewMenu->addAction(ResetZoomAction);
    // Shortcuts that work whether or not a menu has been opened.
    addActions({QuitAction, ResetZoomAction});
}

void Tfsortier::BuildStatusBar()
{
    statusBar()->setSizeGripEnabled(false);
    runStatusLabel = new QLabel(statusBar());
    runStatusLabel->setTextFormat(Qt::PlainText);
    readoutLabel = new QLabel(statusBar());
    readoutLabel->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(runStatusLabel, 1);
    statusBar()->addPermanentWidget(readoutLabel);
}

void Tfsortier::BuildPlotView()
{
    plotView = new PlotView(PB6, viewMenu, readoutLabel, this);
}

void Tfsortier::ConnectHandlers()
{
    connect(CB6, &QCheckBox::clicked, this, &Tfsortier::PB6P);
    connect(CB7, &QCheckBox::clicked, this, &Tfsortier::PB6P);
    connect(d22, &QPushButton::clicked, this, &Tfsortier::PB6P);
    connect(D20, &QPushButton::clicked, this, &Tfsortier::D20C);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfsortier::S46C);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfsortier::S48C);
    connect(LB7, &CurveListBox::picked, this, &Tfsortier::LB7Click);
    connect(PB6, &PlotBox::paintRequested, this, &Tfsortier::PB6Paint);
    connect(PB6, &PlotBox::wheelTurned, this, &Tfsortier::ZoomByWheel);
    connect(E7, &QLineEdit::textChanged, E7, &QWidget::setToolTip);
    connect(Timer3, &QTimer::timeout, this, &Tfsortier::Timer3Timer);
    connect(E8, &QLineEdit::textEdited, this, [this] { paramEdited = true; });
    E8->installEventFilter(this);
    connect(E8, &QLineEdit::editingFinished, this, &Tfsortier::ParamEditDone);
    for (UpperCaseEdit* field : {E7, E5, E6, E8})
        connect(field, &QLineEdit::returnPressed, this, &Tfsortier::FieldEntered);
    connect(SaveAction, &QAction::triggered, this, &Tfsortier::SavePicture);
    connect(CopyAction, &QAction::triggered, this, &Tfsortier::CopyPicture);
    connect(QuitAction, &QAction::triggered, this, &QWidget::close);
    connect(ResetZoomAction, &QAction::triggered, this, &Tfsortier::ResetZoom);
    connect(plotView, &PlotView::changed, this, &Tfsortier::PB6P);
}

void Tfsortier::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownBefore) {
        shownBefore = true;
        FormShow();
    }
}

void Tfsortier::FormShow()
{
    Timer3->stop();
    ZoomFactor = 1.0;
    FillCurveList();
    LB7->setCurrentRow(ownCurves->LibraryRow(1));
    LB7Click();
    session->RestoreAtStartIfWanted();
}

// Closing ends the animation and a run in progress.
void Tfsortier::closeEvent(QCloseEvent* event)
{
    StopAnimation();
    closeWanted = runActive;
    session->Save();
    QMainWindow::closeEvent(event);
}

void Tfsortier::FillCurveList()
{
    LB7->clear();
    for (const std::string& name : SortedPolarCurveNames())
        LB7->addItem(QString::fromStdString(Cp1252ToUtf8(name)));
    ownCurves->AddToList();
    // Names cut off at the list's edge show whole in their tooltip.
    const int room = LB7->viewport()->width() - 2 * CurveTextMargin;
    for (int row = 0; row < LB7->count(); ++row) {
        QListWidgetItem* item = LB7->item(row);
        if (LB7->fontMetrics().horizontalAdvance(item->text()) > room)
            item->setToolTip(item->text());
    }
}

// The wheel over the picture zooms as the buttons do: away from the user in, towards out.
void Tfsortier::ZoomByWheel(int notches)
{
    for (int notch = 0; notch < std::abs(notches); ++notch)
        ZoomFactor = notches > 0 ? ZoomInStep(ZoomFactor) : ZoomOutStep(ZoomFactor);
    PB6P();
}

void Tfsortier::S46C()
{
    ZoomFactor = ZoomInStep(ZoomFactor);
    PB6P();
}

void Tfsortier::S48C()
{
    ZoomFactor = ZoomOutStep(ZoomFactor);
    PB6P();
}

void Tfsortier::ResetZoom()
{
    ZoomFactor = 1.0;
    PB6P();
}

PlotRunInput Tfsortier::InputFromFields() const
{
    PlotRunInput input;
    input.formula = FieldText(E7);
    input.lower = FieldText(E5);
    input.upper = FieldText(E6);
    input.param = ParamBeingEdited() ? tickParamText : FieldText(E8);
    input.showGrid = CB6->isChecked();
    input.rotateGrid = CB7->isChecked();
    input.zoomFactor = ZoomFactor;
    input.width = PB6->width();
    input.height = PB6->height();
    plotView->Apply(input);
    return input;
}

void Tfsortier::LB7Click()
{
    const QList<QListWidgetItem*> selected = LB7->selectedItems();
    if (selected.isEmpty() || ownCurves->Load(selected.first()))
        return;
    if (const auto formula = CurveFormula(Utf8ToCp1252(selected.first()->text().toStdString())))
        ShowFromStart(E7, QString::fromStdString(Cp1252ToUtf8(*formula)));
    PB6P();
}

// While the user edits E8 during the animation, ticks go on from the value they last showed and
// leave the typed text alone; it takes over with Enter or when the field loses the focus.
void Tfsortier::Timer3Timer()
{
    // Ticks that fall due during the run of a step are dropped, not made up later.
    if (runActive && runTrigger == RunTrigger::Step)
        return;
    StepAnimation(AnimationStep);
}

void Tfsortier::StepAnimation(AnimationTickRule rule)
{
    const bool editing = ParamBeingEdited();
    if (!editing)
        tickParamText = FieldText(E8);
    try {
        ParamP = EvalFormula(tickParamText, 0);
    } catch (const std::exception& fault) {
        ShowFault(fault.what());
        return;
    }
    const AnimationTick tick = rule(ParamP, SimAscending, Rx10->value(), Animation);
    ParamP = tick.p;
    SimAscending = tick.ascending;
    tickParamText = tick.text;
    if (!editing)
        E8->setText(QString::fromStdString(tickParamText));
    RequestRun(RunTrigger::Step);
    if (tick.finished)
        StopAnimation();
}

void Tfsortier::D20C()
{
    if (Timer3->isActive()) {
        StopAnimation();
        return;
    }
    tickParamText = FieldText(E8);
    Timer3->start();
    D20->setText(QStringLiteral("Stopp"));
}

void Tfsortier::ApplyAnimationSettings(const AnimationSettings& settings)
{
    Animation = settings;
    Timer3->setInterval(settings.intervalMs);
}

double Tfsortier::StepWidth() const
{
    return Rx10->value();
}

void Tfsortier::StopAnimation()
{
    Timer3->stop();
    D20->setText(QStringLiteral("Simulation"));
}

bool Tfsortier::ParamBeingEdited() const
{
    return Timer3->isActive() && E8->hasFocus() && (paramEdited || paramTouched);
}

void Tfsortier::ParamEditDone()
{
    paramEdited = false;
    paramTouched = false;
}

// A selection or a cursor placed in E8 must survive the ticks until the user types: a tick
// rewriting the text between a click and the first key would garble what is typed. Leaving the
// field unchanged shows the animation's value again, so the next tick does not go back to the
// value the field held when it was entered.
bool Tfsortier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E8) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            paramTouched = true;
            break;
        case QEvent::FocusOut:
            if (Timer3->isActive() && paramTouched && !paramEdited)
                E8->setText(QString::fromStdString(tickParamText));
            paramTouched = false;
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Enter in a field draws, as "Darstellung" does; in E8 it also hands P back to the typed text
// (the field reports the end of the edit only after the key).
void Tfsortier::FieldEntered()
{
    ParamEditDone();
    PB6P();
}

bool Tfsortier::SaveTo(const QString& path)
{
    QString failure = QStringLiteral("Es wird noch kein Bild gezeigt.");
    if (shownRun) {
        try {
            failure = IsSvgPath(path) ? WriteSvg(path, RunPlotSvg(*shownRun)) : WritePng(path, PB6->Picture());
        } catch (const std::exception& fault) {
            failure = QString::fromUtf8(fault.what());
        }
    }
    if (failure.isEmpty())
        return true;
    SaveFailureBox =
        new QMessageBox(QMessageBox::Warning, WindowCaption,
                        QStringLiteral("Das Bild konnte nicht gespeichert werden:\n%1\n\n%2").arg(path, failure),
                        QMessageBox::Ok, this);
    SaveFailureBox->setAttribute(Qt::WA_DeleteOnClose);
    SaveFailureBox->open();
    return false;
}

void Tfsortier::SavePicture()
{
    QString chosenFilter;
    const QString path =
        QFileDialog::getSaveFileName(this, SaveText, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                     PngFilter + ";;" + SvgFilter, &chosenFilter);
    if (!path.isEmpty())
        SaveTo(WithPictureEnding(path, chosenFilter == SvgFilter));
}

void Tfsortier::CopyPicture()
{
    if (!PB6->Picture().isNull())
        QApplication::clipboard()->setImage(PB6->Picture());
}

void Tfsortier::ShowFault(const char* message)
{
    // A fault stops the animation, so that the next tick cannot fault again behind the box; P
    // stays where the fault happened.
    StopAnimation();
    if (FaultBox)
        return;
    FaultBox = new QMessageBox(QMessageBox::Critical, WindowCaption, QString::fromUtf8(message), QMessageBox::Ok, this);
    FaultBox->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from the event loop, never from inside a paint; the box does not block the loop.
    QTimer::singleShot(0, FaultBox, &QDialog::open);
}
