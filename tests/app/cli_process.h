// The command-line program run as a user runs it: its exit status and what it printed, as text.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct CliOutcome {
    int exitCode;
    QString output;
    QString errors;
};

inline CliOutcome RunCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ROSETTARIUM_CLI), args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
