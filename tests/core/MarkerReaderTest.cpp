/*
 * Checks a reader that cuts out the bytes between a start and an end marker, by running a table of
 * marker pairs and data through it.
 */
#include "core/MarkerReader.h"

#include <gtest/gtest.h>

using ZAD_FileL_Module::GET_DATA_FROM_FILE;

// The result leaves out both markers. In "early end unseen" the end marker at index 5 is passed
// over and the one at index 18 closes the result, so the early one stays in as payload. In "end at
// byte 14 seen" the marker sits exactly on the first index searched. Rows padded with 15 x's keep
// their markers clear of that limit.
TEST(MarkerReader, Cases)
{
    const struct {
        const char *what;
        QByteArray start;
        QByteArray end;
        QByteArray data;
        QByteArray result;
    } cases[] = {
        {"plain", "<<A>", "<A>>", "xxxxxxxxxxxxxxx<<A>payload<A>>tail", "payload"},
        {"markers meet", "<<A>", "<A>>", "xxxxxxxxxxxxxxx<<A><A>>", ""},
        {"no start", "<<A>", "<A>>", "xxxxxxxxxxxxxxxpayload<A>>", ""},
        {"no end", "<<A>", "<A>>", "<<A>payload and more and more", ""},
        {"end before start", "<<A>", "<A>>", "xxxxxxxxxxxxxxx<A>>payload<<A>", ""},
        {"first occurrences", "[", "]", "[0123456789abcd one] two]", "0123456789abcd one"},
        // The end marker is looked for from the 15th byte on: an earlier one is not seen.
        {"early end unseen", "S>", "<E", "S>abc<Edefghijklmn<Etail", "abc<Edefghijklmn"},
        {"end at byte 14 seen", "S>", "<E", "S>abcdefghijkl<Etail", "abcdefghijkl"},
        {"sysex framing", QByteArray(1, '\xF0'), QByteArray(1, '\xF7'),
         QByteArray("\xF0\x01\x26\x03", 4) + QByteArray(12, '\x10') + QByteArray("\x11\xF7", 2),
         QByteArray("\x01\x26\x03", 3) + QByteArray(12, '\x10') + QByteArray(1, '\x11')},
        {"empty data", "S>", "<E", "", ""},
        // An end marker that begins inside the start marker gives nothing.
        {"overlapping markers", "ABCDEFGHIJKLMNOPQ", "PQ", "ABCDEFGHIJKLMNOPQ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GET_DATA_FROM_FILE(c.start, c.end, c.data), c.result) << c.what;
}
