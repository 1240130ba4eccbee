#pragma once

#include "support/FakeFileDialogs.h"
#include "support/RecordBuilders.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

// Tests of the file readers and writers: a scratch folder, the file dialogs
// answered by the test, and every bank filled with known sounds.
class BankFilesFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    FakeFileDialogs dialogs;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestRecords::resetStores();
        TestRecords::fillBanks();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
};
