// The window under use that once trapped or garbled: a fault during the animation, typing P while
// the animation runs, Enter in the fields.
#include "window/usortier.h"

#include "formula/fktint.h"

#include <QtTest>
#include <memory>

namespace {

// Draws up to P = 1.94 and faults from P = 1.96 on: x + sqrt(x * x + 1) inside ARSINH becomes 0
// and its logarithm divides by zero.
const QString FaultsAbove195 = "ARSINH(0-P*2200000000)";
// Long enough that no tick of the real timer comes between the steps of a test.
constexpr int NoTickMs = 3600 * 1000;

} // namespace

class AnimationTrapsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void faultStopsTheAnimationWithOneBox();
    void faultReadingPStopsTheAnimation();
    void typingPDuringTheAnimation();
    void leavingPHandsItToTheTypedText();
    void aSelectionInPSurvivesTheTicks();
    void leavingPUnchangedShowsTheAnimationsValue();
    void enterDraws_data();
    void enterDraws();

private:
    void StartAnimationWithoutTicks();
    void TypeIntoP(const QString& text);

    std::unique_ptr<Tfsortier> window;
};

void AnimationTrapsTest::init()
{
    window = std::make_unique<Tfsortier>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void AnimationTrapsTest::cleanup()
{
    window.reset();
}

void AnimationTrapsTest::StartAnimationWithoutTicks()
{
    auto* Timer3 = window->findChild<QTimer*>("Timer3");
    Timer3->setInterval(NoTickMs);
    QTest::mouseClick(window->findChild<QPushButton*>("D20"), Qt::LeftButton);
    QVERIFY(Timer3->isActive());
}

void AnimationTrapsTest::TypeIntoP(const QString& text)
{
    QTest::keyClicks(window->findChild<QLineEdit*>("E8"), text);
}

// The real timer runs until the fault: after the box is up, no tick may come, however long it stays.
void AnimationTrapsTest::faultStopsTheAnimationWithOneBox()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    auto* D20 = window->findChild<QPushButton*>("D20");
    auto* Timer3 = window->findChild<QTimer*>("Timer3");
    window->findChild<QLineEdit*>("E7")->setText(FaultsAbove195);
    E8->setText("1.9");
    QTest::mouseClick(D20, Qt::LeftButton);
    QTRY_VERIFY(window->FaultBox);
    QVERIFY(!Timer3->isActive());
    QCOMPARE(D20->text(), QString("Simulation"));
    QCOMPARE(E8->text(), QString("1.96"));
    QTRY_VERIFY(window->FaultBox->isVisible());
    // Ticks come from Timer3 alone: stopped, it has nothing left to deliver once the events
    // queued with the box have run.
    QCoreApplication::processEvents();
    QVERIFY(!Timer3->isActive());
    QCOMPARE(window->findChildren<QMessageBox*>().size(), 1);
    QCOMPARE(E8->text(), QString("1.96"));

    QTest::mouseClick(window->FaultBox->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!window->FaultBox);
    QCoreApplication::processEvents();
    QVERIFY(!window->FaultBox);
    QVERIFY(!Timer3->isActive());
    QCOMPARE(E8->text(), QString("1.96"));
}

void AnimationTrapsTest::faultReadingPStopsTheAnimation()
{
    StartAnimationWithoutTicks();
    window->findChild<QLineEdit*>("E8")->setText("ARSINH(-10000000000)");
    window->Timer3Timer();
    QVERIFY(window->FaultBox);
    QVERIFY(!window->findChild<QTimer*>("Timer3")->isActive());
    QCOMPARE(window->findChild<QPushButton*>("D20")->text(), QString("Simulation"));
}

// Typing 7.5 between ticks: the ticks neither touch the text nor take it before Enter.
void AnimationTrapsTest::typingPDuringTheAnimation()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    E8->setText("1");
    StartAnimationWithoutTicks();
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("1.02"));

    E8->setFocus();
    E8->selectAll();
    TypeIntoP("7");
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("7"));
    QCOMPARE(ParamP, 1.04);
    TypeIntoP(".");
    window->Timer3Timer();
    TypeIntoP("5");
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("7.5"));
    QCOMPARE(ParamP, 1.08);

    QTest::keyClick(E8, Qt::Key_Return);
    QCOMPARE(ParamP, 7.5);
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("7.52"));
}

void AnimationTrapsTest::leavingPHandsItToTheTypedText()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    E8->setText("1");
    StartAnimationWithoutTicks();
    E8->setFocus();
    E8->selectAll();
    TypeIntoP("-3");
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("-3"));
    window->findChild<QLineEdit*>("E7")->setFocus();
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("-2.98"));
}

// Selecting the text and typing a moment later, as a user does: the ticks between the two neither
// drop the selection nor rewrite the text, so the typed value replaces it whole.
void AnimationTrapsTest::aSelectionInPSurvivesTheTicks()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    E8->setText("1");
    StartAnimationWithoutTicks();
    window->Timer3Timer();
    E8->setFocus();
    E8->selectAll();
    window->Timer3Timer();
    window->Timer3Timer();
    QCOMPARE(E8->selectedText(), QString("1.02"));
    QCOMPARE(ParamP, 1.06);
    TypeIntoP("7.5");
    QTest::keyClick(E8, Qt::Key_Return);
    QCOMPARE(ParamP, 7.5);
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("7.52"));
}

void AnimationTrapsTest::leavingPUnchangedShowsTheAnimationsValue()
{
    auto* E8 = window->findChild<QLineEdit*>("E8");
    E8->setText("1");
    StartAnimationWithoutTicks();
    E8->setFocus();
    window->Timer3Timer();
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("1"));
    window->findChild<QLineEdit*>("E7")->setFocus();
    QCOMPARE(E8->text(), QString("1.04"));
    window->Timer3Timer();
    QCOMPARE(E8->text(), QString("1.06"));
}

void AnimationTrapsTest::enterDraws_data()
{
    QTest::addColumn<int>("field");
    for (int field = 0; field < 4; ++field)
        QTest::newRow(QByteArray::number(field)) << field;
}

// E8 holding P+1 counts the runs.
void AnimationTrapsTest::enterDraws()
{
    QFETCH(int, field);
    const char* const fields[] = {"E7", "E5", "E6", "E8"};
    window->findChild<QLineEdit*>("E8")->setText("P+1");
    QTest::mouseClick(window->findChild<QPushButton*>("d22"), Qt::LeftButton);
    QCoreApplication::processEvents();
    const double before = ParamP;
    QLineEdit* entered = window->findChild<QLineEdit*>(fields[field]);
    entered->setFocus();
    QTest::keyClick(entered, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(ParamP, before + 1);
}

QTEST_MAIN(AnimationTrapsTest)
#include "tst_animation_traps.moc"
