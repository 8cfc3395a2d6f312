// Where the file dialogs open: the last folder chosen for each kind of file, else the pictures
// folder, else the home folder; never a missing folder, whose name the dialog would take for the
// file's. Home and settings live in temporary folders.
#include "window/lastfolders.h"
#include "window/usortier.h"

#include "files/datafolder.h"
#include "window/animationstudio.h"
#include "window/owncurves.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

class FileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startFolder_data();
    void startFolder();
    void rememberedFolder_data();
    void rememberedFolder();
    void eachDialogOpensWhereItsKindWasLastSaved();

private:
    // Answers the next file dialog: notes its folder and file name, then chooses path (or cancels
    // for an empty one).
    void AnswerFileDialog(const QString& path);

    QTemporaryDir config;
    std::unique_ptr<QTemporaryDir> home;
    QString dialogFolder;
    QString dialogName;
};

void FileDialogsTest::initTestCase()
{
    QApplication::setOrganizationName(OrganisationName);
    QApplication::setApplicationName(ApplicationName);
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void FileDialogsTest::init()
{
    home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", home->path().toUtf8());
    qputenv("XDG_DATA_HOME", home->filePath("data").toUtf8());
    QSettings().clear();
}

void FileDialogsTest::cleanup()
{
    home.reset();
}

void FileDialogsTest::startFolder_data()
{
    QTest::addColumn<QString>("kept"); // "" none, else a folder under home
    QTest::addColumn<bool>("keptExists");
    QTest::addColumn<bool>("picturesExist");
    QTest::addColumn<QString>("expected"); // under home; "." is home itself

    QTest::newRow("nothing kept, no pictures folder: home") << "" << false << false << ".";
    QTest::newRow("nothing kept: the pictures folder") << "" << false << true << "Pictures";
    QTest::newRow("the kept folder") << "Bilder/Rosen" << true << true << "Bilder/Rosen";
    QTest::newRow("kept folder gone: the pictures folder") << "Weg" << false << true << "Pictures";
    QTest::newRow("kept folder gone, no pictures folder: home") << "Weg" << false << false << ".";
}

void FileDialogsTest::startFolder()
{
    QFETCH(QString, kept);
    QFETCH(bool, keptExists);
    QFETCH(bool, picturesExist);
    QFETCH(QString, expected);
    const QDir homeDir(home->path());
    if (picturesExist)
        QVERIFY(homeDir.mkpath("Pictures"));
    if (!kept.isEmpty()) {
        QVERIFY(homeDir.mkpath(kept));
        RememberFolder(FileKind::Picture, homeDir.filePath(kept + "/bild.png"));
        if (!keptExists)
            QVERIFY(QDir(homeDir.filePath(kept)).removeRecursively());
    }
    QCOMPARE(QDir(StartFolder(FileKind::Picture)), QDir(homeDir.filePath(expected)));
    QCOMPARE(QDir(StartFolder(FileKind::Pdf)), QDir(homeDir.filePath(picturesExist ? "Pictures" : ".")));
    QVERIFY(homeDir.mkpath("Documents"));
    QCOMPARE(QDir(StartFolder(FileKind::Pdf)), QDir(homeDir.filePath("Documents")));
    QVERIFY(homeDir.rmdir("Documents"));
    // The other kinds keep nothing of it.
    const QString otherwise = homeDir.filePath(picturesExist ? "Pictures" : ".");
    for (const FileKind other : {FileKind::Animation, FileKind::CurveFile})
        QCOMPARE(QDir(StartFolder(other)), QDir(otherwise));
}

void FileDialogsTest::rememberedFolder_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected"); // "" keeps nothing
    QTest::newRow("a file's folder") << "a/b/bild.png"
                                     << "a/b";
    QTest::newRow("a folder of frames: the folder it is in") << "a/b/frames/"
                                                             << "a/b";
    QTest::newRow("a missing folder is not kept") << "gone/bild.png"
                                                  << "";
}

void FileDialogsTest::rememberedFolder()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    const QDir homeDir(home->path());
    QVERIFY(homeDir.mkpath("a/b"));
    RememberFolder(FileKind::Animation, homeDir.filePath(chosen));
    QCOMPARE(QDir(StartFolder(FileKind::Animation)), QDir(homeDir.filePath(expected.isEmpty() ? "." : expected)));
}

void FileDialogsTest::AnswerFileDialog(const QString& path)
{
    QTimer::singleShot(0, this, [this, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialogFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        dialogName = name ? name->text() : QStringLiteral("?");
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept is protected
    });
}

void FileDialogsTest::eachDialogOpensWhereItsKindWasLastSaved()
{
    const QDir homeDir(home->path());
    QVERIFY(homeDir.mkpath("Rosen"));
    Tfsortier window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* save = window.findChild<QAction*>("SaveAction");
    auto* saveAnimation = window.findChild<AnimationStudio*>()->SaveAnimationAction;

    // No pictures folder: home, and no folder's name taken for the file's.
    AnswerFileDialog(homeDir.filePath("Rosen/rose.png"));
    save->trigger();
    QCOMPARE(QDir(dialogFolder), homeDir);
    QCOMPARE(dialogName, QString());
    QVERIFY(QFileInfo(homeDir.filePath("Rosen/rose.png")).isFile());

    AnswerFileDialog(QString());
    save->trigger();
    QCOMPARE(QDir(dialogFolder), QDir(homeDir.filePath("Rosen")));
    // A curve that changes with P, so that the animation is asked for its file at once.
    window.findChild<QLineEdit*>("E7")->setText("P*W");
    window.PB6P();
    AnswerFileDialog(QString());
    saveAnimation->trigger();
    QCOMPARE(QDir(dialogFolder), homeDir);

    // Kept across windows, in the settings.
    QVERIFY(QSettings().contains("folders/pictures"));
    QVERIFY(homeDir.mkpath("Kurven"));
    AnswerFileDialog(homeDir.filePath("Kurven/meine.json"));
    window.Curves()->ExportCurvesAction->trigger();
    QCOMPARE(dialogName, QString("kurven.json"));
    QTRY_VERIFY(window.Curves()->MessageBox);
    window.Curves()->MessageBox->close();
    AnswerFileDialog(QString());
    window.Curves()->ImportCurvesAction->trigger();
    QCOMPARE(QDir(dialogFolder), QDir(homeDir.filePath("Kurven")));
}

QTEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
