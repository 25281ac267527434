// The base document's decoder of parameter-file items and the projection and norm names.
#include "data/BaseDecoder.h"

#include "data/DataKeys.h"
#include "data/TextLines.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/OrvDocument.h"
#include "model/baselib/OrvWinApp.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"

#include <cstdio>
#include <filesystem>
#include <limits>

namespace {
// Turns the text of one parameter-file item into a checked value and stores it in the document.
// The last DecodeAttribute does the storing: it selects by item id and calls the long, double or
// string overload, which parses the text, checks it and writes its result only on success.
// Projections and norms have decoders of their own, since they may be given by number or by name.
// A refused item shows a message and returns 0 before anything is stored. Order matters for the
// world width and height items, which copy world limits that must already be decoded.
const char* ItemDescription(unsigned long id) {
    switch (id) {
    case kItemDataVersion:
        return "data version";
    case kItemProjectName:
        return "project name";
    case kItemOutputLogFile:
        return "output log file name";
    case kItemReportLevel:
        return "report level";
    case kItemTimeLimit:
        return "time limit";
    case kItemMaxIterations:
        return "maximum replications";
    case kItemSeed:
        return "seed";
    case kItemTolerance:
        return "tolerance";
    case kItemMapFile:
        return "map file name";
    case kItemMapProjection:
        return "map projection";
    case kItemDistanceNorm:
        return "distance norm";
    case kItemMinimumX:
        return "minimum x";
    case kItemMaximumX:
        return "maximum x";
    case kItemMinimumY:
        return "minimum y";
    case kItemMaximumY:
        return "maximum y";
    case kItemWestLimit:
        return "west limit";
    case kItemEastLimit:
        return "east limit";
    case kItemSouthLimit:
        return "south limit";
    case kItemNorthLimit:
        return "north limit";
    case kItemWorldRadius:
        return "world radius";
    case kItemWorldWidth:
        return "world width";
    case kItemWorldHeight:
        return "world height";
    case kItemDistanceFactor:
        return "distance factor";
    case kItemDistanceFileName:
        return "distance file name";
    default:
        return "data item";
    }
}

// A null line means there is no input line to quote, and the message is shown alone.
void Report(const COrvDocument& document, const std::string& message, const char* line) {
    document.Host().DisplayErrorMessage(line != nullptr ? message + FormatLineContext(line)
                                                        : message);
}

// Returns 0, the decoders' failure result, so that a caller can report and fail in one return
// statement.
int Refuse(const COrvDocument& document, const std::string& message, const char* line) {
    Report(document, message, line);
    return 0;
}

// Why a log named by a data set cannot be used, or null when it can.
const char* DataSetLogRefusal(const std::string& name) {
    if (LowerExtension(name) != ".log")
        return "its name does not end in .log";
    std::error_code code;
    // symlink_status looks at a link itself and does not follow it, so a link whose target is
    // missing still counts as existing and is not taken for a new file. The error code form
    // reports a failure without throwing.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(name, code));
    if (exists && !IsOutputLogFile(name))
        return "it is not an output log written by this program";
    return nullptr;
}

// A data set is outside input: it must not make us write to a file of the user's. The log
// it names is used only when it lies inside the data set's own folder, is a new file or
// a log this program wrote, and the user agrees.
void UseDataSetLog(COrvWinApp& app, const std::string& name, const std::string& folder) {
    if (!IsInsideFolder(name, folder)) {
        app.DisplayErrorMessage(Format(kLogOutsideFolderFormat, name.c_str(), folder.c_str()));
        return;
    }
    if (const char* refusal = DataSetLogRefusal(name)) {
        app.DisplayErrorMessage(Format(kDataSetLogRefusedFormat, name.c_str(), refusal));
        return;
    }
    // Asked last, so the user is only questioned about a log that has passed both tests.
    if (!app.AskYesNoDefaultNo(Format(kDataSetLogQuestionFormat, name.c_str())))
        return;
    // The refusal test lets two cases through: an existing output log, which is attached, and a
    // name without a file, which is opened as new. A file error is shown and goes no further, so
    // the item still counts as accepted.
    try {
        if (IsOutputLogFile(name))
            app.AttachOutputLog(name);
        else
            app.OpenOutputLog(name);
    } catch (const CFileException& error) {
        app.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
    }
}
} // namespace

