/*
 * Builds JSON by appending to one string, with a single flag that decides where commas go: a
 * finished value or closing bracket sets it, a key or opening bracket leaves it clear. Nesting is
 * not tracked, so callers must pair the begin and end calls and give a key before each value
 * inside an object. ProjectToJson drives the writer through the project's settings, facilities,
 * tours and statistics and returns the text with a final line end.
 */
#include "cli/JsonWriter.h"

#include "framework/Format.h"
#include "model/AlgorithmParameters.h"
#include "model/RovanDoc.h"

#include <charconv>
#include <cmath>

// Clearing the flag here lets the first element after an opening bracket go without a comma; the
// value writers set it again when they are done. The numbers 1 and 2 in an array thus come out as
// [1,2].
void CJsonWriter::Separate() {
    if (needComma)
        text += ',';
    needComma = false;
}

void CJsonWriter::BeginObject() {
    Separate();
    text += '{';
}

void CJsonWriter::EndObject() {
    text += '}';
    // A closed object counts as a finished value of whatever holds it, so the next sibling gets
    // its comma.
    needComma = true;
}

void CJsonWriter::BeginArray() {
    Separate();
    text += '[';
}

void CJsonWriter::EndArray() {
    text += ']';
    needComma = true;
}

// String puts the comma before the key and asks for another after it; that request is withdrawn
// here, or the value would be written as {"a":,1}.
void CJsonWriter::Key(const std::string& key) {
    String(key);
    text += ':';
    needComma = false;
}

void CJsonWriter::String(const std::string& value) {
    Separate();
    text += '"';
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up fail the test below 0x20 and are
    // copied unchanged; as negative chars they would be taken for control characters.
    for (unsigned char c : value) {
        switch (c) {
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default:
            if (c < 0x20)
                text += Format("\\u%04x", c);
            else
                text += static_cast<char>(c);
        }
    }
    text += '"';
    needComma = true;
}

void CJsonWriter::Number(double value) {
    Separate();
    // JSON has no notation for infinity or NaN, so both become null and the text stays parseable.
    if (!std::isfinite(value)) {
        text += "null";
    } else {
        // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters,
        // so the buffer has room. The result has no terminating null, hence the end pointer in the
        // append, and the decimal point does not depend on the locale.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, result.ptr);
    }
    needComma = true;
}

void CJsonWriter::Integer(long long value) {
    Separate();
    text += std::to_string(value);
    needComma = true;
}

void CJsonWriter::Bool(bool value) {
    Separate();
    text += value ? "true" : "false";
    needComma = true;
}

namespace {
// Serves both the current run and the rows of the statistics, so a reader finds the same keys in
// both places.
void WriteRecord(CJsonWriter& json, const CAlgoStat& r) {
    json.BeginObject();
    json.Key("name"); json.String(r.name);
    json.Key("number"); json.Integer(r.number);
    json.Key("parameter"); json.Integer(r.parameter);
    json.Key("iterations"); json.Integer(r.iterations);
    json.Key("count"); json.Integer(r.count);
    json.Key("tourFacilityCount"); json.Integer(r.tourFacilityCount);
    json.Key("exchangeCount"); json.Integer(r.exchangeCount);
    json.Key("moveCount"); json.Integer(r.moveCount);
    json.Key("seed"); json.Integer(r.seed);
    json.Key("runStatus"); json.Integer(r.runStatus);
    json.Key("stepDistance"); json.Number(r.stepDistance);
    json.Key("exchangeSavings"); json.Number(r.exchangeSavings);
    json.Key("moveSavings"); json.Number(r.moveSavings);
    json.Key("distance"); json.Number(r.distance);
    json.Key("bestDistance"); json.Number(r.bestDistance);
    json.Key("penalty"); json.Number(r.penalty);
    json.Key("lowerBound"); json.Number(r.lowerBound);
    json.Key("bestBound"); json.Number(r.bestBound);
    json.Key("gap"); json.Number(r.gap);
    json.Key("deltaObjective"); json.Number(r.deltaObjective);
    json.Key("runTime"); json.Number(r.runTime);
    json.EndObject();
}

void WriteParameters(CJsonWriter& json, const CRovanDoc& p) {
    json.BeginObject();
    json.Key("timeLimit"); json.Number(p.GetTimeLimit());
    json.Key("tolerance"); json.Number(p.GetTolerance());
    json.Key("maxIterations"); json.Integer(p.GetMaxIterations());
    json.Key("seed"); json.Integer(p.GetSeed());
    json.Key("reportLevel"); json.Integer(p.GetReportLevel());
    // Each table entry carries a pointer to a member of the document, so a parameter added to the
    // table appears here by itself, while the five keys above are listed by hand.
    for (const SAlgorithmParameter& parameter : GetAlgorithmParameters()) {
        json.Key(parameter.name);
        json.Integer(p.*(parameter.member));
    }
    json.EndObject();
}

void WriteFacility(CJsonWriter& json, const CNode& f) {
    json.BeginObject();
    json.Key("index"); json.Integer(f.index);
    json.Key("label"); json.String(f.label);
    json.Key("name"); json.String(f.name);
    json.Key("x"); json.Integer(f.location.x);
    json.Key("y"); json.Integer(f.location.y);
    json.Key("viewX"); json.Integer(f.viewPoint.x);
    json.Key("viewY"); json.Integer(f.viewPoint.y);
    json.Key("symbolSize"); json.Integer(f.symbolSize);
    json.Key("shape"); json.Integer(f.shape);
    json.Key("color"); json.String(GetColorName(f.color));
    json.Key("tourVisits"); json.Integer(f.tourVisits);
    json.EndObject();
}
} // namespace

