// A small JSON text builder for the batch front end's report of a project.
#pragma once

#include <string>

class CRovanDoc;

class CJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(const std::string& key);
    void String(const std::string& value);
    // The shortest text that reads back as the same double.
    void Number(double value);
    void Integer(long long value);
    void Bool(bool value);
    const std::string& Text() const { return text; }

private:
    void Separate();
    std::string text;
    bool needComma = false;
};

// The whole project as one JSON object; with distances, the n x n matrix too.
std::string ProjectToJson(const CRovanDoc& project, bool withDistances);