// Text that parses as a number is judged as a number alone: one out of range gives -1 without a
// look at the names. Otherwise the name has to match in full, apart from case and surrounding
// blanks.
int DecodeMapProjection(const char* text) {
    const std::string trimmed = TrimBlanks(text);
    long number = 0;
    if (ParseLong(trimmed, number))
        return number >= 0 && number < kMapProjectionCount ? static_cast<int>(number) : -1;
    for (int type = 0; type < kMapProjectionCount; ++type)
        if (EqualsIgnoreCase(trimmed, GetMapProjectionName(type)))
            return type;
    return -1;
}

// Separators are dropped before comparing, so for a norm named "A B" the texts "a_b", "A-B" and
// "ab" all match. The result is the norm's index, or -1 when nothing matches.
int DecodeDistanceNorm(const char* text) {
    std::string compact;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ' && *c != '\t' && *c != '_' && *c != '-')
            compact += *c;
    long number = 0;
    if (ParseLong(compact, number))
        return number >= 0 && number < kDistanceNormCount ? static_cast<int>(number) : -1;
    for (int norm = 0; norm < kDistanceNormCount; ++norm) {
        std::string name;
        for (const char* c = CDistanceNorm(norm).GetName(); *c != '\0'; ++c)
            if (*c != ' ')
                name += *c;
        if (EqualsIgnoreCase(compact, name))
            return norm;
    }
    return -1;
}

// The switch only picks the inclusive range, and a single test below applies it. An id that is not
// a whole-number item is refused here, and *value keeps its content on every refusal.
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text, long* value,
                    const char* line) {
    long low = 0, high = 0;
    switch (id) {
    case kItemDataVersion:
        // The range of the uint32_t in which the document keeps the version.
        low = 0, high = 4294967295L;
        break;
    case kItemReportLevel:
        low = CReportLevel::kDatabase, high = CReportLevel::kDebug;
        break;
    case kItemMaxIterations:
        // Taken from the document's own parameter, so the range in the message is the one the
        // parameter reports.
        low = document.maxIterationsParam.GetLowerBound(),
        high = document.maxIterationsParam.GetUpperBound();
        break;
    case kItemSeed:
        low = 0, high = CSeed::kMaximum;
        break;
    case kItemMinimumX:
    case kItemMaximumX:
    case kItemMinimumY:
    case kItemMaximumY:
    case kItemWestLimit:
    case kItemEastLimit:
    case kItemSouthLimit:
    case kItemNorthLimit:
        low = -kMaxWorldCoordinate, high = kMaxWorldCoordinate;
        break;
    case kItemWorldWidth:
    case kItemWorldHeight:
        low = 1, high = 2147483647L;
        break;
    default:
        return Refuse(document, FormatInvalidItemMessage(static_cast<int>(id)), line);
    }
    long parsed = 0;
    const std::string trimmed = TrimBlanks(text);
    // The message depends on the form of the text, not on which test failed: a whole numeral that
    // ParseLong cannot take is still reported as outside the range, while a word is reported as
    // not a whole number.
    if (!ParseLong(trimmed, parsed) || parsed < low || parsed > high)
        return Refuse(document,
                      IsDecimalNumeral(trimmed, true)
                          ? Format("Invalid %s %s outside range [%ld, %ld]", ItemDescription(id),
                                   ValueForMessage(text).c_str(), low, high)
                          : Format("Invalid %s %s: not a whole number", ItemDescription(id),
                                   ValueForMessage(text).c_str()),
                      line);
    *value = parsed;
    return 1;
}

