/*
 * Loads facility files and puts their facilities into a project, either an open one or a new one
 * built around them. OpenFacilityTableAsProject reads the file, picks the GeoJSON or CSV parser by
 * extension and passes the table to BuildProjectFromTable, which sets up world, parameters and
 * norm and then uses AddFacilityTable as an import into an open project would. AddFacilityTable
 * checks first and changes the project afterwards, undoing its steps when building the facilities
 * or their distances fails. Geographic coordinates are packed degrees, minutes and seconds; sides
 * and margins are worked out in seconds of arc and packed again.
 */
#include "data/FacilityTable.h"

#include "data/CsvTable.h"
#include "data/DataKeys.h"
#include "data/GeoJson.h"
#include "data/TextLines.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"
#include "model/baselib/SafeFile.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {
// In seconds of arc, 648000 and 324000, to match what PackedToSeconds returns.
constexpr int64_t kGlobeLongitudeSeconds = 180 * 3600;
constexpr int64_t kGlobeLatitudeSeconds = 90 * 3600;

// The exception tells callers that the message has already been shown, so they only have to clean
// up.
[[noreturn]] void Refuse(CRovanDoc& project, const std::string& message) {
    project.Host().DisplayErrorMessage(message);
    throw CUserException();
}

// Takes apart degrees * 10000 + minutes * 100 + seconds: 13015 is 1 degree 30 minutes 15 seconds,
// so 3600 + 1800 + 15 = 5415. The sign is set aside first and covers the whole angle: -13015 gives
// -5415.
int64_t PackedToSeconds(int32_t packed) {
    const int64_t magnitude = std::llabs(static_cast<int64_t>(packed));
    const int64_t seconds = magnitude / 10000 * 3600 + (magnitude / 100) % 100 * 60 + magnitude % 100;
    return packed < 0 ? -seconds : seconds;
}

// The way back: 5415 gives 1 * 10000 + 30 * 100 + 15 = 13015.
int32_t SecondsToPacked(int64_t seconds) {
    const int64_t magnitude = std::llabs(seconds);
    const int64_t packed = magnitude / 3600 * 10000 + (magnitude / 60) % 60 * 100 + magnitude % 60;
    return static_cast<int32_t>(seconds < 0 ? -packed : packed);
}

