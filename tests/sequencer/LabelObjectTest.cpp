/*
 * Checks that a default LabelObject is still hidden and without a picture after SetLabel.
 */
#include "sequencer/LabelObject.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelObjectRecord, StartsEmpty)
{
    LabelObject record;
    record.SetLabel();
    EXPECT_FALSE(record.Visible);
    EXPECT_TRUE(record.SliderBack.isNull());
}

} // namespace
