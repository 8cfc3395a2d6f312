// fieldspanel: P23's controls at their fixed places, and the fields as one value.
#include "window/fieldspanel.h"

#include "cp1252/cp1252.h"
#include "curves/curvelibrary.h"
#include "window/namecompleter.h"
#include "window/picturemodel.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <limits>

namespace {

constexpr QRect Place(0, 0, 249, 321);
constexpr int DeltaFontPixels = 15;
constexpr QChar GreekCapitalDelta(0x0394);
constexpr int DegreeGapBlanks = 22;
constexpr int DegreeGapPixels = 2;
const QColor LabelNavy(0x00, 0x00, 0x80);

// E7 and the zoom buttons keep these distances to the panel's right edge.
constexpr int FormulaRightMargin = 16;
constexpr int ZoomInFromRight = 67;
constexpr int ZoomOutFromRight = 41;
// A line edit's text keeps this far from its frame on either side.
constexpr int EditTextMargin = 2;

constexpr double StepWidthIncrement = 0.01;
constexpr int StepWidthDecimals = 2;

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
    font.setLetterSpacing(QFont::AbsoluteSpacing, qreal(wantedStart - lastStart) / qreal(leading.size()));
    label->setFont(font);
    label->adjustSize();
}

// Where a spin box's value stands: the style's edit field, the text centred in it as a line edit
// centres it.
int ValueBaseline(const QDoubleSpinBox* box)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.frame = box->hasFrame();
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    if (box->hasFrame())
        option.subControls |= QStyle::SC_SpinBoxFrame;
    const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    const QFontMetrics metrics = box->fontMetrics();
    return box->y() + field.y() + (field.height() - metrics.height() + 1) / 2 + metrics.ascent();
}

// Moves label up or down so that its text stands on the baseline of box's value.
void StandOnBaseline(QLabel* label, const QDoubleSpinBox* box)
{
    label->move(label->x(), ValueBaseline(box) - label->fontMetrics().ascent());
}

UpperCaseEdit* MakeEdit(QWidget* parent, const char* name, const QRect& place, const std::string& text)
{
    auto* edit = MakeNamed<UpperCaseEdit>(name, parent);
    edit->setGeometry(place);
    // A line edit cuts what is typed or pasted beyond 32767 characters without a word.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setText(QString::fromStdString(text));
    return edit;
}

std::string TextOf(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

} // namespace

FieldsPanel::FieldsPanel(QWidget* parent) : QWidget(parent)
{
    MakeIntoPanel(this, "P23", Place, PanelColour);
    BuildFields();
    BuildSwitches();
    BuildStepWidth();
    BuildZoomButtons();
    SetTabOrder();
    Connect();
}

// The formula comes with the first curve the window shows; the rest starts as CurveFields does.
void FieldsPanel::BuildFields()
{
    const CurveFields start;
    L5 = MakeLabel(this, "L5", 19, 16, QStringLiteral("Polarkoordinaten R = f(P;W) ="));
    SetTextColour(L5, LabelNavy);
    E7 = MakeEdit(this, "E7", {16, 44, 217, 22}, std::string());
    L6 = MakeLabel(this, "L6", 16, 80, QStringLiteral("Der Winkel W läuft von "));
    E5 = MakeEdit(this, "E5", {24, 108, 65, 22}, start.lower);
    L7 = MakeLabel(this, "L7", 92, 110, QStringLiteral("° bis") + QString(DegreeGapBlanks, ' ') + QStringLiteral("°"));
    E6 = MakeEdit(this, "E6", {144, 108, 65, 22}, start.upper);
    PlaceDegreeBehind(L7, E6);
    L10 = MakeLabel(this, "L10", 40, 143, QStringLiteral("Parameter P = "));
    E8 = MakeEdit(this, "E8", {144, 140, 65, 22}, start.param);
    // Two letters of a function name offer the names that begin with them.
    for (QLineEdit* field : FormulaFields())
        new NameCompleter(field);
}

void FieldsPanel::InsertIntoFormula(const QString& text)
{
    E7->setFocus(Qt::OtherFocusReason);
    E7->insert(text);
}

void FieldsPanel::BuildSwitches()
{
    CB6 = MakeNamed<QCheckBox>("CB6", QStringLiteral("Polarkoordinatengitter"), this);
    CB6->setGeometry(24, 170, 209, 17);
    CB6->setChecked(true);
    CB7 = MakeNamed<QCheckBox>("CB7", QStringLiteral("Gitter drehen"), this);
    CB7->setGeometry(24, 192, 129, 17);
    d22 = MakeNamed<QPushButton>("d22", QStringLiteral("Darstellung"), this);
    d22->setGeometry(40, 220, 169, 25);
    D20 = MakeNamed<QPushButton>("D20", QStringLiteral("Simulation"), this);
    D20->setGeometry(16, 256, 113, 25);
}

