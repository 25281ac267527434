// Small text helpers of the base library. Parsing never depends on the user's locale.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

std::string TrimBlanks(const std::string& text);
bool EqualsIgnoreCase(const std::string& a, const std::string& b);
// A whole decimal integer (optional sign, digits, nothing else) that fits a long.
bool ParseLong(const std::string& text, long& value);
// A whole finite decimal floating-point number in the C locale's notation (optional sign).
bool ParseDouble(const std::string& text, double& value);
// True when the text is written as a decimal number (optional sign, digits, and for a
// real a fraction and an exponent), whether or not it fits the type: a refused value that
// is a numeral is out of range, any other is not a number.
bool IsDecimalNumeral(const std::string& text, bool whole);
// The text between the first double quote and the next one; without a closing quote,
// everything after the first; without any quote, the trimmed text itself.
std::string ExtractStringFromInsideQuotes(const std::string& text);
// True for ASCII letters and digits, the alphanumeric test used for labels and names.
bool IsAsciiAlnum(char c);

// The UTF-8 byte-order mark some editors write at the start of a text file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The text without a byte-order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);
// Why the start of a text file cannot be read line by line, or "": lines that end in a
// CR alone (no LF anywhere) would all run together as one line.
std::string DescribeUnreadableLineEnds(std::string_view start);
// Readies a text file for reading line by line from its current position: skips a
// byte-order mark and refuses, with CFileException naming the file, line ends it cannot
// read.
void StartTextFile(std::istream& file, const std::string& fileName);
