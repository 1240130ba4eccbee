#include "core/RecordNames.h"

#include <gtest/gtest.h>

namespace {

// A name shows each byte as its Latin-1 letter, and each byte that draws
// nothing or moves the text as a blank: on one line, as long as it is.
TEST(RecordNames, ShowEachByteAsItsLetterAndEveryByteThatDrawsNothingAsABlank)
{
    const struct
    {
        const char *what;
        QByteArray name;
        QString shown;
    } cases[] = {
        {"a line break", QByteArray("Bass\nLead       "), QStringLiteral("Bass Lead       ")},
        {"a control of Latin-1's upper half first", QByteArray("\x9C" "Strings        "),
         QStringLiteral(" Strings        ")},
        {"wide letters", QByteArray("WWWW MMMM WWWW M"), QStringLiteral("WWWW MMMM WWWW M")},
        {"markup", QByteArray("<b>Pad</b> & Co "), QStringLiteral("<b>Pad</b> & Co ")},
        {"Latin-1 letters", QByteArray("Caf\xE9 D\xE9j\xE0 Vu    "), QString::fromLatin1("Caf\xE9 D\xE9j\xE0 Vu    ")},
        {"controls, DEL and a soft hyphen", QByteArray("\0\x01\x0A\x0D\x1B\x1F\x7F\x80\x85\x9F\xAD" "Pad  ", 16),
         QStringLiteral("           Pad  ")},
        {"the letters beside them", QByteArray("\x20\x7E\xA0\xAC\xAE\xFF"), QString::fromLatin1("\x20\x7E\xA0\xAC\xAE\xFF")},
        {"no bytes", QByteArray(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordNames::shown(c.name), c.shown);
    }
}

} // namespace