// Works like the whole-number overload, except that the lower bound may be excluded; the upper
// bound always belongs to the range.
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text,
                    double* value, const char* line) {
    double low = 0, high = 0;
    bool lowIncluded = true;
    switch (id) {
    case kItemTimeLimit:
        low = document.timeLimitParam.GetLowerBound(),
        high = document.timeLimitParam.GetUpperBound();
        break;
    case kItemTolerance:
        low = document.toleranceParam.GetLowerBound(),
        high = document.toleranceParam.GetUpperBound();
        break;
    case kItemWorldRadius:
        // A radius of 0 is refused while 0.001 passes. The message then opens the range with a
        // round bracket: (0, 1e+09].
        low = 0, high = 1e9, lowIncluded = false;
        break;
    case kItemDistanceFactor:
        low = 0, high = 1e12, lowIncluded = false;
        break;
    default:
        return Refuse(document, FormatInvalidItemMessage(static_cast<int>(id)), line);
    }
    double parsed = 0;
    const std::string trimmed = TrimBlanks(text);
    const bool isNumber = ParseDouble(trimmed, parsed);
    // The comparisons are written as negated acceptances because NaN compares false with
    // everything: !(parsed <= high) refuses it, whereas parsed > high would let it through.
    if (!isNumber || !(parsed <= high) || !(lowIncluded ? parsed >= low : parsed > low))
        return Refuse(document,
                      IsDecimalNumeral(trimmed, false)
                          ? Format("Invalid %s %s outside range %s%g, %g]", ItemDescription(id),
                                   ValueForMessage(text).c_str(), lowIncluded ? "[" : "(", low,
                                   high)
                          : Format("Invalid %s %s: not a number", ItemDescription(id),
                                   ValueForMessage(text).c_str()),
                      line);
    *value = parsed;
    return 1;
}

// Accepts only the four text items. The project name is taken as it stands, while the three file
// names go through the document's expansion first.
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text,
                    std::string* value, const char* line) {
    switch (id) {
    case kItemProjectName:
    case kItemOutputLogFile:
    case kItemMapFile:
    case kItemDistanceFileName:
        break;
    default:
        return Refuse(document, FormatInvalidItemMessage(static_cast<int>(id)), line);
    }
    if (text.empty())
        return Refuse(document, Format(kMissingNameFormat, ItemDescription(id)), line);
    *value = id == kItemProjectName ? text : document.ExpandDataFileName(text);
    // The map is read again whenever the project is opened, from wherever its project file
    // then lies: its name is kept whole, not relative to the folder the program ran in.
    if (id == kItemMapFile) {
        std::error_code error;
        // Normalising works on the text alone: /data/set/../map.txt becomes /data/map.txt without
        // a look at the disk. If the absolute path cannot be formed, the expanded name is kept.
        const std::filesystem::path whole =
            std::filesystem::absolute(*value, error).lexically_normal();
        if (!error)
            *value = whole.string();
    }
    return 1;
}

