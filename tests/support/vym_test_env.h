#pragma once

#include "support/vym_bound.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

// Runs the main thread's event loop until the condition holds or the bound passes. The bound is
// stretched here (ScaledBound): callers pass it plain.
bool WaitUntil(const std::function<bool()>& condition, int boundMs = 5000);

// Delivers everything already posted to the main thread.
void DrainEvents();

QByteArray ReadFileBytes(const QString& path);

// Permission bits of a file as an octal number (0600), 0 when it does not exist.
int FileMode(const QString& path);

// A fresh program folder for each test: VYM_APP_DIR points at a temporary folder.
class AppDirTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString AppPath(const QString& relative) const;
    // Copies the shipped "res/" and "lang/" folders of the build into this program folder.
    void CopyShippedFolders() const;

    QTemporaryDir m_oAppDir;

private:
    QByteArray m_oPrevious;
};
