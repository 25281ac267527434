// The persistent-object archive: encodings of counts, strings and integers, object
// references with class tags and back-references, and refusal of corrupt input.
#include "framework/Archive.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <memory>
#include <vector>

namespace {

// The smallest useful persistent object: its content is one 32-bit integer, so it adds exactly
// four bytes after its tag.
class CThing : public CObject {
public:
    const char* GetRuntimeClassName() const override { return "CThing"; }
    // One method serves both directions. The schema is taken from the archive only when loading,
    // so on a stored object it stays 0.
    void Serialize(CArchive& archive) override {
        if (archive.IsStoring())
            archive.WriteInt32(value);
        else
            value = archive.ReadInt32(), schema = archive.GetObjectSchema();
    }
    int32_t value = 0;
    uint16_t schema = 0;
};

// Inherits the content and differs only in its class name. It serves as a second class for the
// tags and as the wrong class in the corrupt cases.
class COther : public CThing {
public:
    const char* GetRuntimeClassName() const override { return "COther"; }
};

// Reads through unsigned char so that a byte such as 0xFF compares as 255 and not as a negative
// number.
std::vector<int> Bytes(const std::string& bytes) {
    return std::vector<int>(reinterpret_cast<const unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size());
}

// A loading archive that can create both test classes by name. A name outside these two is an
// unknown class. The file name given here is the one the corrupt cases expect in the exception.
std::unique_ptr<CArchive> Loader(std::string bytes) {
    auto archive = std::make_unique<CArchive>("test.rovan", std::move(bytes));
    archive->RegisterClass("CThing", [] { return std::make_unique<CThing>(); });
    archive->RegisterClass("COther", [] { return std::make_unique<COther>(); });
    return archive;
}

// The low byte comes first: 0x01020304 is stored as 4, 3, 2, 1, and -2 as 0xFE followed by three
// 0xFF. The double 1.0 ends in 0xF0, 0x3F.
TEST(Archive, IntegersAndDoublesAreLittleEndian) {
    CArchive out("t");
    out.WriteInt32(0x01020304);
    out.WriteUInt16(0xA0B0);
    out.WriteInt32(-2);
    out.WriteDouble(1.0);
    EXPECT_EQ(Bytes(out.GetBytes()), (std::vector<int>{4, 3, 2, 1, 0xB0, 0xA0, 0xFE, 0xFF, 0xFF,
                                                       0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    CArchive in("t", out.GetBytes());
    EXPECT_EQ(in.ReadInt32(), 0x01020304);
    EXPECT_EQ(in.ReadUInt16(), 0xA0B0);
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadDouble(), 1.0);
}

struct SSizeCase {
    size_t size;
    size_t encodedPrefix; // bytes before the content
};

class ArchiveCount : public ::testing::TestWithParam<SSizeCase> {};

// A count up to 0xFFFE takes two bytes. The value 0xFFFF marks a longer form, so the count 0xFFFF
// itself already needs the marker and four more bytes, six in all.
TEST_P(ArchiveCount, UsesSixteenBitsBelowFFFFAndRoundTrips) {
    CArchive out("t");
    out.WriteCount(GetParam().size);
    EXPECT_EQ(out.GetBytes().size(), GetParam().encodedPrefix);
    CArchive in("t", out.GetBytes());
    EXPECT_EQ(in.ReadCount(0), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArchiveCount,
                         ::testing::Values(SSizeCase{0, 2}, SSizeCase{0xFFFE, 2},
                                           SSizeCase{0xFFFF, 6}, SSizeCase{70000, 6}));

class ArchiveString : public ::testing::TestWithParam<SSizeCase> {};

// The length takes one byte up to 254, then 0xFF and two bytes up to 0xFFFD, then 0xFF, 0xFFFF and
// four bytes: 1 + 2 + 4 = 7.
TEST_P(ArchiveString, LengthPrefixGrowsAtFFAndFFFEAndRoundTrips) {
    const std::string text(GetParam().size, 'x');
    CArchive out("t");
    out.WriteString(text);
    EXPECT_EQ(out.GetBytes().size(), GetParam().encodedPrefix + text.size());
    CArchive in("t", out.GetBytes());
    EXPECT_EQ(in.ReadString(), text);
    // Nothing may be left over, which shows that reading used up exactly the prefix and the text.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveString,
                         ::testing::Values(SSizeCase{0, 1}, SSizeCase{254, 1}, SSizeCase{255, 3},
                                           SSizeCase{0xFFFD, 3}, SSizeCase{0xFFFE, 7},
                                           SSizeCase{70000, 7}));

// Classes and objects share one numbering. The class CThing takes 1, `a` takes 2 and `b` takes 3,
// so the second write of `a` is just the number 2. A known class is written as 0x8000 plus its
// number, here 0x8001.
TEST(Archive, NewClassThenBackReferenceThenKnownClassTag) {
    CThing a, b;
    a.value = 7;
    b.value = 9;
    CArchive out("t");
    // Set before the first object, because the schema is written once, with the new class: 20007
    // is 0x4E27, stored as 0x27, 0x4E.
    out.SetClassSchema("CThing", 20007);
    out.WriteObject(&a);
    out.WriteObject(&a);
    out.WriteObject(&b);
    out.WriteObject(nullptr);
    EXPECT_EQ(Bytes(out.GetBytes()),
              (std::vector<int>{0xFF, 0xFF, 0x27, 0x4E, 6, 0, 'C', 'T', 'h', 'i',
                                'n',  'g',  7,    0,    0, 0, 2,   0, // back-reference to object 2
                                0x01, 0x80, 9,    0,    0, 0,         // class 1 seen before
                                0,    0}));                           // null
    auto in = Loader(out.GetBytes());
    std::unique_ptr<CObject> first = in->ReadNewObject("CThing");
    EXPECT_EQ(static_cast<CThing*>(first.get())->schema, 20007);
    // A back-reference yields the object read before, not a copy, so `first` must still own it
    // here.
    EXPECT_EQ(in->ReadExistingObject("CThing"), first.get());
    std::unique_ptr<CObject> second = in->ReadNewObject("CThing");
    EXPECT_EQ(static_cast<CThing*>(first.get())->value, 7);
    EXPECT_EQ(static_cast<CThing*>(second.get())->value, 9);
}

TEST(Archive, IndicesFrom7FFFUseThirtyTwoBitTags) {
    // Both vectors get their full size at once, since the archive recognises an object by its
    // address, which a growing vector would change.
    std::vector<CThing> things(40000);
    std::vector<COther> others(2);
    CArchive out("t");
    for (size_t i = 0; i < things.size(); ++i) {
        things[i].value = static_cast<int32_t>(i);
        out.WriteObject(&things[i]);
    }
    // The first class took number 1 and the things 2 to 40001, so this class gets 40002, beyond
    // what a 16-bit tag can hold.
    out.WriteObject(&others[0]); // a new class past 0x7FFF
    out.WriteObject(&others[1]); // its class by a 32-bit class index
    // The two back-references cover both forms: the first thing has the small number 2, the last
    // one 40001.
    out.WriteObject(&things.front());
    out.WriteObject(&things.back());
    auto in = Loader(out.GetBytes());
    // Keeps every object alive, because the back-references at the end return pointers to the
    // first and the last of them.
    std::vector<std::unique_ptr<CObject>> read;
    for (size_t i = 0; i < things.size(); ++i)
        read.push_back(in->ReadNewObject("CThing"));
    auto other1 = in->ReadNewObject("COther");
    auto other2 = in->ReadNewObject("COther");
    EXPECT_EQ(in->ReadExistingObject("CThing"), read.front().get());
    EXPECT_EQ(in->ReadExistingObject("CThing"), read.back().get());
    EXPECT_EQ(static_cast<CThing*>(read.back().get())->value, 39999);
    EXPECT_EQ(in->GetRemaining(), 0u);
}

TEST(Archive, EveryTruncationIsRefusedAsEndOfFile) {
    CThing a;
    CArchive out("t");
    out.WriteString("label");
    out.WriteObject(&a);
    out.WriteObject(&a);
    const std::string bytes = out.GetBytes();
    // Cuts the 24 bytes at every position from 0 to 23, so the cut falls within the string, the
    // class name, the value and, last of all, the two-byte back-reference. Each cut needs a new
    // archive, as reading moves its position and fills its object table.
    for (size_t size = 0; size < bytes.size(); ++size) {
        auto in = Loader(bytes.substr(0, size));
        EXPECT_THROW(
            {
                in->ReadString();
                auto object = in->ReadNewObject("CThing");
                in->ReadExistingObject("CThing");
            },
            CArchiveException)
            << "prefix of " << size << " bytes";
    }
}

struct SCorruptCase {
    const char* name;
    std::vector<int> bytes;
    bool expectNew; // read a new object; else a back-reference
    const char* cause;
};

// The bytes follow the stored layout: 0xFF, 0xFF for a new class, two bytes of schema, two of name
// length, then the name. A tag of 0x05, 0x80 means class 5, and 0x03, 0x00 means object 3. In
// WrongClass, COther is registered and derives from CThing, yet is refused, so the class name must
// match exactly.
const SCorruptCase kCorrupt[] = {
    {"UnknownClassName",
     {0xFF, 0xFF, 1, 0, 4, 0, 'C', 'B', 'a', 'd'},
     true,
     "unknown class \"CBad\""},
    {"ClassTagNeverSeen", {0x05, 0x80, 0, 0, 0, 0}, true, "unknown class tag 5"},
    {"BackReferenceNotYetRead",
     {0x03, 0x00},
     false,
     "reference to object 3 that was not read before"},
    {"NullWhereObjectNeeded", {0x00, 0x00}, true, "expected a new object of class CThing"},
    {"NewObjectWhereReferenceNeeded",
     {0xFF, 0xFF, 1, 0, 6, 0, 'C', 'T', 'h', 'i', 'n', 'g', 0, 0, 0, 0},
     false,
     "expected a reference to an object of class CThing read before"},
    {"WrongClass",
     {0xFF, 0xFF, 1, 0, 6, 0, 'C', 'O', 't', 'h', 'e', 'r', 0, 0, 0, 0},
     true,
     "expected a new object of class CThing"},
    {"ClassNamePastEnd", {0xFF, 0xFF, 1, 0, 0xFF, 0x7F, 'C'}, true, CArchive::kEndOfFile},
};

class ArchiveCorrupt : public ::testing::TestWithParam<SCorruptCase> {};

TEST_P(ArchiveCorrupt, IsRefusedWithItsCause) {
    const SCorruptCase& c = GetParam();
    auto in = Loader(std::string(c.bytes.begin(), c.bytes.end()));
    // A plain try block instead of EXPECT_THROW, because the cause and the file name of the
    // exception are compared too.
    try {
        if (c.expectNew)
            in->ReadNewObject("CThing");
        else
            in->ReadExistingObject("CThing");
        FAIL() << "accepted";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.cause, c.cause);
        EXPECT_EQ(error.fileName, "test.rovan");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveCorrupt, ::testing::ValuesIn(kCorrupt),
                         [](const auto& info) { return std::string(info.param.name); });

// The count and the string length both decode to 0x7FFFFFFF with nothing behind them, so they must
// be checked against the bytes that remain. The four doubles need 32 bytes where 16 exist.
TEST(Archive, ImpossibleCountsAndLengthsAreRefusedBeforeAllocating) {
    CArchive count("t", std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6));
    EXPECT_THROW(count.ReadCount(2), CArchiveException);
    CArchive string("t", std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7));
    EXPECT_THROW(string.ReadString(), CArchiveException);
    std::vector<double> values(4);
    CArchive doubles("t", std::string(16, '\0'));
    EXPECT_THROW(doubles.ReadDoubles(values.data(), values.size()), CArchiveException);
}

// The constructor decides the direction: a name alone makes a storing archive, a name with bytes a
// loading one.
TEST(Archive, DirectionIsChecked) {
    CArchive out("t.rovan");
    EXPECT_THROW(out.ReadInt32(), CArchiveException);
    CArchive in("t.rovan", "abcd");
    EXPECT_THROW(in.WriteInt32(1), CArchiveException);
}

// The doubles alone come to 2,400,000 bytes, so the data may reach the sink in several pieces,
// which are joined in the order received.
TEST(Archive, SinkReceivesEveryByteInOrder) {
    std::string received;
    CArchive out("t", [&](const char* data, size_t size) { received.append(data, size); });
    std::vector<double> values(300000, 2.5);
    out.WriteString("head");
    out.WriteDoubles(values.data(), values.size());
    out.WriteInt32(5);
    // Hands over what is still buffered; without it the end of the data could be absent from
    // `received`.
    out.Flush();
    CArchive in("t", received);
    EXPECT_EQ(in.ReadString(), "head");
    std::vector<double> back(values.size());
    in.ReadDoubles(back.data(), back.size());
    EXPECT_EQ(back, values);
    EXPECT_EQ(in.ReadInt32(), 5);
}

} // namespace

namespace {

// A source that hands out at most three bytes at a time.
CArchive::Source Trickle(const std::string& bytes, size_t& position) {
    // Holds references to the bytes and the position, so both must outlive the archive that reads
    // from this source.
    return [&bytes, &position](char* data, size_t size) {
        // Takes the smallest of the request, three bytes and what is left. At the end of the bytes
        // it returns 0.
        const size_t count = std::min({size, size_t{3}, bytes.size() - position});
        std::memcpy(data, bytes.data() + position, count);
        position += count;
        return count;
    };
}

TEST(ArchiveSource, ReadsLikeTheBytesInMemoryWhateverTheChunks) {
    CArchive out("t");
    std::vector<double> values(1000);
    // Every value is different, so a chunk put in the wrong place would show in the comparison.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.5 * static_cast<double>(i);
    out.WriteString(std::string(300, 'a'));
    out.WriteDoubles(values.data(), values.size());
    out.WriteCount(70000);
    out.WriteInt32(-7);
    const std::string bytes = out.GetBytes();
    size_t position = 0;
    // The total size is passed separately, since a source cannot tell it. Chunks of three bytes
    // split the eight-byte doubles, so values have to be put together across several calls.
    CArchive in("t", Trickle(bytes, position), bytes.size());
    EXPECT_EQ(in.ReadString(), std::string(300, 'a'));
    std::vector<double> back(values.size());
    in.ReadDoubles(back.data(), back.size());
    EXPECT_EQ(back, values);
    EXPECT_EQ(in.ReadCount(0), 70000u);
    EXPECT_EQ(in.ReadInt32(), -7);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(ArchiveSource, FileShorterThanItsSizeIsAnEndOfFile) {
    const std::string bytes(20, '\0');
    size_t position = 0;
    // The declared size of 100 would cover the 80 bytes of ten doubles, but the source ends after
    // 20. The refusal therefore has to come from the source running dry and not from the size
    // check.
    CArchive in("t", Trickle(bytes, position), 100);
    std::vector<double> values(10);
    EXPECT_THROW(in.ReadDoubles(values.data(), values.size()), CArchiveException);
}

} // namespace
