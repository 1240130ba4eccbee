/*
 * Cuts each section of the built-in bank text out between its opening and closing markers and
 * checks its size; a fifth program bank, number 4, has to come back empty.
 */
#include "core/FactoryBanks.h"
#include "core/MarkerReader.h"

#include <gtest/gtest.h>


using ZAD_FileL_Module::GET_DATA_FROM_FILE;

TEST(FactoryBanks, AllFiveSectionsHaveTheirExactLengths)
{
    const QByteArray &text = FactoryBanks::text();
    ASSERT_FALSE(text.isEmpty());
    for (int bank = 0; bank < 4; ++bank) {
        const QByteArray n = QByteArray::number(bank);
        EXPECT_EQ(GET_DATA_FROM_FILE("T4 PrgBnk " + n + ">", "<T4 PrgBnk " + n, text).size(), 51200) << bank;
    }
    EXPECT_EQ(GET_DATA_FROM_FILE("T4 CmbBnk 0>", "<T4 CmbBnk 0", text).size(), 131072);
    EXPECT_TRUE(GET_DATA_FROM_FILE("T4 PrgBnk 4>", "<T4 PrgBnk 4", text).isEmpty());
}
