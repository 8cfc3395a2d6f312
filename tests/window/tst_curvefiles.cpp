// Curve files from outside the window: the window's command line (a curve file, --help,
// --version, refusals) and files dropped on the window, each offered for import after a question.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "cp1252/cp1252.h"
#include "curves/curvestore.h"
#include "window/owncurves.h"
#include "window/startarguments.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// One exported curve, version 1, with text fields for the range and P and a numeric step. Both
// import tests write it to a file.
const char* const ExportedCurve = R"json({
  "format": "rosettarium-curves",
  "version": 1,
  "curves": [
    {
      "name": "Halbe Rose",
      "formula": "P*SIN(3*W)",
      "from": "90",
      "to": "270",
      "p": "2",
      "step": 0.02
    }
  ]
}
)json";

// Splits a test row's line at spaces into the argument words, with "''" standing for an empty
// word. "-x --y k.json" gives three words, "''" gives one empty word and "" gives none.
std::vector<std::string> Words(const QString& line)
{
    std::vector<std::string> words;
    for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
        words.push_back(word == "''" ? std::string() : word.toStdString());
    return words;
}

} // namespace

// Each slot gets a new CurveStore and a newly opened window. The store's Read() shows what an
// import left behind.
class CurveFilesTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startArguments_data();
    void startArguments();
    void helpAndVersionTexts();
    void givenFileImportedAfterYes_data();
    void givenFileImportedAfterYes();
    void pathThatIsNoFileIsRefusedWithItsReason_data();
    void pathThatIsNoFileIsRefusedWithItsReason();
    void droppedFilesAreOffered();
    void dragsWithoutLocalFilesAreNotTaken();

private:
    QString WriteCurveFile(const QString& name, const char* text);
    // Answers the next question box with yes or no and notes its text.
    void AnswerQuestion(bool yes);
    QString questionText;

    std::unique_ptr<CurveStore> store;
};

void CurveFilesTest::initTestCase()
{
    StartProgram();
}

void CurveFilesTest::init()
{
    StartFresh();
    // The store is made fresh for every slot, before the window opens.
    store = std::make_unique<CurveStore>();
    // Cleared so that a question from an earlier slot cannot satisfy a later comparison.
    questionText.clear();
    Open(Wait::None);
}

void CurveFilesTest::cleanup()
{
    Close();
}

QString CurveFilesTest::WriteCurveFile(const QString& name, const char* text)
{
    const QString path = home->filePath(name);
    QFile file(path);
    // Failing to write every byte stops the whole test run, since the checks that follow would
    // read a broken file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != qint64(qstrlen(text)))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void CurveFilesTest::AnswerQuestion(bool yes)
{
    // The answer is queued with a zero timer, so it runs once an event loop turns. That happens
    // inside the modal box's own loop, so this must be set up before the call that asks.
    QTimer::singleShot(0, this, [this, yes] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Fails when no message box is the active modal widget.
        QVERIFY(question);
        questionText = question->text();
        question->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
}

void CurveFilesTest::startArguments_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("curveFile");
    QTest::addColumn<QString>("problem");
    // The requests are compared as ints, so the enum values are cast once here.
    const int showWindow = int(StartRequest::Window), help = int(StartRequest::Help),
              version = int(StartRequest::Version), refused = int(StartRequest::Refused);
    QTest::newRow("nothing") << "" << showWindow << ""
                             << "";
    QTest::newRow("a file") << "kurven.json" << showWindow << "kurven.json"
                            << "";
    QTest::newRow("help") << "--help" << help << ""
                          << "";
    QTest::newRow("short help") << "-h" << help << ""
                                << "";
    QTest::newRow("version") << "--version" << version << ""
                             << "";
    // Help beats version, and both beat any problem on the same line, in any order.
    QTest::newRow("help wins over version") << "--version --help" << help << ""
                                            << "";
    QTest::newRow("help wins over a problem") << "--bogus a b --help" << help << ""
                                              << "";
    QTest::newRow("version wins over a problem") << "--bogus --version" << version << ""
                                                 << "";
    QTest::newRow("unknown option") << "--bogus" << refused << ""
                                    << "unknown option --bogus";
    // Only the first unknown option is named, and "--y" and the file are not reported.
    QTest::newRow("first unknown option named") << "-x --y k.json" << refused << ""
                                                << "unknown option -x";
    QTest::newRow("two files") << "a.json b.json" << refused << ""
                               << "one curve file at a time (2 given)";
    QTest::newRow("empty name") << "''" << refused << ""
                                << "an empty file name";
    // After "--", every word is a file name, even one that looks like an option. A lone "-" is
    // also a file.
    QTest::newRow("after -- a dash is a file") << "-- --help" << showWindow << "--help"
                                               << "";
    QTest::newRow("a lone dash is a file") << "-" << showWindow << "-"
                                           << "";
}

void CurveFilesTest::startArguments()
{
    QFETCH(QString, line);
    QFETCH(int, request);
    QFETCH(QString, curveFile);
    QFETCH(QString, problem);
    // An empty line gives no words and a plain window request.
    const StartArguments arguments = ReadStartArguments(Words(line));
    QCOMPARE(int(arguments.request), request);
    QCOMPARE(QString::fromStdString(arguments.curveFile), curveFile);
    QCOMPARE(QString::fromStdString(arguments.problem), problem);
}

void CurveFilesTest::helpAndVersionTexts()
{
    // The version text is the program name, the build's version macro and a newline.
    QCOMPARE(QString::fromStdString(StartVersionText()), QStringLiteral("rosettarium " ROSETTARIUM_VERSION "\n"));
    const QString help = QString::fromStdString(StartHelpText());
    QVERIFY(help.startsWith("usage: rosettarium [CURVE-FILE]\n"));
    // Each option and the file placeholder must appear somewhere in the help.
    for (const char* option : {"--help", "--version", "CURVE-FILE"})
        QVERIFY2(help.contains(option), option);
}

void CurveFilesTest::givenFileImportedAfterYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("curves");
    QTest::newRow("yes") << true << 1;
    QTest::newRow("no") << false << 0;
}