std::string ProjectToJson(const CRovanDoc& p, bool withDistances) {
    CJsonWriter json;
    json.BeginObject();
    json.Key("title"); json.String(p.GetTitle());
    json.Key("mapProjectionType"); json.Integer(p.GetMapProjectionType());
    json.Key("distanceNorm"); json.Integer(p.GetDistanceNorm());
    json.Key("distanceFactor"); json.Number(p.GetDistanceFactor());
    json.Key("worldRadius"); json.Number(p.GetWorldRadius());
    const CLonLatRect& w = p.GetWorldLimits();
    json.Key("worldLimits");
    json.BeginObject();
    json.Key("west"); json.Integer(w.west);
    json.Key("south"); json.Integer(w.south);
    json.Key("east"); json.Integer(w.east);
    json.Key("north"); json.Integer(w.north);
    json.EndObject();
    const SRect& v = p.GetLogicalViewLimits();
    json.Key("logicalViewLimits");
    json.BeginObject();
    json.Key("left"); json.Integer(v.left);
    json.Key("top"); json.Integer(v.top);
    json.Key("right"); json.Integer(v.right);
    json.Key("bottom"); json.Integer(v.bottom);
    json.EndObject();
    json.Key("parameters");
    WriteParameters(json, p);
    json.Key("facilities");
    json.BeginArray();
    for (const CNode* f : p.facilities)
        WriteFacility(json, *f);
    json.EndArray();
    json.Key("tours");
    json.BeginArray();
    // A tour lists its facilities by index, the same number WriteFacility writes under "index", so
    // a reader can join the two.
    for (const auto& tour : p.tours) {
        json.BeginObject();
        json.Key("closed"); json.Bool(tour->closed);
        json.Key("facilities");
        json.BeginArray();
        for (const CNode* node : tour->ToVector())
            json.Integer(node->index);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("currentRun");
    WriteRecord(json, p.currentRun);
    json.Key("stats");
    json.BeginArray();
    for (const auto& row : p.algoStats)
        WriteRecord(json, *row);
    json.EndArray();
    // One inner array per row; the text grows with the square of the facility count, 1000
    // facilities giving a million numbers, so the caller has to ask for it.
    if (withDistances) {
        json.Key("distances");
        json.BeginArray();
        for (int i = 0; i < p.distances.GetRows(); ++i) {
            json.BeginArray();
            for (int j = 0; j < p.distances.GetColumns(); ++j)
                json.Number(p.distances[i][j]);
            json.EndArray();
        }
        json.EndArray();
    }
    json.EndObject();
    return json.Text() + "\n";
}
