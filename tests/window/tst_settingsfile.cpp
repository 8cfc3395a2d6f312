// Settings files that are no regular files: a FIFO in place of the settings file neither holds up
// the window nor is replaced, and the user is told; what each kind of file is called.
#include "window/usortier.h"

#include "../shared/window_fixture.h"

#include "files/datafolder.h"
#include "window/session.h"
#include "window/settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A window held up by the FIFO is let go after this long (a writer opens it), so that the test
// fails rather than hangs.
constexpr int RescueAfterSeconds = 20;

} // namespace

class SettingsFileTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void problemOfEachKind_data();
    void problemOfEachKind();
    void aFifoIsNotReadNorReplaced();

private:
    QString fifo;
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread rescuer;
};

void SettingsFileTest::initTestCase()
{
    StartProgram();
    QVERIFY(QDir(config.path()).mkpath(OrganisationName));
    fifo = config.filePath(QStringLiteral("%1/%2.conf").arg(OrganisationName, ApplicationName));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    rescuer = std::thread([this] {
        for (int tenth = 0; tenth < RescueAfterSeconds * 10 && !done; ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done)
            return;
        // A reader waiting on the FIFO gets its end of file.
        rescued = true;
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    });
}

void SettingsFileTest::cleanupTestCase()
{
    done = true;
    rescuer.join();
}

void SettingsFileTest::problemOfEachKind_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("what");

    const QString folder = config.path();
    QFile regular(folder + "/regular.conf");
    QVERIFY(regular.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(folder + "/regular.conf", folder + "/link-to-regular.conf"));
    QVERIFY(QFile::link(fifo, folder + "/link-to-fifo.conf"));
    QTest::newRow("regular") << folder + "/regular.conf"
                             << "";
    QTest::newRow("link to a regular file") << folder + "/link-to-regular.conf"
                                            << "";
    QTest::newRow("missing") << folder + "/missing.conf"
                             << "";
    QTest::newRow("fifo") << fifo << "eine benannte Pipe (FIFO)";
    QTest::newRow("link to a fifo") << folder + "/link-to-fifo.conf"
                                    << "eine benannte Pipe (FIFO)";
    QTest::newRow("folder") << folder << "ein Ordner";
    QTest::newRow("device") << "/dev/zero"
                            << "ein Gerät";
}

void SettingsFileTest::problemOfEachKind()
{
    QFETCH(QString, path);
    QFETCH(QString, what);

    const QString problem = SettingsFileProblem(path);
    if (what.isEmpty())
        QCOMPARE(problem, QString());
    else
        QCOMPARE(problem, QStringLiteral("Die Einstellungsdatei %1 ist %2; sie wird nicht gelesen, und die "
                                         "Einstellungen werden in dieser Sitzung nicht gespeichert.")
                              .arg(path, what));
}

void SettingsFileTest::aFifoIsNotReadNorReplaced()
{
    Open();
    QVERIFY(!rescued);
    QTRY_VERIFY(window->SettingsFileBox && window->SettingsFileBox->isVisible());
    QVERIFY2(window->SettingsFileBox->text().contains(fifo) &&
                 window->SettingsFileBox->text().contains("eine benannte Pipe (FIFO)"),
             qPrintable(window->SettingsFileBox->text()));
    QVERIFY(!window->LastSession()->RestoreAtStartAction->isChecked());
    // The session is kept elsewhere when the window closes: the FIFO stays.
    window->LastSession()->RestoreAtStartAction->setChecked(true);
    window->close();
    QSettings().sync();
    QVERIFY(!rescued);
    QVERIFY(QSettings().value("settings/restoreSessionAtStart").toBool());
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    Close();
}

QTEST_MAIN(SettingsFileTest)
#include "tst_settingsfile.moc"
