// Line and word helpers of the text data readers and writers.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// The longest line piece the facility reader takes at a time and the longest word.
constexpr size_t kMaxFacilityLineLength = 253;
constexpr size_t kMaxWordLength = 126;
// The longest parameter line; a distance line has no limit but the file's size.
constexpr size_t kMaxParameterLineLength = 4096;
constexpr size_t kUnlimitedLineLength = static_cast<size_t>(-1);

// Reads the next line (at most maxLength characters of it; the rest of a longer line is
// read by the next call) without its LF or CR LF. False at the end of the file.
bool ReadTextLine(std::istream& file, std::string& line, size_t maxLength);
// Reads the next line that does not start with ";" (a comment).
bool ReadDataTextLine(std::istream& file, std::string& line, size_t maxLength);
// The words of text separated by any of the delimiters; a word longer than maxWordLength
// is cut into pieces of that length, and at most maxWords words are returned.
std::vector<std::string> SplitWords(const std::string& text, const char* delimiters,
                                    size_t maxWordLength, size_t maxWords);
// Writes text; raises CFileException without a file name (the caller knows which file)
// when the stream failed.
void WriteText(std::ostream& file, const std::string& text);
// value with the given number of decimals when that reads back to the same double, else in
// the shortest form that does (C locale either way).
std::string FormatExactNumber(double value, int decimals);
// Text from outside input made safe for a log line: every control character (line ends,
// escape sequences, ...) is written as \xNN.
std::string EscapeControlCharacters(const std::string& text);
// A line shortened for a message's line context.
std::string LineForMessage(const std::string& line);
// The folder of a path ("" for a bare file name).
std::string FolderOf(const std::string& path);
// How a data file is named in a parameter file written into folder: its bare name when
// it lies in that folder, else the full path.
std::string DataFileNameFor(const std::string& path, const std::string& folder);
// True when path names a file inside folder (or a folder below it), after resolving
// "..", "." and symbolic links of the parts that exist.
bool IsInsideFolder(const std::string& path, const std::string& folder);
// The extension of a path in lower case, with its dot (".dat").
std::string LowerExtension(const std::string& path);

// Every reader's refusal of a distance matrix entry (value as written, the valid range,
// the labels or numbers of the two facilities).
std::string FormatInvalidDistance(const std::string& value, double low, double high,
                                  const std::string& from, const std::string& to);
