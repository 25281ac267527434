// One facility line of a facility file: the full form (label, x, y, successor label,
// shape, size, colour, name) and the short form (x, y, successor number).
#include "data/FacilityLine.h"

#include "data/TextLines.h"
#include "framework/Format.h"
#include "model/Node.h"
#include "model/RovanDoc.h"
#include "model/baselib/Shape.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>

namespace {
constexpr size_t kFullFormWords = 8;
constexpr size_t kShortFormWords = 3;
constexpr const char* kBlanks = " \t\r\n\v\f";

void ShowError(const CRovanDoc& project, const std::string& message) {
    project.Host().DisplayErrorMessage(message);
}

bool IsNoSuccessor(const std::string& label) {
    return label == "0" || EqualsIgnoreCase(label, "nul");
}
} // namespace

bool ReadFacilityLine(CRovanDoc& project, CNode& node, std::istream& file,
                      std::string& successorLabel) {
    const int alreadyRead = project.GetFacilityCount();
    std::string text;
    if (!ReadDataTextLine(file, text, kMaxFacilityLineLength)) {
        ShowError(project, Format("Missing or incomplete facility data line for facility #%d",
                                  alreadyRead + 1));
        return false;
    }
    const std::string shown = LineForMessage(text);
    const char* line = shown.c_str();
    const std::vector<std::string> words =
        SplitWords(text, kBlanks, kMaxWordLength, kFullFormWords);
    const bool fullForm = words.size() == kFullFormWords;
    if (!fullForm && words.size() != kShortFormWords) {
        ShowError(project,
                  Format("Invalid number of data items %d different from required number %d for "
                         "facility data\n%s",
                         static_cast<int>(words.size()), static_cast<int>(kFullFormWords), line));
        return false;
    }
    long x = 0, y = 0, visits = 0, colorValue = 0, shapeValue = 0, size = 0;
    std::string newLabel, newName, successor;
    if (fullForm) {
        if (!node.ValidateText(project, kValidateLabel, words[0], newLabel, line))
            return false;
        node.label = newLabel;
        if (!node.ValidateNumber(project, kValidateX, words[1], x, line) ||
            !node.ValidateNumber(project, kValidateY, words[2], y, line) ||
            !node.ValidateText(project, kValidateSuccessor, words[3], successor, line))
            return false;
        visits = IsNoSuccessor(successor) ? 0 : 1;
        if (!node.ValidateNumber(project, kValidateColor, words[6], colorValue, line) ||
            !node.ValidateNumber(project, kValidateShape, words[4], shapeValue, line) ||
            !node.ValidateNumber(project, kValidateSize, words[5], size, line) ||
            !node.ValidateText(project, kValidateName, words[7], newName, line))
            return false;
    } else {
        // The label is the facility's position number; validating it refuses a number
        // that a full-form line of the same file already took.
        if (!node.ValidateText(project, kValidateLabel, std::to_string(alreadyRead + 1), newLabel,
                               line))
            return false;
        node.label = newLabel;
        if (!node.ValidateNumber(project, kValidateX, words[0], x, line) ||
            !node.ValidateNumber(project, kValidateY, words[1], y, line) ||
            !node.ValidateNumber(project, kValidateSuccessor, words[2], visits, line))
            return false;
        successor = words[2];
        colorValue = static_cast<long>(CPRGB::FromPaletteIndex(kNewFacilityColorIndex).GetPacked());
        shapeValue = kShapeEllipse;
        size = project.GetDefaultVertexSize();
        newName = "None";
    }
    node.name = newName;
    node.tourVisits = static_cast<int32_t>(visits > 0 ? 1 : 0);
    node.color = CPRGB::FromPacked(static_cast<uint32_t>(colorValue));
    node.shape = static_cast<int32_t>(shapeValue);
    node.symbolSize = static_cast<int32_t>(size);
    node.SetLocation(project, static_cast<int32_t>(x), static_cast<int32_t>(y));
    successorLabel = successor;
    return true;
}

void WriteFacilityLine(const CNode& node, std::ostream& file, const std::string& successorLabel) {
    // An empty name would drop a word from the line; the short form's name stands in.
    const std::string& shownName = node.name.empty() ? std::string("None") : node.name;
    // A size the reader refuses (the default size of a very large or very small world)
    // is written as the nearest one it accepts.
    const auto size =
        static_cast<int>(std::clamp<long>(node.symbolSize, kMinSymbolSize, kMaxSymbolSize));
    WriteText(file, Format("%*s\t%5d\t%5d\t%*s\t%8s\t%5d\t%16s\t%s\n", kMaxLabelLength,
                           node.label.c_str(), node.location.x, node.location.y, kMaxLabelLength,
                           successorLabel.c_str(), GetShapeName(node.shape), size,
                           GetColorName(node.color).c_str(), shownName.c_str()));
}
