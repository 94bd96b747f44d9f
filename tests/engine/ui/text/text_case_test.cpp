/*
 * Checks upper-casing both of whole UTF-8 strings, where a letter may expand into two, and of
 * single code points, where the result has to be one code point.
 */
#include "engine/ui/text/text_case.h"

#include <gtest/gtest.h>

#include "engine/ui/text/utf8.h"

namespace {

TEST(TextCase, UpperCasesTheGamesLanguages) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The string form knows nothing of markup, so <b> turns into <B>. A byte that is not valid
    // UTF-8 comes out as the replacement character U+FFFD, and the text after it is still
    // converted.
    const Case cases[] = {
        {"épicerie", "ÉPICERIE"},
        {"tiếng việt: đường phố", "TIẾNG VIỆT: ĐƯỜNG PHỐ"},
        {"aàảãáạăằẳẵắặâầẩẫấậbcdđeèẻẽéẹêềểễếệghiìỉĩíịklmnoòỏõóọôồổỗốộơờởỡớợpqrstuùủũúụưừửữứựvxyỳỷỹý"
         "ỵ",
         "AÀẢÃÁẠĂẰẲẴẮẶÂẦẨẪẤẬBCDĐEÈẺẼÉẸÊỀỂỄẾỆGHIÌỈĨÍỊKLMNOÒỎÕÓỌÔỒỔỖỐỘƠỜỞỠỚỢPQRSTUÙỦŨÚỤƯỪỬỮỨỰVXYỲỶỸÝ"
         "Ỵ"},
        {"àâçéèêëîïôûùüÿœæ", "ÀÂÇÉÈÊËÎÏÔÛÙÜŸŒÆ"},
        {"mañana, ¿qué? ¡sí! ñáíóú", "MAÑANA, ¿QUÉ? ¡SÍ! ÑÁÍÓÚ"},
        {"città perché", "CITTÀ PERCHÉ"},
        {"ação coração", "AÇÃO CORAÇÃO"},
        {"łódź šťž ǆ ı ſ", "ŁÓDŹ ŠŤŽ Ǆ I S"},
        {"straße", "STRASSE"},
        {"αβγ ως άέήίόύώ", "ΑΒΓ ΩΣ ΆΈΉΊΌΎΏ"},
        {"привет ёж ґ", "ПРИВЕТ ЁЖ Ґ"},
        {"Store #12 <b>ok</b>", "STORE #12 <B>OK</B>"},
        {"ALREADY UPPER 123 ÉÀ", "ALREADY UPPER 123 ÉÀ"},
        {"中文 \xF0\x9F\x98\x80", "中文 \xF0\x9F\x98\x80"},
        {"a\xFFz", "A\xEF\xBF\xBDZ"},
    };
    for (const Case& c : cases) EXPECT_EQ(hw::to_upper_utf8(c.in), c.out) << c.in;
}

TEST(TextCase, CapitalsAndUnmappedLettersStayPut) {
    // Upper-casing twice changes nothing, across every block the table covers.
    for (char32_t cp = 0; cp < 0x2000; cp++) {
        // Surrogates are halves of UTF-16 pairs, not characters. They lie above the loop's present
        // limit, so the check matters only if that limit is raised.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const char32_t up = hw::to_upper(cp);
        // A capital that mapped on to yet another letter would fail here.
        ASSERT_EQ(hw::to_upper(up), up) << std::hex << static_cast<unsigned>(cp);
    }
    EXPECT_EQ(hw::to_upper(U'ß'), U'ß');  // only the string form expands it
    EXPECT_EQ(hw::to_upper(0x1E9E), 0x1E9Eu);
    EXPECT_EQ(hw::to_upper(0x0138), 0x0138u);  // kra has no capital
}

}  // namespace
