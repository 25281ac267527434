// File helpers shared by the formulation writers and the solution readers: text files
// with CR LF line ends written safely, and text read line by line with checked fields.
#pragma once

#include <string>
#include <vector>

// Writes text with every "\n" turned into CR LF, through the safe writer: an existing file
// stays untouched until the new one is complete, a symbolic link is written through.
// Raises CFileException when the file cannot be written.
void WriteCrLfTextFile(const std::string& fileName, const std::string& text);

// The lines of a text file without their line ends (LF or CR LF). Raises CFileException
// when the file cannot be opened or read.
std::vector<std::string> ReadTextLines(const std::string& fileName);

// The words of a line separated by any of the delimiters (blanks by default); empty
// words are left out.
std::vector<std::string> SplitWords(const std::string& line, const char* delimiters = " \t");