// The smallest rectangle that holds every record (records must not be empty).
CLonLatRect RecordBounds(const SFacilityTable& table) {
    // Starts inside out, in the order west, south, east, north, so that the first record replaces
    // all four. The geographic branch tests for these start values explicitly, as they are no
    // packed angles and mean nothing in seconds.
    CLonLatRect bounds(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (const SFacilityRecord& record : table.records) {
        const CLonLatPoint& p = record.location;
        if (table.geographic) {
            // Packed values do not order as angles do across a degree, seconds do.
            auto less = [](int32_t a, int32_t b) { return PackedToSeconds(a) < PackedToSeconds(b); };
            if (bounds.west == INT32_MAX || less(p.x, bounds.west))
                bounds.west = p.x;
            if (bounds.east == INT32_MIN || less(bounds.east, p.x))
                bounds.east = p.x;
            if (bounds.south == INT32_MAX || less(p.y, bounds.south))
                bounds.south = p.y;
            if (bounds.north == INT32_MIN || less(bounds.north, p.y))
                bounds.north = p.y;
        } else {
            bounds.west = std::min(bounds.west, p.x);
            bounds.east = std::max(bounds.east, p.x);
            bounds.south = std::min(bounds.south, p.y);
            bounds.north = std::max(bounds.north, p.y);
        }
    }
    return bounds;
}

// The limits widened to hold the bounds as well.
CLonLatRect Union(const CLonLatRect& limits, const CLonLatRect& bounds, bool geographic) {
    if (!geographic)
        return {std::min(limits.west, bounds.west), std::min(limits.south, bounds.south),
                std::max(limits.east, bounds.east), std::max(limits.north, bounds.north)};
    // Both compare in seconds but hand back the packed value, which is what the rectangle holds.
    auto lower = [](int32_t a, int32_t b) { return PackedToSeconds(a) < PackedToSeconds(b) ? a : b; };
    auto upper = [](int32_t a, int32_t b) { return PackedToSeconds(a) < PackedToSeconds(b) ? b : a; };
    return {lower(limits.west, bounds.west), lower(limits.south, bounds.south),
            upper(limits.east, bounds.east), upper(limits.north, bounds.north)};
}

std::string DescribeLimits(const CLonLatRect& r) {
    return Format("[%d, %d] x [%d, %d]", r.west, r.east, r.south, r.north);
}

// The limits widened to hold the bounds, a margin of a twentieth of the larger side beyond
// each side that had to move (so that no facility sits on the edge of the view).
CLonLatRect Widened(const CLonLatRect& limits, const CLonLatRect& bounds, bool geographic) {
    // With limits [0, 1000] x [0, 1000] and one facility at x = 1200, y = 500, the fitted width is
    // 1200 and the margin 1200 / 20 = 60. East moves to 1260 and the other three sides stay as
    // they were.
    const CLonLatRect fitted = Union(limits, bounds, geographic);
    // Returning the very same limits is how AddFacilityTable learns that there is nothing to ask.
    if (fitted == limits)
        return limits;
    auto seconds = [geographic](int32_t value) {
        return geographic ? PackedToSeconds(value) : int64_t{value};
    };
    auto packed = [geographic](int64_t value) {
        return geographic ? SecondsToPacked(value) : static_cast<int32_t>(value);
    };
    const int64_t xLimit = geographic ? kGlobeLongitudeSeconds : kMaxWorldCoordinate;
    const int64_t yLimit = geographic ? kGlobeLatitudeSeconds : kMaxWorldCoordinate;
    // The lower bound, one unit or 60 seconds of arc, matters for small rectangles, where a
    // twentieth would round down to nothing or nearly so.
    const int64_t margin = std::max<int64_t>(
        geographic ? 60 : 1, std::max(seconds(fitted.east) - seconds(fitted.west),
                                      seconds(fitted.north) - seconds(fitted.south)) /
                                 20);
    CLonLatRect widened = fitted;
    if (fitted.west != limits.west)
        widened.west = packed(std::max(-xLimit, seconds(fitted.west) - margin));
    if (fitted.east != limits.east)
        widened.east = packed(std::min(xLimit, seconds(fitted.east) + margin));
    if (fitted.south != limits.south)
        widened.south = packed(std::max(-yLimit, seconds(fitted.south) - margin));
    if (fitted.north != limits.north)
        widened.north = packed(std::min(yLimit, seconds(fitted.north) + margin));
    return widened;
}

// The bounds with a margin of a twentieth of their larger side (at least one unit),
// within what a world may hold.
CLonLatRect WorldAround(const CLonLatRect& bounds, bool geographic) {
    if (!geographic) {
        // A single facility has sides of 0 and still gets a margin of 1: around (5, 5) the world
        // becomes [4, 6] x [4, 6], not an empty rectangle.
        const int64_t margin = std::max<int64_t>(
            1, std::max<int64_t>(int64_t{bounds.east} - bounds.west,
                                 int64_t{bounds.north} - bounds.south) /
                   20);
        auto held = [](int64_t value) {
            return static_cast<int32_t>(
                std::clamp<int64_t>(value, -kMaxWorldCoordinate, kMaxWorldCoordinate));
        };
        return {held(bounds.west - margin), held(bounds.south - margin), held(bounds.east + margin),
                held(bounds.north + margin)};
    }
    const int64_t west = PackedToSeconds(bounds.west), east = PackedToSeconds(bounds.east);
    const int64_t south = PackedToSeconds(bounds.south), north = PackedToSeconds(bounds.north);
    // At least one minute of arc. The clamps below work in seconds, before packing, so a facility
    // near a pole or the 180th meridian gets a smaller margin there.
    const int64_t margin = std::max<int64_t>(60, std::max(east - west, north - south) / 20);
    return {SecondsToPacked(std::max(-kGlobeLongitudeSeconds, west - margin)),
            SecondsToPacked(std::max(-kGlobeLatitudeSeconds, south - margin)),
            SecondsToPacked(std::min(kGlobeLongitudeSeconds, east + margin)),
            SecondsToPacked(std::min(kGlobeLatitudeSeconds, north + margin))};
}

bool IsNameCharacter(char c) {
    return IsAsciiAlnum(c) || c == '_' || c == ' ';
}

// The name with every character a facility name may not hold (a UTF-8 sequence counts as
// one) made "_", cut at the longest name; empty stays empty.
std::string FittedName(const std::string& name) {
    std::string fitted;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsNameCharacter(name[i])) {
            fitted += name[i];
            continue;
        }
        fitted += '_';
        // A lead byte takes its continuation bytes along, so a two-byte letter becomes one "_" and
        // not two. The test on i covers a sequence broken off at the end of the name.
        if (byte >= 0xC0)
            while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80)
                ++i;
    }
    // Cutting by bytes splits no character, since only ASCII is left by now.
    if (fitted.size() > static_cast<size_t>(kMaxNameLength))
        fitted.resize(static_cast<size_t>(kMaxNameLength));
    // A name of blanks alone is no name.
    if (TrimBlanks(fitted).empty())
        fitted.clear();
    return fitted;
}