void CurveFilesTest::givenFileImportedAfterYes()
{
    QFETCH(bool, yes);
    QFETCH(int, curves);
    const QString path = WriteCurveFile("kurven.json", ExportedCurve);
    // The answer is arranged before OfferImport, which asks with a modal box and returns only
    // after it has been answered.
    AnswerQuestion(yes);
    window->Curves()->OfferImport(path);
    QCOMPARE(questionText, QStringLiteral("Die Kurven aus „%1“ importieren?").arg(path));
    const CurveFileReading reading = store->Read();
    QCOMPARE(int(reading.curves.size()), curves);
    if (curves == 1) {
        // The name is stored in CP1252, so it is compared with the converted UTF-8 literal.
        QCOMPARE(reading.curves.at(0).name, Utf8ToCp1252("Halbe Rose"));
        QCOMPARE(reading.curves.at(0).formula, std::string("P*SIN(3*W)"));
        QVERIFY(window->Curves()->MessageBox);
        // After the import, a message box reports the count, here one curve.
        QVERIFY(window->Curves()->MessageBox->text().contains("1"));
    }
}

void CurveFilesTest::pathThatIsNoFileIsRefusedWithItsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "fehlt.json"
                             << "gibt es nicht";
    QTest::newRow("folder") << "ordner"
                            << "ist keine Datei";
}

void CurveFilesTest::pathThatIsNoFileIsRefusedWithItsReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // The folder is made in every row. Only the "folder" row points at it, while the "missing" row
    // points at a name that was never written.
    QVERIFY(QDir(home->path()).mkdir("ordner"));
    const QString path = home->filePath(name);
    window->Curves()->OfferImport(path);
    QVERIFY(window->Curves()->MessageBox);
    QCOMPARE(window->Curves()->MessageBox->text(),
             QStringLiteral("„%1“ %2; nichts wird importiert.").arg(path, reason));
    // A refusal leaves the store empty.
    QVERIFY(store->Read().curves.empty());
}

void CurveFilesTest::droppedFilesAreOffered()
{
    const QString path = WriteCurveFile("gezogen.json", ExportedCurve);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF place(300, 300);
    // The drag must be accepted on enter, or a real drop would never follow.
    QDragEnterEvent enter(place.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    QVERIFY(drop.isAccepted());
    // The question comes after the drop has returned.
    QVERIFY(store->Read().curves.empty());
    AnswerQuestion(true);
    // The check retries until the queued question has been answered and the curve stored.
    QTRY_COMPARE(int(store->Read().curves.size()), 1);
    QCOMPARE(questionText, QStringLiteral("Die Kurven aus „%1“ importieren?").arg(path));
}

void CurveFilesTest::dragsWithoutLocalFilesAreNotTaken()
{
    QMimeData text;
    text.setText("SIN(W)");
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/kurven.json")});
    // Plain text without URLs and a URL that is not a local file must both be refused.
    for (QMimeData* data : {&text, &remote}) {
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // Events start out accepted, so the flag is cleared first. Otherwise the check would pass
        // whether or not the window accepted the drag.
        enter.setAccepted(false);
        QApplication::sendEvent(window.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }
}

QTEST_MAIN(CurveFilesTest)
#include "tst_curvefiles.moc"
