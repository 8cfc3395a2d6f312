// One rule for decimal numbers in the whole window, under the C locale and a comma locale alike:
// shown with a point, typed with a point or a comma. Δ takes typed values to hundredths.
#include "window/animationsettingsdialog.h"
#include "window/usortier.h"

#include <QActionGroup>
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

// Each test slot is fed row by row from its _data slot, and cleanup runs after every row, so each
// row gets its own window and the locale never carries over.
class DecimalPointTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void numbersShowAPoint_data();
    void numbersShowAPoint();
    void typedNumbersTakeAPointOrAComma_data();
    void typedNumbersTakeAPointOrAComma();
    void stepWidthTakesTypedValues_data();
    void stepWidthTakesTypedValues();

private:
    // Sets the default locale before the window is built, so the window is made under the row's
    // locale. A failing QVERIFY here returns from Show only, and the calling test goes on.
    void Show(const QLocale& locale);
    // Selects what the spin box shows, types text key by key and finishes with Enter.
    static void TypeInto(QDoubleSpinBox* box, const QString& text);

    // Owned here and destroyed in cleanup, so it is null between rows.
    std::unique_ptr<Tfsortier> window;
};

void DecimalPointTest::Show(const QLocale& locale)
{
    QLocale::setDefault(locale);
    window = std::make_unique<Tfsortier>();
    window->show();
    // Waiting for exposure and then for activation makes focus and key clicks reach the window.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void DecimalPointTest::cleanup()
{
    window.reset();
    // Restoring the C locale makes the rows and tests that follow start from it.
    QLocale::setDefault(QLocale::c());
}

void DecimalPointTest::TypeInto(QDoubleSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    // Delete clears the selected text, so the typed keys are not mixed with what the box showed.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    // Return ends the edit, so the box rounds or clamps the text and shows the value in its own
    // format, e.g. 0.123 is shown as 0.12.
    QTest::keyClick(box, Qt::Key_Return);
}

void DecimalPointTest::numbersShowAPoint_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    // In de_DE the decimal separator is a comma and the group separator is a point, so this row
    // shows whether the window keeps its own format.
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
}

void DecimalPointTest::numbersShowAPoint()
{
    QFETCH(QLocale, locale);
    Show(locale);

    // The step width box starts at 0.02, shown with a point under both locales.
    QCOMPARE(window->findChild<QDoubleSpinBox*>("Rx10")->text(), QString("0.02"));
    // P after an animation step.
    for (QAction* action : window->AnimationMenu()->actions())
        if (action->text() == "Einzelschritt &vor")
            action->trigger();
    // E8 has to read 1.02 after exactly one step. If no action bears that text, nothing is
    // triggered and this compare fails.
    QCOMPARE(window->findChild<QLineEdit*>("E8")->text(), QString("1.02"));

    // Built on the stack with the window as parent, it is destroyed when the function returns,
    // before cleanup destroys the window, so the parent never deletes it.
    AnimationSettingsDialog settings(window->Animation(), window.get());
    QCOMPARE(settings.PFrom->text(), QString("-10.00"));
    QCOMPARE(settings.PTo->text(), QString("10.00"));

    QStringList steps;
    for (const QAction* action : window->findChild<QActionGroup*>("SamplingSteps")->actions())
        steps << action->text();
    // '&' marks the mnemonic letter. Even under de_DE the labels keep a point, as in "0.&5°".
    QCOMPARE(steps, QStringList({"&1°", "0.&5°", "0.&2°", "&0.1°"}));

    // The read-out at R = 1, 45 degrees of the start picture (pole at 379, 345; 305 pixels for 2.4).
    auto* PB6 = window->findChild<QWidget*>("PB6");
    // 305 / 2.4 ≈ 127.08 pixels per unit, times sqrt(0.5) ≈ 89.86, puts the pointer near (468.86,
    // 255.14), where x = cos 45° ≈ 0.707.
    const double diagonal = 305 / 2.4 * std::sqrt(0.5);
    const QPointF position(379 + diagonal, 345 - diagonal);
    QMouseEvent move(QEvent::MouseMove, position, PB6->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the event at once, so the label is already updated when the checks below
    // run.
    QApplication::sendEvent(PB6, &move);
    QVERIFY(window->ReadoutLabel()->text().contains("x = 0.707"));
    QVERIFY(!window->ReadoutLabel()->text().contains(','));

    // Thousands apart by a narrow space, not by a point: 0.1 degrees over 0 .. 360 without W = 0.
    window->findChild<QActionGroup*>("SamplingSteps")->actions()[3]->trigger();
    // 360 / 0.1 gives 3600 points. The same U+202F is expected under C too, so grouping does not
    // follow the locale.
    QCOMPARE(window->RunStatusLabel()->text(), QString::fromUtf8("3\u202F600 Punkte gezeichnet"));
}

void DecimalPointTest::typedNumbersTakeAPointOrAComma_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("C, point") << QLocale::c() << "2.5" << 2.5 << "2.50";
    QTest::newRow("C, comma") << QLocale::c() << "2,5" << 2.5 << "2.50";
    QTest::newRow("de_DE, point") << german << "2.5" << 2.5 << "2.50";
    QTest::newRow("de_DE, comma") << german << "2,5" << 2.5 << "2.50";
    // A negative value typed with a comma is shown with two decimals and a point.
    QTest::newRow("de_DE, negative comma") << german << "-3,25" << -3.25 << "-3.25";
}

