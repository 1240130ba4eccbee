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

// Other text from outside follows the same rule: every control, line break
// and separator, and the soft hyphen, shows as a blank; every other
// character (no-break spaces, letters beyond Latin-1) stays.
TEST(RecordNames, ShowATextOnOneLineWithEveryCharacterThatMovesItAsABlank)
{
    const struct
    {
        const char *what;
        QString text;
        QString shown;
    } cases[] = {
        {"line breaks", QStringLiteral("a\nb\rc\r\nd") + QChar(0x2028) + QStringLiteral("e") + QChar(0x2029) + QStringLiteral("f"),
         QStringLiteral("a b c  d e f")},
        {"controls and a soft hyphen", QStringLiteral("\x01\x1B\x7F") + QChar(0x85) + QChar(0x9F) + QChar(0xAD) + QStringLiteral("x"),
         QStringLiteral("      x")},
        {"no-break spaces and wide letters",
         QStringLiteral("W") + QChar(0x00A0) + QChar(0x2007) + QChar(0x202F) + QStringLiteral("\u00E9\u4E2D"),
         QStringLiteral("W") + QChar(0x00A0) + QChar(0x2007) + QChar(0x202F) + QStringLiteral("\u00E9\u4E2D")},
        {"an ampersand and markup", QStringLiteral("<b>&Pad</b>"), QStringLiteral("<b>&Pad</b>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordNames::shown(c.text), c.shown);
    }
}

} // namespace
