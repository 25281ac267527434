// CPRGB: a colour that is either an index into the program's 35-entry palette or a plain
// RGB value. Facilities read from text files may only use palette colours; dialogs may
// set RGB colours too.
//
// Packed form (kept in project files): bit 24 set means "palette index in the low byte",
// otherwise the low three bytes are red, green and blue (red lowest).
#pragma once

#include <cstdint>
#include <string>

class CArchive;

constexpr int kPaletteSize = 35;

struct SRgb {
    uint8_t red = 0, green = 0, blue = 0;
};

class CPRGB {
public:
    CPRGB() = default;
    static CPRGB FromPaletteIndex(int index);
    static CPRGB FromRgb(uint8_t red, uint8_t green, uint8_t blue);
    static CPRGB FromPacked(uint32_t packed) { return CPRGB(packed); }

    bool IsPaletteIndex() const { return (value & kPaletteFlag) != 0; }
    int GetPaletteIndex() const { return IsPaletteIndex() ? static_cast<int>(value & 0xFF) : -1; }
    // The colour to draw with; a palette index outside the palette draws black.
    SRgb GetRgb() const;
    uint32_t GetPacked() const { return value; }

    bool operator==(const CPRGB&) const = default;
    // The archive form: the packed value as 32 bits.
    void Serialize(CArchive& archive);

private:
    explicit CPRGB(uint32_t packed) : value(packed) {}
    static constexpr uint32_t kPaletteFlag = 0x01000000u;
    uint32_t value = 0;
};

SRgb GetPaletteRgb(int index);
// Names of the palette entries are single words ("Red", "LightGreen"), so they fit a
// whitespace-separated data line.
const char* GetPaletteColorName(int index);
// A palette colour's name, or "#RRGGBB" for an RGB colour.
std::string GetColorName(const CPRGB& color);
// Reads a palette name (any letter case), a palette index as a decimal number, or
// "#RRGGBB". Returns the packed colour, or -1 when the text names no colour. A decimal
// number decodes to that palette index even when it lies outside the palette, so that
// the caller's range check can name it.
long DecodeColor(const std::string& text);