void FieldsPanel::BuildStepWidth()
{
    L44 = MakeLabel(this, "L44", 143, 257, GreekCapitalDelta);
    QFont deltaFont = L44->font();
    deltaFont.setPixelSize(DeltaFontPixels);
    L44->setFont(deltaFont);
    L44->adjustSize();
    SetTextColour(L44, Qt::black);
    L45 = MakeLabel(this, "L45", 156, 260, QStringLiteral("="));

    Rx10 = MakeNamed<StepWidthSpinBox>("Rx10", this);
    Rx10->setGeometry(168, 260, 57, 19);
    Rx10->setRange(-MaxStepWidth, MaxStepWidth);
    Rx10->setSingleStep(StepWidthIncrement);
    Rx10->setDecimals(StepWidthDecimals);
    Rx10->setValue(CurveFields().stepWidth);
    Rx10->setFrame(false);
    SetBaseColour(Rx10, PanelColour);
    StandOnBaseline(L44, Rx10);
    StandOnBaseline(L45, Rx10);
}

void FieldsPanel::BuildZoomButtons()
{
    L38 = MakeLabel(this, "L38", 16, 296, QStringLiteral("Kurvenbibliothek"));
    SetTextColour(L38, LabelNavy);
    SpeedButton1 = MakeNamed<QToolButton>("SpeedButton1", this);
    SpeedButton1->setGeometry(182, 288, 23, 22);
    SetArrowsGlyph(SpeedButton1, true);
    SpeedButton2 = MakeNamed<QToolButton>("SpeedButton2", this);
    SpeedButton2->setGeometry(208, 288, 23, 22);
    SetArrowsGlyph(SpeedButton2, false);
    for (QToolButton* button : {SpeedButton1, SpeedButton2}) {
        button->setAutoRaise(true);
        button->setIconSize(DiagonalArrowsGlyph(true).size());
        button->setFocusPolicy(Qt::NoFocus);
    }
}

// The fields, then the step width, the switches and the buttons.
void FieldsPanel::SetTabOrder()
{
    setTabOrder(E7, E5);
    setTabOrder(E5, E6);
    setTabOrder(E6, E8);
    setTabOrder(E8, Rx10);
    setTabOrder(Rx10, CB6);
    setTabOrder(CB6, CB7);
    setTabOrder(CB7, D20);
    setTabOrder(D20, d22);
}

void FieldsPanel::Connect()
{
    connect(CB6, &QCheckBox::clicked, this, &FieldsPanel::drawRequested);
    connect(CB7, &QCheckBox::clicked, this, &FieldsPanel::drawRequested);
    connect(d22, &QPushButton::clicked, this, &FieldsPanel::drawRequested);
    connect(D20, &QPushButton::clicked, this, &FieldsPanel::simulationClicked);
    connect(SpeedButton1, &QToolButton::clicked, this, &FieldsPanel::zoomInClicked);
    connect(SpeedButton2, &QToolButton::clicked, this, &FieldsPanel::zoomOutClicked);
    for (UpperCaseEdit* field : {E7, E5, E6, E8})
        connect(field, &QLineEdit::returnPressed, this, &FieldsPanel::fieldEntered);
}

CurveFields FieldsPanel::Fields() const
{
    CurveFields fields;
    fields.formula = TextOf(E7);
    fields.lower = TextOf(E5);
    fields.upper = TextOf(E6);
    fields.param = TextOf(E8);
    fields.stepWidth = Rx10->value();
    return fields;
}

void FieldsPanel::SetFields(const CurveFields& fields)
{
    ShowFormula(QString::fromStdString(fields.formula));
    E5->setText(QString::fromStdString(fields.lower));
    E6->setText(QString::fromStdString(fields.upper));
    E8->setText(QString::fromStdString(fields.param));
    Rx10->setValue(fields.stepWidth);
}

void FieldsPanel::ShowFormula(const QString& formula)
{
    ShowFromStart(E7, formula);
}

void FieldsPanel::Feed(PictureModel* model)
{
    const auto typed = [this, model] { model->SetTyped(Fields()); };
    for (UpperCaseEdit* field : {E7, E5, E6, E8})
        connect(field, &QLineEdit::textChanged, model, typed);
    connect(Rx10, &QDoubleSpinBox::valueChanged, model, typed);
    const auto grid = [this, model] { model->SetGrid(ShowGrid(), RotateGrid()); };
    connect(CB6, &QCheckBox::toggled, model, grid);
    connect(CB7, &QCheckBox::toggled, model, grid);
    typed();
    grid();
}

void FieldsPanel::SetGrid(bool show, bool rotate)
{
    CB6->setChecked(show);
    CB7->setChecked(rotate);
}

void FieldsPanel::SetZoomTips(const QString& zoomIn, const QString& zoomOut)
{
    SpeedButton1->setToolTip(zoomIn);
    SpeedButton2->setToolTip(zoomOut);
}

void FieldsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    E7->resize(width() - E7->x() - FormulaRightMargin, E7->height());
    SpeedButton1->move(width() - ZoomInFromRight, SpeedButton1->y());
    SpeedButton2->move(width() - ZoomOutFromRight, SpeedButton2->y());
}

int FieldsPanel::WantedWidth() const
{
    int widest = 0;
    for (const std::string& name : SortedPolarCurveNames()) {
        const std::optional<std::string> formula = CurveFormula(name);
        if (formula)
            widest =
                std::max(widest, E7->fontMetrics().horizontalAdvance(QString::fromStdString(Cp1252ToUtf8(*formula))));
    }
    // The text, its margins, the frame and the cursor behind the last character.
    const int frame = E7->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, E7);
    return E7->x() + widest + 2 * (EditTextMargin + frame) + 1 + FormulaRightMargin;
}
