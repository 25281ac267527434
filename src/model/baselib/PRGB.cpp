/*
 * Turns colours between three forms: the packed 32-bit value, red-green-blue bytes, and text. One
 * fixed table supplies both the drawing colour and the name of a palette entry, and decoding
 * searches the same table, so a name that GetColorName writes for an entry decodes to that entry's
 * index. Lookups check the index against the table, because a packed value can carry any index
 * from 0 to 255.
 */
#include "model/baselib/PRGB.h"

#include "framework/Archive.h"
#include "framework/Format.h"
#include "model/baselib/TextUtil.h"

#include <array>
#include <cctype>
#include <charconv>

namespace {
// An entry's position in the table is the index that packed colours store, so inserting or
// reordering entries would recolour values already saved.
struct SPaletteEntry {
    const char* name;
    SRgb rgb;
};

// The first sixteen are the classic display colours; index 1 draws tours, 4 new
// facilities, 10 and 13 the links of an algorithm step, 7 a link taken back.
constexpr std::array<SPaletteEntry, kPaletteSize> kPalette = {{
    {"Black", {0, 0, 0}},          {"Blue", {0, 0, 192}},          {"Green", {0, 128, 0}},
    {"Cyan", {0, 160, 160}},       {"Red", {208, 0, 0}},           {"Magenta", {160, 0, 160}},
    {"Brown", {128, 80, 0}},       {"LightGray", {176, 176, 176}}, {"DarkGray", {96, 96, 96}},
    {"LightBlue", {80, 128, 255}}, {"LightGreen", {0, 200, 0}},    {"LightCyan", {0, 224, 224}},
    {"LightRed", {255, 96, 96}},   {"LightMagenta", {255, 64, 255}}, {"Yellow", {224, 200, 0}},
    {"White", {255, 255, 255}},    {"Navy", {0, 0, 128}},          {"Teal", {0, 128, 128}},
    {"Maroon", {128, 0, 0}},       {"Purple", {128, 0, 128}},      {"Olive", {128, 128, 0}},
    {"Orange", {255, 140, 0}},     {"Pink", {255, 150, 200}},      {"Gold", {255, 200, 40}},
    {"Silver", {200, 200, 200}},   {"Lime", {120, 255, 0}},        {"Indigo", {75, 0, 130}},
    {"Violet", {200, 120, 230}},   {"Turquoise", {64, 208, 200}},  {"Salmon", {250, 128, 114}},
    {"Khaki", {200, 190, 120}},    {"Chocolate", {170, 90, 30}},   {"Coral", {255, 110, 80}},
    {"SkyBlue", {110, 190, 235}},  {"ForestGreen", {34, 139, 34}},
}};
} // namespace

CPRGB CPRGB::FromPaletteIndex(int index) {
    // Only the low byte survives: 256 would become index 0, so callers with larger numbers must
    // deal with them first.
    return CPRGB(kPaletteFlag | (static_cast<uint32_t>(index) & 0xFFu));
}

CPRGB CPRGB::FromRgb(uint8_t red, uint8_t green, uint8_t blue) {
    return CPRGB(static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
                 (static_cast<uint32_t>(blue) << 16));
}

SRgb CPRGB::GetRgb() const {
    if (IsPaletteIndex())
        return GetPaletteRgb(GetPaletteIndex());
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
            static_cast<uint8_t>((value >> 16) & 0xFF)};
}

SRgb GetPaletteRgb(int index) {
    if (index < 0 || index >= kPaletteSize)
        return {};
    return kPalette[static_cast<size_t>(index)].rgb;
}

const char* GetPaletteColorName(int index) {
    if (index < 0 || index >= kPaletteSize)
        return "";
    return kPalette[static_cast<size_t>(index)].name;
}

std::string GetColorName(const CPRGB& color) {
    if (color.IsPaletteIndex())
        return GetPaletteColorName(color.GetPaletteIndex());
    // Formatted red first, although red is the lowest byte of the packed value: 0x000080FF gives
    // "#FF8000".
    const SRgb rgb = color.GetRgb();
    return Format("#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
}

namespace {
// Two hexadecimal digits at text[at] (nothing else: no sign, no blank); false otherwise.
bool ReadHexByte(const std::string& text, size_t at, uint8_t& byte) {
    // Reads two characters without a length check, so the caller must know that both exist. The
    // casts keep negative char values out of isxdigit, where they are undefined.
    if (!std::isxdigit(static_cast<unsigned char>(text[at])) ||
        !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
        return false;
    unsigned value = 0;
    std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
    byte = static_cast<uint8_t>(value);
    return true;
}
} // namespace

long DecodeColor(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty())
        return -1;
    long number = 0;
    // Numbers are tried before names. Those above 255 all become index 255, which is outside the
    // palette; masking 256 instead would quietly turn it into index 0, Black.
    if (ParseLong(trimmed, number)) {
        if (number < 0 || number > 255)
            return number < 0 ? -1 : static_cast<long>(0x01000000u | 0xFFu);
        return static_cast<long>(CPRGB::FromPaletteIndex(static_cast<int>(number)).GetPacked());
    }
    if (trimmed.size() == 7 && trimmed[0] == '#') {
        uint8_t red = 0, green = 0, blue = 0;
        if (ReadHexByte(trimmed, 1, red) && ReadHexByte(trimmed, 3, green) &&
            ReadHexByte(trimmed, 5, blue))
            return static_cast<long>(CPRGB::FromRgb(red, green, blue).GetPacked());
        return -1;
    }
    for (int i = 0; i < kPaletteSize; ++i)
        if (EqualsIgnoreCase(trimmed, kPalette[static_cast<size_t>(i)].name))
            return static_cast<long>(CPRGB::FromPaletteIndex(i).GetPacked());
    // No packed colour made here is negative, so -1 cannot be confused with one; RGB black packs
    // to 0.
    return -1;
}

void CPRGB::Serialize(CArchive& archive) {
    // An index outside the palette is kept as read; the lookups then answer black and an empty
    // name.
    if (archive.IsStoring())
        archive.WriteUInt32(value);
    else
        value = archive.ReadUInt32();
}
