// What a one-line text box holds of the text given to it, typed, pasted or
// played from a script.

#include <gtest/gtest.h>

#include <string_view>

#include "toolkit/TextBox.h"

TEST(TextBox, HoldsOneLineWithoutControlCharactersCutToItsLimitInCodePoints)
{
    // Each case gives the text to a fresh box whose MaxLength is maxLength and expects Fit to
    // return held. As the "no limit" case shows, a maxLength of 0 sets no limit.
    struct Case {
        const char* what;
        std::string_view given;
        int maxLength;
        std::string_view held;
    };
    // The cases show the order Fit works in. The text ends at the first CR or LF, other controls
    // below space and DEL are dropped, and only what remains is counted against the limit, so
    // "\tA\tB\tC" with a limit of 2 holds "AB".
    const Case cases[] = {
        {"lines that read as commands", "Ann\nclose\nX", 10, "Ann"},
        {"a CR at the end", "Bob\r", 10, "Bob"},
        {"CR LF", "Cy\r\nDee", 10, "Cy"},
        {"a line break first", "\nAnn", 10, ""},
        {"tabs, NUL and DEL left out", {"B\to\0b\x7f!", 7}, 10, "Bob!"},
        {"every control below space",
         "\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x1f"
         "A",
         10, "A"},
        {"ten letters stay", "Abcdefghij", 10, "Abcdefghij"},
        {"eleven are cut", "Abcdefghijk", 10, "Abcdefghij"},
        {"the limit counts code points, not bytes", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9"},
        {"nor UTF-16 units", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {"controls do not count against the limit", "\tA\tB\tC", 2, "AB"},
        {"no limit", "A line longer than ten\rX", 0, "A line longer than ten"},
        {"spaces are kept", " Zo\xc3\xab  ", 10, " Zo\xc3\xab  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new box for each case keeps one case's limit from carrying into the next.
        tk::TextBox box("Text1");
        box.MaxLength(c.maxLength);
        EXPECT_EQ(box.Fit(c.given), c.held);
    }
}