// In the animation settings, where P's range is typed.
void DecimalPointTest::typedNumbersTakeAPointOrAComma()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    Show(locale);

    AnimationSettingsDialog settings(window->Animation(), window.get());
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    settings.activateWindow();
    // The dialog must be active for the focus moves below to take effect.
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    settings.PTo->setFocus();
    settings.PTo->selectAll();
    QTest::keyClick(settings.PTo, Qt::Key_Delete);
    QTest::keyClicks(settings.PTo, typed);
    // Moving the focus away ends the edit of PTo. No Return is pressed here, unlike in TypeInto.
    settings.PFrom->setFocus();
    QCOMPARE(settings.PTo->value(), value);
    QCOMPARE(settings.PTo->text(), shown);
}

void DecimalPointTest::stepWidthTakesTypedValues_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("point") << "0.05" << 0.05 << "0.05";
    QTest::newRow("comma") << "0,07" << 0.07 << "0.07";
    QTest::newRow("negative") << "-0.15" << -0.15 << "-0.15";
    QTest::newRow("no leading zero") << ".1" << 0.1 << "0.10";
    // 0.123 is taken to hundredths, which gives 0.12.
    QTest::newRow("rounded to hundredths") << "0.123" << 0.12 << "0.12";
    // 0.125 is exactly 1/8 in binary, so this is a true tie, and it goes down to the even 0.12.
    QTest::newRow("a half goes to even") << "0.125" << 0.12 << "0.12";
    QTest::newRow("zero") << "0" << 0.0 << "0.00";
    // The range ends at 0.2 on top and at -0.2 below, as this row and the next show: 0.5 becomes
    // 0.2 and -3 becomes -0.2.
    QTest::newRow("above the range") << "0.5" << 0.2 << "0.20";
    QTest::newRow("below the range") << "-3" << -0.2 << "-0.20";
    // Text that is not a number is not taken. The box keeps its starting 0.02, as it does when
    // nothing is typed.
    QTest::newRow("letters refused") << "x" << 0.02 << "0.02";
    QTest::newRow("nothing typed") << "" << 0.02 << "0.02";
}

void DecimalPointTest::stepWidthTakesTypedValues()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // Only de_DE is used here, where a comma is the native separator.
    Show(QLocale(QLocale::German, QLocale::Germany));

    auto* Rx10 = window->findChild<QDoubleSpinBox*>("Rx10");
    TypeInto(Rx10, typed);
    QCOMPARE(Rx10->value(), value);
    QCOMPARE(Rx10->text(), shown);
    // The arrows step on from the typed value.
    QTest::keyClick(Rx10, Qt::Key_Down);
    // Down lowers the value by 0.01 but not below -0.2: 0.05 goes to 0.04, and -0.2 stays at -0.2.
    // QCOMPARE on doubles is fuzzy, so 0.05 - 0.01 = 0.04000000000000001 still matches.
    QCOMPARE(Rx10->value(), std::max(value - 0.01, -0.2));
}

QTEST_MAIN(DecimalPointTest)
#include "tst_decimalpoint.moc"