// The calls inside are not recursion: the type of the extra pointer, &number, &real or &name,
// selects one of the overloads above. Values go into these locals first, so a failed decode leaves
// the document's field alone.
int DecodeAttribute(COrvDocument& document, unsigned long id, const std::string& text,
                    const char* line) {
    long number = 0;
    double real = 0;
    std::string name;
    switch (id) {
    case kItemDataVersion:
        if (!DecodeAttribute(document, id, text, &number, line))
            return 0;
        // The cast loses nothing, as the overload has held the number to 0 to 4294967295.
        document.docDataVersion = static_cast<uint32_t>(number);
        return 1;
    case kItemProjectName:
        if (!DecodeAttribute(document, id, text, &name, line))
            return 0;
        document.SetTitle(name);
        return 1;
    case kItemOutputLogFile:
        if (!DecodeAttribute(document, id, text, &name, line))
            return 0;
        // The result is 1 whether or not the log gets used: a log that is turned down or declined
        // does not make the item fail.
        UseDataSetLog(document.Host(), name, document.GetDataFolder());
        return 1;
    case kItemReportLevel:
        if (!DecodeAttribute(document, id, text, &number, line))
            return 0;
        document.SetReportLevel(static_cast<int>(number));
        return 1;
    case kItemMaxIterations:
        if (!DecodeAttribute(document, id, text, &number, line))
            return 0;
        document.maxIterationsParam.Set(number);
        return 1;
    case kItemSeed:
        if (!DecodeAttribute(document, id, text, &number, line))
            return 0;
        document.SetSeed(number);
        return 1;
    case kItemTimeLimit:
    case kItemTolerance:
    case kItemWorldRadius:
    case kItemDistanceFactor:
        if (!DecodeAttribute(document, id, text, &real, line))
            return 0;
        // The final else stands for the distance factor only because the labels above admit no
        // other id. A further label here needs a branch of its own.
        if (id == kItemTimeLimit)
            document.timeLimitParam.Set(real);
        else if (id == kItemTolerance)
            document.toleranceParam.Set(real);
        else if (id == kItemWorldRadius)
            document.worldRadius = real;
        else
            document.distanceFactor = real;
        return 1;
    case kItemMapFile:
        if (!DecodeAttribute(document, id, text, &name, line))
            return 0;
        document.mapFileName = name;
        return 1;
    case kItemMapProjection: {
        // The decoder shows nothing itself and answers -1, so the message is made here; the norm
        // below follows the same pattern.
        const int type = DecodeMapProjection(text.c_str());
        if (type < 0)
            return Refuse(document, Format("Invalid %s %s", ItemDescription(id), text.c_str()),
                          line);
        document.mapProjectionType = type;
        return 1;
    }
    case kItemDistanceNorm: {
        const int norm = DecodeDistanceNorm(text.c_str());
        if (norm < 0)
            return Refuse(document, Format("Invalid %s %s", ItemDescription(id), text.c_str()),
                          line);
        document.distanceNorm.Set(norm);
        return 1;
    }
    case kItemMinimumX:
    case kItemMaximumX:
    case kItemMinimumY:
    case kItemMaximumY:
    case kItemWestLimit:
    case kItemEastLimit:
    case kItemSouthLimit:
    case kItemNorthLimit: {
        if (!DecodeAttribute(document, id, text, &number, line))
            return 0;
        // Planar and geographic items share four fields: minimum x is west, maximum x east,
        // minimum y south and maximum y north. When a data set gives both names of a limit, the
        // later item wins.
        const auto limit = static_cast<int32_t>(number);
        if (id == kItemMinimumX || id == kItemWestLimit)
            document.worldLimits.west = limit;
        else if (id == kItemMaximumX || id == kItemEastLimit)
            document.worldLimits.east = limit;
        else if (id == kItemMinimumY || id == kItemSouthLimit)
            document.worldLimits.south = limit;
        else
            document.worldLimits.north = limit;
        return 1;
    }
    case kItemWorldWidth:
    case kItemWorldHeight:
        // The planar world's extent: the view limits follow the world limits, so that
        // the planar projection gives the same world back.
        if (!DecodeAttribute(document, id, text, &number, line))
            return 0;
        // The number is only checked; the view limits come from the world limits as they are now.
        // Limits decoded after this item do not reach the view through it.
        if (id == kItemWorldWidth) {
            document.logicalViewLimits.left = document.worldLimits.west;
            document.logicalViewLimits.right = document.worldLimits.east;
        } else {
            // View y runs opposite to world y, hence the changed signs: north 500 and south -100
            // give top -500 and bottom 100, which keeps top below bottom in value.
            document.logicalViewLimits.top = -document.worldLimits.north;
            document.logicalViewLimits.bottom = -document.worldLimits.south;
        }
        return 1;
    default:
        return Refuse(document, FormatInvalidItemMessage(static_cast<int>(id)), line);
    }
}
