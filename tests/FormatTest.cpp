// Numbers in texts are written and read the C way under any user locale.
#include "framework/Format.h"
#include "model/baselib/TextUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Checks that the number helpers write and read a decimal point even under a German locale that
// uses a comma. The fixture switches the C locale of the whole process before a test and puts the
// old one back afterwards, so other tests do not inherit it. A table of texts then fixes what
// counts as a number, and a last test covers long and padded output.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept as a string copy, because the next setlocale call may overwrite the text the
        // returned pointer refers to.
        previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5") << "the locale must really use a decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, previous.c_str()); }
    std::string previous;
};

TEST_F(DecimalCommaLocale, FormatWritesDecimalPoints) {
    EXPECT_EQ(Format("%9.2lf|%8.6lf|%d", 1234.5, 0.25, 1234567), "  1234.50|0.250000|1234567");
}

TEST_F(DecimalCommaLocale, ParsingReadsDecimalPointsOnly) {
    double value = 0;
    EXPECT_TRUE(ParseDouble("2.75", value));
    EXPECT_EQ(value, 2.75);
    EXPECT_FALSE(ParseDouble("2,75", value));
}

struct SNumberTextCase {
    const char* text;
    bool isLong;
    bool isDouble;
    double value;
};

class NumberParsing : public ::testing::TestWithParam<SNumberTextCase> {};

TEST_P(NumberParsing, TakesOneOptionalSignAndFiniteDecimalsOnly) {
    const SNumberTextCase& c = GetParam();
    // No text in the table stands for -7, so finding it afterwards proves that a refused text left
    // the output untouched.
    long whole = -7;
    double real = -7;
    EXPECT_EQ(ParseLong(c.text, whole), c.isLong);
    EXPECT_EQ(ParseDouble(c.text, real), c.isDouble);
    EXPECT_EQ(whole, c.isLong ? static_cast<long>(c.value) : -7);
    EXPECT_EQ(real, c.isDouble ? c.value : -7);
}

// 1e400 is beyond the range of a double (about 1.8e308) and must be refused, not read as infinity.
const SNumberTextCase kNumberTexts[] = {
    {"5", true, true, 5},      {"+5", true, true, 5},       {"-5", true, true, -5},
    {"+-5", false, false, 0},  {"-+5", false, false, 0},    {"++5", false, false, 0},
    {"+", false, false, 0},    {"", false, false, 0},       {"5 ", false, false, 0},
    {"2.5", false, true, 2.5}, {"+2.5e1", false, true, 25}, {"inf", false, false, 0},
    {"-inf", false, false, 0}, {"nan", false, false, 0},    {"1e400", false, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, NumberParsing, ::testing::ValuesIn(kNumberTexts));

TEST(FormatHelper, GrowsToAnyLength) {
    const std::string longText(5000, 'x');
    EXPECT_EQ(Format("<%s>", longText.c_str()).size(), 5002u);
    EXPECT_EQ(Format("%-*s|", 6, "ab"), "ab    |");
}

} // namespace
