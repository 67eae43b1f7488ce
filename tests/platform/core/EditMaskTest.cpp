#include "platform/core/EditMask.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

// The runtime library's edit masks: what an edit shows of a stored text, and
// what it stores of what was typed.

TEST(EditMask, StoresWhatWasTyped) {
    struct Case {
        const char* mask;
        const char* typed;   // the edit's text, the mask's blank where nothing is
        const char* stored;  // null: refused
    } cases[] = {
        {"!99:99;1; ", "09:30", "09:30"},
        {"!99:99;1; ", "9 :30", " 9:30"},  // the left-out digit's blank goes in front
        {"!99:99;1; ", "  :  ", ""},       // emptied to its literals
        {"!99:99;1; ", "  :3 ", "  : 3"},
        {"99:99;1; ", " 9:30", "9 :30"},  // without ! the blank goes to the end
        {"!99/99/00;1;_", "1_/5_/26", " 1/ 5/26"},
        {"!99/99/00;1;_", "__/__/__", ""},
        {"!99/99/00;1;_", "01/15/__", nullptr},  // 0 needs a digit
        {"!99/99/00;1;_", "01/15/2_", nullptr},
        {"000-0000;0;_", "555-1234", "5551234"},  // literals left out
        {"000-0000;0;_", "555-123_", nullptr},
        {">LL-00", "ab-12", "AB-12"},  // no options: literals kept, "_" the blank
        {"\\;99;0;*", ";1*", "1 "},    // an escaped separator is a literal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
        const core::EditMask mask{QString::fromLatin1(c.mask)};
        if (!c.stored) {
            EXPECT_THROW(mask.StoredText(QString::fromLatin1(c.typed)), EDBEditError);
            continue;
        }
        EXPECT_EQ(mask.StoredText(QString::fromLatin1(c.typed)), QLatin1String(c.stored));
    }
}

TEST(EditMask, ShowsAStoredTextInItsPlaces) {
    struct Case {
        const char* mask;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"!99:99;1; ", "", "  :  "},
        {"!99:99;1; ", "09:30", "09:30"},
        {"!99:99;1; ", "9:30", " 9:30"},
        {"!99:99;1; ", "25:70", "25:70"},
        {"99:99;1;_", "9:3", "9_:3_"},
        {"!99/99/00;1;_", "", "__/__/__"},
        {"!99/99/00;1;_", "1/15/2026", "_1/15/26"},  // a four-digit year keeps its end
        {"000-0000;0;_", "5551234", "555-1234"},
        {"!000-0000;0;_", "1234", "___-1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.stored);
        EXPECT_EQ(
            core::EditMask(QString::fromLatin1(c.mask)).EditText(QString::fromLatin1(c.stored)),
            QLatin1String(c.shown));
    }
}
