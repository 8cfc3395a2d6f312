// The set-up the window tests share. A test class derives from WindowFixture beside QObject and
// calls it from its slots:
//   initTestCase  StartProgram(): the program's names, its settings in a folder of the test's own
//   init          StartFresh(): no settings, an empty data folder for the own curves; then Open():
//                 the window made and shown
//   cleanup       Close()
#pragma once

#include "files/datafolder.h"
#include "window/usortier.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class WindowFixture {
protected:
    // How long Open waits: not at all, until the window is on screen, or until it has the keyboard.
    enum class Wait { None, Exposed, Active };

    // QSettings finds its folder once per process: one for all tests, emptied before each.
    void StartProgram()
    {
        QApplication::setOrganizationName(OrganisationName);
        QApplication::setApplicationName(ApplicationName);
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    // The own curves go to a new folder, never the user's; the last one is removed.
    void StartFresh()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", home->filePath("data").toUtf8());
        QSettings().clear();
    }

    // A new window in place of the last one, shown.
    void Open(Wait wait = Wait::Exposed)
    {
        window = std::make_unique<Tfsortier>();
        window->show();
        if (wait == Wait::None)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (wait == Wait::Exposed)
            return;
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void Close() { window.reset(); }

    QTemporaryDir config;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<Tfsortier> window;
};