// The checked facilities of a table, not yet in the project.
struct SPrepared {
    // Owned here until they join the project, so an exception while a later record is prepared
    // frees those already built.
    std::vector<std::unique_ptr<CNode>> nodes;
    int fittedNames = 0;
};
} // namespace

// An empty file gives an empty text too, so callers must look at tooLarge to tell a refusal.
// Failing to open or read throws CFileException instead.
std::string ReadFacilityFile(const std::string& path, std::string& tooLarge) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // An unknown size is no reason to refuse: the loop below keeps its own count.
    if (!error && size > kMaxFacilityFileBytes) {
        tooLarge = Format("The file %s holds %ju bytes, more than the %ju bytes a facility file "
                          "may hold",
                          path.c_str(), size, kMaxFacilityFileBytes);
        return {};
    }
    tooLarge.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw CFileException(path, std::strerror(errno));
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails although it delivered bytes; gcount saves
    // that tail. The next read delivers none and ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(file.gcount()));
        // A file that grows while it is read, or a device without an end.
        if (text.size() > kMaxFacilityFileBytes) {
            tooLarge = Format("The file %s holds more than the %ju bytes a facility file may hold",
                              path.c_str(), kMaxFacilityFileBytes);
            return {};
        }
    }
    // Reaching the end sets the eof and fail bits but not bad, which is left for true read errors.
    if (file.bad())
        throw CFileException(path, "the file could not be read");
    return text;
}

std::optional<int32_t> PackDegrees(double degrees, double limit) {
    // Both ends are allowed: with a limit of 180, 180 and -180 pass. The test for finite values is
    // needed because NaN would slip through the two comparisons.
    if (!std::isfinite(degrees) || degrees < -limit || degrees > limit)
        return std::nullopt;
    return CLonLatPoint::FracDegToDegMinSec(degrees);
}

