// Facility validation: labels, names and the numbers read for a facility.
#include "TestHost.h"

#include <gtest/gtest.h>

namespace {

// kind selects the rule set applied to text. message has to match the whole error text, so any
// change of wording in the validation must be repeated in the table.
struct STextCase {
    const char* name;
    int kind;
    const char* text;
    bool accepted;
    const char* message; // expected error text, or "" when accepted
};

class NodeTextValidation : public ::testing::TestWithParam<STextCase> {};

// target starts with a marker value, which proves that a refused text leaves the caller's string
// untouched, while an accepted one is copied into it unaltered. A refusal reports exactly one
// error, so validation has to stop at the first problem. The facility labelled "taken" is there
// for the duplicate cases, and F1 is the label quoted in the messages about names.
TEST_P(NodeTextValidation, AcceptsOrRejectsWithExactMessage) {
    const STextCase& c = GetParam();
    STestProject t;
    t.Add(10, 10, "taken");
    CNode node;
    node.label = "F1";
    std::string target = "unchanged";
    EXPECT_EQ(node.ValidateText(t.project, c.kind, c.text, target, nullptr), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(target, c.text);
        EXPECT_TRUE(t.host.errors.empty());
    } else {
        EXPECT_EQ(target, "unchanged");
        ASSERT_EQ(t.host.errors.size(), 1u);
        EXPECT_EQ(t.host.errors[0], c.message);
    }
}

// Lengths are tried just past their upper limits: 10 characters for a label of at most 9, and 64
// for a name of at most 63. The reserved word nul is refused in any mix of case. A successor
// refers to another facility, so it may be 0 or a label already in use, both of which a facility's
// own label may not be.
const STextCase kTextCases[] = {
    {"LabelTen", kValidateLabel, "10", true, ""},
    {"LabelUnderscore", kValidateLabel, "a_1", true, ""},
    {"LabelMixed", kValidateLabel, "Depot9", true, ""},
    {"LabelZero", kValidateLabel, "0", false, "Invalid facility label 0 equal to reserved labels 0 or nul"},
    {"LabelNulUpper", kValidateLabel, "NUL", false, "Invalid facility label NUL equal to reserved labels 0 or nul"},
    {"LabelNulMixed", kValidateLabel, "Nul", false, "Invalid facility label Nul equal to reserved labels 0 or nul"},
    {"LabelEmpty", kValidateLabel, "", false, "Invalid empty (null) facility label"},
    {"LabelTooLong", kValidateLabel, "abcdefghij", false,
     "Invalid facility label \"abcdefghij\" with length 10 outside range [1, 9]"},
    {"LabelBadChar", kValidateLabel, "a-b", false, "Invalid character \"-\" in facility label \"a-b\""},
    {"LabelDuplicate", kValidateLabel, "taken", false, "Invalid duplicate facility label \"taken\""},
    {"SuccessorMayBeZero", kValidateSuccessor, "0", true, ""},
    {"SuccessorMayBeTaken", kValidateSuccessor, "taken", true, ""},
    {"NameWithBlank", kValidateName, "Main depot", true, ""},
    {"NameWithHyphen", kValidateName, "North-East", false,
     "Invalid character \"-\" in facility name \"North-East\" for facility F1"},
    {"NameEmpty", kValidateName, "", false, "Invalid empty (null) facility name for facility F1"},
    {"NameTooLong", kValidateName, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false,
     "Invalid facility name \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\" with length 64 "
     "outside range [1, 63] for facility F1"},
    {"UnknownKind", 9, "x", false, "Invalid data item kind 9"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NodeTextValidation, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The duplicate check has to leave out the facility being validated. Otherwise confirming a
// facility with its label unchanged would fail against itself.
TEST(NodeValidation, OwnLabelRevalidates) {
    STestProject t;
    CNode* node = t.Add(1, 1, "Self");
    std::string target;
    EXPECT_TRUE(node->ValidateText(t.project, kValidateLabel, "Self", target, nullptr));
}

// The last argument is the data line the text was read from. When given, it is appended to the
// message with its tabs kept; the cases above pass nullptr and get the message alone.
TEST(NodeValidation, LineContextFollowsTheMessage) {
    STestProject t;
    CNode node;
    std::string target;
    EXPECT_FALSE(node.ValidateText(t.project, kValidateLabel, "0", target, "0\tName\t1\t2"));
    ASSERT_EQ(t.host.errors.size(), 1u);
    EXPECT_EQ(t.host.errors[0], "Invalid facility label 0 equal to reserved labels 0 or nul\n"
                                "in data line:\n0\tName\t1\t2");
}

// value is compared only for accepted texts, so the 0 in the refused rows carries no meaning.
struct SNumberCase {
    const char* name;
    int kind;
    const char* text;
    bool accepted;
    long value;
    const char* message;
};

class NodeNumberValidation : public ::testing::TestWithParam<SNumberCase> {};

// The world is deliberately small, x from -100 to 100 and y from -50 to 50, so the cases can sit
// on its limits and one step beyond. The marker -999 equals none of the accepted values and must
// survive a refusal.
TEST_P(NodeNumberValidation, ChecksRanges) {
    const SNumberCase& c = GetParam();
    STestProject t(CLonLatRect(-100, -50, 100, 50));
    CNode node;
    node.label = "F7";
    long target = -999;
    EXPECT_EQ(node.ValidateNumber(t.project, c.kind, c.text, target, nullptr), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(target, c.value);
    } else {
        EXPECT_EQ(target, -999);
        ASSERT_EQ(t.host.errors.size(), 1u);
        EXPECT_EQ(t.host.errors[0], c.message);
    }
}

// Has to stay above kNumberCases, which stores a pointer into this string: objects in one source
// file are initialized in order of definition. The value is far too large for a long, yet it must
// be reported as out of range and not as something other than a number, with the digits cut short
// in the message.
const std::string kThreeHundredNines(300, '9');

// World and size limits are inclusive. A shape or colour may be given by number or by name. An
// accepted colour is returned packed: index 34 is hexadecimal 22, which gives 0x01000022. The form
// #FF0000 is refused for a facility although DecodeColor itself reads such texts, so the
// restriction belongs to ValidateNumber.
const SNumberCase kNumberCases[] = {
    {"XOnWestLimit", kValidateX, "-100", true, -100, ""},
    {"XOnEastLimit", kValidateX, "100", true, 100, ""},
    {"XPastEast", kValidateX, "101", false, 0, "Invalid x coordinate 101 for facility F7 outside world x range [-100, 100]"},
    {"XNotANumber", kValidateX, "abc", false, 0, "Invalid x coordinate abc for facility F7: not a whole number"},
    {"XFraction", kValidateX, "1.5", false, 0, "Invalid x coordinate 1.5 for facility F7: not a whole number"},
    {"XThreeHundredDigits", kValidateX, kThreeHundredNines.c_str(), false, 0, "Invalid x coordinate 999999999999999999999999... (300 characters) for facility F7 outside world x range [-100, 100]"},
    {"SizeNotANumber", kValidateSize, "big", false, 0, "Invalid size big for facility F7: not a whole number"},
    {"YOnNorthLimit", kValidateY, "50", true, 50, ""},
    {"YPastSouth", kValidateY, "-51", false, 0, "Invalid y coordinate -51 for facility F7 outside world y range [-50, 50]"},
    {"SizeOne", kValidateSize, "1", true, 1, ""},
    {"Size1024", kValidateSize, "1024", true, 1024, ""},
    {"SizeZero", kValidateSize, "0", false, 0, "Invalid size 0 for facility F7 outside range [1, 1024]"},
    {"Size1025", kValidateSize, "1025", false, 0, "Invalid size 1025 for facility F7 outside range [1, 1024]"},
    {"ShapeByNumber", kValidateShape, "4", true, 4, ""},
    {"ShapeByName", kValidateShape, "diamond", true, 3, ""},
    {"ShapeFive", kValidateShape, "5", false, 0, "Invalid shape 5 for facility F7"},
    {"ColorByIndex", kValidateColor, "34", true, 0x01000022, ""},
    {"ColorByName", kValidateColor, "Red", true, 0x01000004, ""},
    {"ColorPastPalette", kValidateColor, "35", false, 0, "Invalid color 35 for facility F7"},
    {"ColorRgbRefused", kValidateColor, "#FF0000", false, 0, "Invalid color #FF0000 for facility F7"},
    {"SuccessorNegative", kValidateSuccessor, "-1", false, 0, "Invalid successor facility label -1 for facility F7"},
    {"SuccessorZero", kValidateSuccessor, "0", true, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, NodeNumberValidation, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// x = 1000 lies on the limit and is accepted, 1001 is refused. SetLocation must check before it
// stores anything, because the facility has to keep its old location when the exception leaves it.
TEST(NodeLocation, PointOnWorldLimitIsInsideAndOutsideIsRefused) {
    STestProject t;
    CNode* node = t.Add(1000, 0);
    EXPECT_EQ(node->location, CLonLatPoint(1000, 0));
    EXPECT_EQ(node->viewPoint, (SPoint{1000, 0}));
    EXPECT_THROW(node->SetLocation(t.project, 1001, 5), CUserException);
    EXPECT_EQ(node->location, CLonLatPoint(1000, 0));
    ASSERT_EQ(t.host.errors.size(), 1u);
}

// View y is the negated world y, so the centre is (100, -200). The size 5 is taken off at the left
// and top, giving 95 and -205; right and bottom get 5 + 1, giving 106 and -194. The symbol thus
// spans 2 * 5 + 1 = 11 units each way.
TEST(NodeLocation, SymbolRectFollowsViewPointAndSize) {
    STestProject t;
    CNode* node = t.Add(100, 200);
    node->SetSymbolSize(5);
    EXPECT_EQ(node->symbolRect, (SRect{95, -205, 106, -194}));
}

// GetColorName and DecodeColor have to stay inverse to each other, for palette colours as well as
// for colours built from red, green and blue parts. An unknown name gives -1.
TEST(NodeColors, NamesDecodeBackToTheirColors) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const CPRGB color = CPRGB::FromPaletteIndex(i);
        EXPECT_EQ(DecodeColor(GetColorName(color)), static_cast<long>(color.GetPacked())) << i;
    }
    const CPRGB rgb = CPRGB::FromRgb(1, 2, 254);
    EXPECT_EQ(DecodeColor(GetColorName(rgb)), static_cast<long>(rgb.GetPacked()));
    EXPECT_EQ(DecodeColor("NoSuchColor"), -1);
    EXPECT_EQ(DecodeColor("#0A0B0c"), static_cast<long>(CPRGB::FromRgb(10, 11, 12).GetPacked()));
    // Each text has the right length of seven characters, but a pair such as "+1", " 1", "-1" or
    // "0G" would get through a lenient parser like strtol. Every one of the six places must hold a
    // hexadecimal digit.
    for (const char* bad : {"#+1+2+3", "# 1 2 3", "#0A0B0G", "#-10B0C"})
        EXPECT_EQ(DecodeColor(bad), -1) << bad;
}

} // namespace
