/*
 * Pins the text that PARAM_LAB gives for a parameter kind and a raw value. One table covers
 * captions inside the lists, a second covers values just outside them and at the int limits, and
 * the last tests cover kinds without an end and the list lengths. The fixture loads the labels
 * before each test, because some captions may come from those tables.
 */
#include "core/Catalogue.h"
#include "core/Stores.h"
#include "core/ValueCaptions.h"

#include <gtest/gtest.h>

#include <climits>

using Module_ValCaps::PARAM_LAB;

namespace {

class ValueCaptions : public ::testing::Test
{
protected:
    // Runs before each test, so no test relies on labels that an earlier one loaded.
    void SetUp() override
    {
        Declaration_Module::initialize();
        Declarations::LoadLabels();
    }
};

struct Case
{
    int kind;
    int value;
    const char *caption;
};

} // namespace

TEST_F(ValueCaptions, OneCaptionPerKind)
{
    // The entries sit mostly at the ends of a range or where its format changes. Kind 2 shows
    // value minus 4, padded to two digits, from value 4 on, so 13 gives "PW 09" and 103 gives "PW
    // 99". Kind 37 shows plain numbers up to 150 and semitone steps from 151. Kind 111 counts
    // twelve notes to an octave, so 60 is 5 * 12 and gives "C5".
    const Case cases[] = {
        {2, 0, "OFF"},
        {2, 3, "SAW/TRI"},
        {2, 4, "PW 00"},
        {2, 13, "PW 09"},
        {2, 14, "PW 10"},
        {2, 103, "PW 99"},
        {11, 0, "Fixed Rate"},
        {11, 3, "Fixed Time Auto"},
        {37, 0, "0"},
        {37, 150, "150"},
        {37, 151, "32 st"},
        {37, 158, "1.5 st"},
        {37, 166, "1/16 st"},
        {38, 0, "Triangle"},
        {38, 3, "Pulse (square)"},
        {40, 0, "Off"},
        {40, 6, "Osc 1 Pulse Width"},
        {40, 47, "Feedback Gain"},
        {65, 0, "Off"},
        {65, 22, "Peak Hold"},
        {77, 47, "Feedback Gain"},
        {78, 47, "Feedback Gain"},
        {78, 48, "Seq 1 Slew"},
        {79, 1, "Osc 1 Freq"},
        {80, 48, "Seq 3 Slew"},
        {92, 0, "Half Note"},
        {92, 12, "64th N T"},
        {93, 0, "Range   0"},
        {93, 12, "Range   12"},
        {94, 3, "No G/R"},
        {94, 5, "Feedback Vol"},
        {95, 0, "Low Note "},
        {95, 2, "High Note "},
        {95, 5, "Last Note Hit RT"},
        {96, 0, "1 voice"},
        {96, 4, "All detune 3"},
        {97, 0, "Up"},
        {97, 14, "3 Oct Random"},
        {105, 0, "OSC1 FREQ"},
        {105, 1, "OSC1 Fine Freq"},
        {105, 2, "OSC1 Shape"},
        {105, 25, "Filter Env Amt"},
        {105, 99, "Key Mode"},
        {105, 100, "KeyMode Mode"},
        {105, 110, "Sequence 4 Destin"},
        {105, 120, "Seq 1 Step 1"},
        {105, 184, "Name Character 1"},
        {105, 199, "Name Character 16"},
        {111, 0, "C0"},
        {111, 60, "C5"},
        {111, 119, "B9"},
        {111, 120, "C10"},
        {111, 127, "G10"},
        {113, 0, "NORMAL"},
        {113, 1, "TOGGLE"},
        {119, 0, "8 Voice"},
        {119, 2, "Split"},
        {120, 0, "0"},
        {120, 125, "125"},
        {120, 126, "REST"},
        {120, 127, "RESET"},
        {12, 5, "5"},
        {12, -3, "-3"},
        {401, 48, "48"},
        {402, 48, "48"},
        {0, 255, "255"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PARAM_LAB(c.kind, c.value), QString::fromLatin1(c.caption))
            << "kind " << c.kind << " value " << c.value;
}

TEST_F(ValueCaptions, ValuesOutsideAListGiveTheEmptyCaption)
{
    // Mostly the first value past an end, where an unchecked table index would read out of bounds.
    // Kind 105 also has a gap inside its range, from 111 to 119.
    const Case cases[] = {
        {11, 4, ""},   {11, -1, ""},  {37, 167, ""}, {37, INT_MAX, ""}, {38, 5, ""},  {40, 48, ""},
        {40, -1, ""},  {65, 23, ""},  {77, 48, ""},  {79, 48, ""},      {78, 49, ""}, {80, 49, ""},
        {92, 13, ""},  {93, 13, ""},  {93, -1, ""},  {94, 6, ""},       {95, 6, ""},  {96, 5, ""},
        {97, 15, ""},  {105, 111, ""}, {105, 117, ""}, {105, 119, ""},  {105, 200, ""}, {105, -1, ""},
        {111, 132, ""}, {111, 166, ""}, {111, 167, ""}, {111, -25, ""}, {111, INT_MAX, ""}, {111, INT_MIN, ""},
        {113, 2, ""},  {119, 3, ""},  {119, INT_MIN, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PARAM_LAB(c.kind, c.value), QString()) << "kind " << c.kind << " value " << c.value;
}

TEST_F(ValueCaptions, KindsThatCaptionEveryValue)
{
    EXPECT_EQ(PARAM_LAB(2, 255), QStringLiteral("PW 251"));
    EXPECT_EQ(PARAM_LAB(2, -1), QStringLiteral("PW -5"));
    // The subtraction is done in 64 bits, since INT_MIN - 4 overflows an int.
    EXPECT_EQ(PARAM_LAB(2, INT_MIN), QStringLiteral("PW ") + QString::number(qint64(INT_MIN) - 4));
    EXPECT_EQ(PARAM_LAB(120, 255), QStringLiteral("255"));
    // -24 is two octaves below value 0, "C0", and is still captioned; -25 in the test above is
    // not.
    EXPECT_EQ(PARAM_LAB(111, -24), QStringLiteral("C-2"));
    EXPECT_EQ(PARAM_LAB(999, INT_MIN), QString::number(INT_MIN));
}

TEST_F(ValueCaptions, ListLengthsAsTheMenusSeeThem)
{
    struct Count
    {
        int kind;
        int captioned;
    };
    for (const Count &c : {Count{38, 5}, Count{92, 13}, Count{94, 6}, Count{40, 48}, Count{65, 23}, Count{97, 15}}) {
        int captioned = 0;
        // The longest list here has 48 entries, 0 to 47, so running to 50 also shows that captions
        // stop where the list does.
        for (int v = 0; v <= 50; ++v)
            if (!PARAM_LAB(c.kind, v).isEmpty())
                ++captioned;
        EXPECT_EQ(captioned, c.captioned) << "kind " << c.kind;
    }
    int knobDestinations = 0;
    for (int v = 0; v <= 255; ++v)
        if (!PARAM_LAB(105, v).isEmpty())
            ++knobDestinations;
    // 0 to 110 are 111 offsets and 120 to 199 are 80, which makes 191 captions.
    EXPECT_EQ(knobDestinations, 111 + 80); // offsets 0-110 and 120-199
}
