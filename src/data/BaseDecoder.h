// The base decoder of parameter-file items, shared by the text import and the New Project
// wizard's checks: parses text for the item, checks it and stores it in the document; 0
// after its message (with the line context) when the value is refused.
#pragma once

#include <string>

class COrvDocument;

// Decodes and stores the item.
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text,
                    const char* line);
// Decodes the item into value without storing it.
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text,
                    double* value, const char* line);
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text, long* value,
                    const char* line);
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text,
                    std::string* value, const char* line);