std::optional<int32_t> PlanarCoordinate(double value) {
    // 12.0 equals its floor and passes, 12.5 does not. The range is tested before the cast, as
    // converting a double that int32_t cannot hold is undefined.
    if (!std::isfinite(value) || value != std::floor(value) || value < -kMaxWorldCoordinate ||
        value > kMaxWorldCoordinate)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Meant as all or nothing. The checks come first, then the world is widened, the facilities are
// built aside, and only then do they join the project. A new check that can fail belongs before
// the first AddFacility; later on, the catch blocks would have to undo more. Refusals leave as
// CUserException after their message.
void AddFacilityTable(CRovanDoc& project, const SFacilityTable& table,
                      const std::string& fileName) {
    const bool geographicProject = IsGeographicProjection(project.GetMapProjectionType());
    if (table.geographic != geographicProject)
        Refuse(project,
               Format("The file %s holds %s facilities, but the project is %s: a %s project "
                      "takes %s",
                      fileName.c_str(), table.geographic ? "geographic" : "planar",
                      geographicProject ? "geographic" : "planar",
                      geographicProject ? "geographic" : "planar",
                      geographicProject ? "longitudes and latitudes" : "x and y coordinates"));
    if (table.records.empty())
        Refuse(project, Format("The file %s holds no facilities", fileName.c_str()));
    const size_t room = static_cast<size_t>(kMaxFacilities - project.GetFacilityCount());
    if (table.records.size() > room)
        Refuse(project, Format("The file %s holds %zu facilities, but the project has room for "
                               "%zu more (at most %d)",
                               fileName.c_str(), table.records.size(), room, kMaxFacilities));

    // Labels: valid, free in the project, once in the file. Records without one get the
    // next numbers no one holds.
    std::set<std::string> taken;
    for (const SFacilityRecord& record : table.records) {
        if (record.label.empty())
            continue;
        // A throwaway facility lends its validation, so nothing in the project changes.
        // ValidateText gives its own message, hence the bare throw instead of Refuse.
        CNode probe;
        std::string label;
        const std::string context = record.where + " of " + fileName;
        if (!probe.ValidateText(project, kValidateLabel, record.label, label, context.c_str()))
            throw CUserException();
        if (!taken.insert(label).second)
            Refuse(project, Format("The label \"%s\" on %s of %s is already on an earlier line "
                                   "or feature of the file",
                                   label.c_str(), record.where.c_str(), fileName.c_str()));
    }
    // Used only after the loop above has gathered the file's own labels, so a record without one
    // cannot take a number that a later record claims. With 1 and 3 in the file and no facilities
    // in the project, it gives 2, then 4. The counter is not raised on return; the label just
    // added to taken moves the next call on.
    long nextNumber = 1;
    auto freeLabel = [&] {
        for (;; ++nextNumber) {
            const std::string label = std::to_string(nextNumber);
            if (taken.count(label) == 0 && project.FindFacility(label) == nullptr) {
                taken.insert(label);
                return label;
            }
        }
    };

    // The world: widened, after a question, when it does not hold every record.
    const CLonLatRect oldLimits = project.GetWorldLimits();
    const int projection = project.GetMapProjectionType();
    const CLonLatRect wanted = Widened(oldLimits, RecordBounds(table), table.geographic);
    if (!(wanted == oldLimits)) {
        // Answering no leaves before the project has been changed.
        if (!project.Host().AskYesNo(Format(
                "Facilities of %s lie outside the world limits %s of the project.\n\nWiden the "
                "world limits to %s?",
                fileName.c_str(), DescribeLimits(oldLimits).c_str(), DescribeLimits(wanted).c_str())))
            throw CUserException();
    }

    SPrepared prepared;
    // Comes before the facilities are built, because their constructor is given the project and
    // its default vertex size. The catch below puts the old limits back.
    project.SetWorld(projection, wanted);
    try {
        for (const SFacilityRecord& record : table.records) {
            const std::string label = record.label.empty() ? freeLabel() : record.label;
            std::string name = FittedName(record.name.empty() ? label : record.name);
            // Counts only names given by the file; a label that stands in for a missing name is
            // left out of the closing message.
            if (name != record.name && !record.name.empty())
                ++prepared.fittedNames;
            // Reached when the file's name was blanks alone, which FittedName reduces to nothing.
            if (name.empty())
                name = label;
            const CPRGB color = record.color ? CPRGB::FromPacked(*record.color)
                                             : CPRGB::FromPaletteIndex(kNewFacilityColorIndex);
            auto node = std::make_unique<CNode>(project, record.location,
                                                project.GetDefaultVertexSize(),
                                                record.shape.value_or(0), color, "", "");
            node->label = label;
            node->name = name;
            prepared.nodes.push_back(std::move(node));
        }
    } catch (...) {
        project.SetWorld(projection, oldLimits);
        throw;
    }

    // Every check has passed: the facilities join the project, with their distances.
    const int oldCount = project.GetFacilityCount();
    // Must be asked before the facilities join, while the distances are still those of the old
    // ones. If they follow the norm, computing everything again loses nothing. Otherwise, and for
    // the network norm, only the added facilities are computed, so edited or rounded entries
    // between older ones are not computed anew.
    const bool followedNorm = project.GetDistanceNorm() != kNormNetwork &&
                              project.DistancesFollowNorm(project.GetDistanceNorm(),
                                                          project.GetDistanceFactor());
    std::vector<CNode*> added;
    for (auto& node : prepared.nodes) {
        added.push_back(node.get());
        // release passes ownership to the project; added keeps plain pointers for the distances
        // and for taking the facilities out again.
        project.AddFacility(node.release(), false);
    }
    try {
        if (followedNorm) {
            project.ComputeAllDistances();
        } else {
            const int n = project.GetFacilityCount();
            // The table needs its rows and columns for the new facilities before they can be
            // filled.
            project.distances.SetSize(n, n);
            for (CNode* node : added)
                project.ComputeFacilityDistances(node);
        }
    } catch (...) {
        // The road network could not give the new distances: the facilities go again.
        const bool modified = project.IsModified();
        // Newest first, undoing the additions in reverse; only then is the distance table cut back
        // to the old count.
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            project.DeleteFacility(*it);
        project.distances.SetSize(oldCount, oldCount);
        project.SetWorld(projection, oldLimits);
        project.SetModifiedFlag(modified);
        throw;
    }
    project.SetModifiedFlag();
    project.UpdateAllViews(nullptr, EViewHint::kEverything);
    if (prepared.fittedNames > 0)
        project.Host().DisplayInformationMessage(Format(
            "%d facility names of %s held characters other than letters, digits, blanks and "
            "\"_\", or were longer than %d characters: those characters became \"_\"",
            prepared.fittedNames, fileName.c_str(), kMaxNameLength));
}

bool BuildProjectFromTable(CRovanDoc& project, const SFacilityTable& table,
                           const std::string& fileName) {
    if (table.records.empty()) {
        project.Host().DisplayErrorMessage(Format("The file %s holds no facilities", fileName.c_str()));
        project.EmptyAfterFailedLoad();
        return false;
    }
    // Built around the records beforehand, so that AddFacilityTable finds them inside the limits
    // and need not ask about widening.
    const CLonLatRect world = WorldAround(RecordBounds(table), table.geographic);
    if (table.geographic) {
        // A projection named by the table counts only if it is geographic; otherwise the
        // equirectangular one is used.
        const int projection = table.projection && IsGeographicProjection(*table.projection)
                                   ? *table.projection
                                   : kProjectionEquirectangular;
        project.SetWorld(projection, world);
        project.InitializeParameters(true);
        // Set after InitializeParameters, so whatever norm that call leaves, great-circle
        // distances win. The planar branch does the same with the Euclidean norm.
        project.SetDistanceNorm(kNormGreatCircle);
    } else {
        project.SetWorld(kProjectionPlanar, world);
        project.InitializeParameters(true);
        project.SetDistanceNorm(kNormEuclidean);
    }
    // ParseCsvFacilities sets no title, so a CSV project is named after its file: depots.csv
    // becomes depots.
    project.SetTitle(!table.title.empty() ? table.title
                                          : std::filesystem::path(fileName).stem().string());
    try {
        AddFacilityTable(project, table, fileName);
    } catch (const CUserException&) {
        // The user has already seen the message, so only the emptying is left. Exceptions of other
        // types pass through to the caller.
        project.EmptyAfterFailedLoad();
        return false;
    }
    // Path and folder are set only once the facilities are in, so a failed load does not name the
    // project after the file.
    project.SetPathName(fileName);
    project.SetDataFolder(FolderOf(fileName));
    project.SetModifiedFlag();
    return true;
}

// Expects the extension in lower case and with its dot. A .tsv file needs no parser of its own, as
// the CSV reader finds the tab from the header.
bool IsFacilityTableExtension(const std::string& lowerExtension) {
    return lowerExtension == ".csv" || lowerExtension == ".tsv" || lowerExtension == ".geojson";
}

bool OpenFacilityTableAsProject(CRovanDoc& project, const std::string& path) {
    COrvWinApp& host = project.Host();
    std::string tooLarge;
    std::string text;
    try {
        text = ReadFacilityFile(path, tooLarge);
    } catch (const CFileException& error) {
        host.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        project.EmptyAfterFailedLoad();
        return false;
    }
    SFacilityTable table;
    // Starting from the size refusal keeps the empty text that comes with it away from the
    // parsers, which would report a different problem.
    std::string problem = tooLarge;
    if (problem.empty())
        problem = LowerExtension(path) == ".geojson" ? ParseGeoJsonFacilities(text, table)
                                                     : ParseCsvFacilities(text, table);
    if (!problem.empty()) {
        host.DisplayErrorMessage(Format("%s: %s", path.c_str(), problem.c_str()));
        project.EmptyAfterFailedLoad();
        return false;
    }
    return BuildProjectFromTable(project, table, path);
}
