/*
 * Checks conversion between QString, UTF-8 and the single-byte Windows-1252 code page: currency
 * signs map to one byte each way, all 256 bytes round-trip, the direct UTF-8 path agrees with
 * Qt's, and characters outside the page become question marks.
 */
#include "ui/cp1252.h"

#include <gtest/gtest.h>

#include "values/code_page.h"

namespace quilvern {
namespace {

TEST(Cp1252, CurrencySignsAreSingleBytesBothWays) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("\u00A3\u20AC")), "\xA3\x80");
    EXPECT_EQ(FromCp1252("\xA3\x80"), QString::fromUtf8("\u00A3\u20AC"));
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

// The UTF-8 that files for other programs get agrees with Qt's reading of every byte.
TEST(Cp1252, EveryByteAsUtf8AsQtReadsIt) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Cp1252ToUtf8(all), FromCp1252(all).toUtf8().toStdString());
    // Byte 0x80, the euro sign, becomes three UTF-8 bytes, while 0xA3 and 0xE9 become two each.
    EXPECT_EQ(Cp1252ToUtf8("\x80 \xA3 \xE9"), "\xE2\x82\xAC \xC2\xA3 \xC3\xA9");
}

TEST(Cp1252, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u0416b\U0001F600c")), "a?b?c");
}

}  // namespace
}  // namespace quilvern
