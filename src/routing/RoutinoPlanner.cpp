/*
 * Computes road lengths in-process from a prepared database on disk, through the Routino library.
 * Nothing is loaded at construction: the first call that needs the library goes through
 * ProfileFor, which calls Library to check and load the database, the profiles and the texts, and
 * keeps them for later calls. FindWaypoints and Route use the loaded database directly, so
 * ProfileFor has to run before them. A request then goes from profile to waypoints to one library
 * route per pair or per tour. Profiles and translations are shared by the whole process, while the
 * database and the adapted profiles belong to one planner.
 */
#include "routing/RoutinoPlanner.h"

#include "framework/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {
// Used when the database folder has no profiles.xml of its own; the translations have no such
// alternative and come from the installed file.
constexpr const char* kInstalledProfiles = "/usr/share/routino/profiles.xml";
constexpr const char* kInstalledTranslations = "/usr/share/routino/translations.xml";

// The library's profiles and translations are process-wide: loaded once, from the first
// file asked for.
std::string loadedProfilesFile;
// Set after a successful parse, so a failed load is tried again by the next planner or call.
bool translationsLoaded = false;

// The error_code form of the test turns a folder that cannot be read into a plain "no", and the
// installed file is taken instead of an exception being raised.
std::string ProfilesFileOf(const std::string& folder) {
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_regular_file(folder + "/profiles.xml", error))
        return folder + "/profiles.xml";
    return kInstalledProfiles;
}

// Makes file the loaded profiles file and returns whether that worked. Asking again for the file
// already loaded changes nothing, so pointers to its profiles stay valid.
bool LoadProfiles(const std::string& file) {
    if (loadedProfilesFile == file)
        return true;
    if (!loadedProfilesFile.empty())
        Routino_FreeXMLProfiles();
    // Cleared before parsing: if the parse fails, the name stays empty, and the next call neither
    // takes the old file for loaded nor frees profiles a second time.
    loadedProfilesFile.clear();
    if (Routino_ParseXMLProfiles(file.c_str()) != 0)
        return false;
    loadedProfilesFile = file;
    return true;
}

// The progress callback of the library has no user data: the routing thread's keep-going
// test is lent to it for the time of one route.
thread_local const FKeepGoing* routeKeepGoing = nullptr;
// The library goes on while this returns 1 and gives up the route on 0, which Route then reports
// as a cancellation. Without a lent test the route simply runs on.
int RouteProgress(double) { return routeKeepGoing == nullptr || (*routeKeepGoing)() ? 1 : 0; }

// The library maps a database's files without checking them, and a truncated or
// overwritten file makes it crash or loop. So the sizes of the four files are checked
// against the counts in their headers first, in the layout of the library this program is
// built with (Debian's 3.3): nodes 16 bytes of header, (bins + 1) offsets and 12 bytes a
// node; segments 12 and 20 a segment; ways 40 and 16 a way, then the names; turn
// relations 4 and 16 a relation. The problem found, or empty.
std::string DatabaseFileProblem(const std::string& folder) {
    // Gets the file's size and its first bytes. False when the file has no readable size or is
    // shorter than the header, so the counts below are taken from complete headers.
    auto read = [&folder](const char* name, std::vector<unsigned char>& header, size_t bytes, uintmax_t& size) {
        const std::string path = folder + "/" + name;
        std::error_code error;
        size = std::filesystem::file_size(path, error);
        if (error)
            return false;
        std::ifstream in(path, std::ios::binary);
        header.assign(bytes, 0);
        return static_cast<bool>(in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(bytes)));
    };
    // The counts are put together byte by byte, lowest byte first: 0x10 0x27 0 0 is 10000. The
    // 64-bit type matters for the products: 400 million nodes of 12 bytes are 4.8 billion bytes,
    // more than 32 bits hold.
    auto u32 = [](const std::vector<unsigned char>& h, size_t at) {
        return static_cast<uintmax_t>(h[at]) | static_cast<uintmax_t>(h[at + 1]) << 8 |
               static_cast<uintmax_t>(h[at + 2]) << 16 | static_cast<uintmax_t>(h[at + 3]) << 24;
    };
    auto u16 = [](const std::vector<unsigned char>& h, size_t at) {
        return static_cast<uintmax_t>(h[at]) | static_cast<uintmax_t>(h[at + 1]) << 8;
    };
    std::vector<unsigned char> h;
    uintmax_t size = 0;
    // With 1000 nodes in 2 by 3 bins the file must have 16 + (2 * 3 + 1) * 4 + 1000 * 12 = 12044
    // bytes. The read stands first in the condition, so a failed read names the file without the
    // header being looked at.
    if (!read("nodes.mem", h, 16, size) || size != 16 + (u16(h, 8) * u16(h, 10) + 1) * 4 + u32(h, 0) * 12)
        return "nodes.mem";
    if (!read("segments.mem", h, 12, size) || size != 12 + u32(h, 0) * 20)
        return "segments.mem";
    // Just a lower bound, unlike the other three: the names that follow the ways take a length
    // this check does not know.
    if (!read("ways.mem", h, 40, size) || size < 40 + u32(h, 0) * 16)
        return "ways.mem";
    if (!read("relations.mem", h, 4, size) || size != 4 + u32(h, 0) * 16)
        return "relations.mem";
    return {};
}

// Whether a profile of the profiles file obeys one-way streets and turn restrictions
// (both unless the file says otherwise).
struct SObeyed {
    bool oneway = true, turns = true;
};
// Looks the two rules up in the text of the profiles file. A file that cannot be read, a missing
// profile or a missing element leaves the default, obeyed.
SObeyed ObeyedRules(const std::string& profilesFile, const std::string& profile) {
    SObeyed obeyed;
    std::ifstream in(profilesFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing quote is part of the search, so a profile named "motor" does not match the entry
    // of "motorcar".
    const size_t start = text.find("<profile name=\"" + profile + "\"");
    if (start == std::string::npos)
        return obeyed;
    // The search is confined to this profile's own section; otherwise an element it lacks would be
    // taken from the next profile. Without a closing tag the section runs to the end of the text.
    const std::string section = text.substr(start, text.find("</profile>", start) - start);
    auto rule = [&section](const char* element, bool& value) {
        std::smatch match;
        // An element such as <oneway obey="0" gives false and "1" gives true; other spellings
        // leave the value as it was.
        if (std::regex_search(section, match, std::regex(std::string("<") + element + "\\s+obey=\"([01])\"")))
            value = match[1] == "1";
    };
    rule("oneway", obeyed.oneway);
    rule("turns", obeyed.turns);
    return obeyed;
}

// Which of the four road preferences weighs each of the library's road types; -1: none.
int PreferenceGroupOf(int highway) {
    // The result is an index into SRoutePreferences::roads, so groups and that array must be
    // changed together.
    switch (highway) {
    case ROUTINO_HIGHWAY_MOTORWAY:
    case ROUTINO_HIGHWAY_TRUNK: return 0;
    case ROUTINO_HIGHWAY_PRIMARY: return 1;
    case ROUTINO_HIGHWAY_SECONDARY:
    case ROUTINO_HIGHWAY_TERTIARY: return 2;
    case ROUTINO_HIGHWAY_UNCLASSIFIED:
    case ROUTINO_HIGHWAY_RESIDENTIAL:
    case ROUTINO_HIGHWAY_SERVICE: return 3;
    default: return -1;
    }
}
} // namespace

// What one planner has loaded. It owns the database and the profiles in the map; baseProfile and
// translation point into the library's process-wide tables and are not freed here.
struct CRoutinoPlanner::SLibrary {
    Routino_Database* database = nullptr;
    Routino_Profile* baseProfile = nullptr;
    Routino_Translation* translation = nullptr;
    // Profiles made from the base one for a set of preferences, by their key.
    std::map<std::string, Routino_Profile*> profiles;
    // The entry for neutral preferences is null, and freeing null does nothing. The database
    // pointer is null when loading failed earlier.
    ~SLibrary() {
        for (auto& entry : profiles)
            std::free(entry.second);
        if (database != nullptr)
            Routino_UnloadDatabase(database);
    }
};

CRoutinoPlanner::CRoutinoPlanner(SOfflineRouting settings) : settings(std::move(settings)) {}
// Defined here and not in the header, because destroying the unique_ptr needs the complete
// SLibrary.
CRoutinoPlanner::~CRoutinoPlanner() = default;

std::vector<std::string> CRoutinoPlanner::ProfileNames(const std::string& databaseFolder) {
    // Read from the file's text: loading it into the library would replace the profiles
    // a planner in use holds.
    std::vector<std::string> names;
    std::ifstream in(ProfilesFileOf(databaseFolder));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Captures the name attribute of each profile element; the names come out in the order of the
    // file.
    static const std::regex kProfile("<profile\\s+name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kProfile); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

std::string CRoutinoPlanner::Describe() const {
    return Format("the offline road database %s (profile %s)", settings.databaseFolder.c_str(),
                  settings.profile.c_str());
}

// Runs the complete loading and the validation of the profile against the database, but computes
// no route. What was loaded stays with the planner, so a successful probe also spares the first
// request that work.
bool CRoutinoPlanner::Probe(std::string& reason) {
    try {
        ProfileFor(SRoutePreferences{});
        return true;
    } catch (const CRoutePlannerError& error) {
        reason = error.what();
        return false;
    }
}

CRoutinoPlanner::SLibrary& CRoutinoPlanner::Library() {
    // Everything below runs until it succeeds once. After a failure library is still null, so the
    // next call starts again and notices a folder that has been repaired meanwhile.
    if (library)
        return *library;
    const std::string& folder = settings.databaseFolder;
    std::error_code error;
    if (folder.empty())
        throw CRoutePlannerError("No road database folder is set.");
    if (!std::filesystem::is_directory(folder, error))
        throw CRoutePlannerError(Format("The road database folder %s does not exist.", folder.c_str()));
    if (Routino_CheckAPIVersion() != 0)
        throw CRoutePlannerError("The installed routing library is of another version than this program expects.");
    // Collected in a local object and handed to the planner at the very end: an error in one of
    // the steps below unloads the database again through the destructor, and no half-loaded
    // library is kept.
    auto loaded = std::make_unique<SLibrary>();
    // A database is its four files; the library checks their sizes against their headers.
    for (const char* file : {"nodes.mem", "segments.mem", "ways.mem", "relations.mem"})
        if (!std::filesystem::is_regular_file(folder + "/" + file, error))
            throw CRoutePlannerError(Format("The folder %s holds no road database (%s is missing); prepare one "
                                            "with planetsplitter.",
                                            folder.c_str(), file));
    // Has to come before Routino_LoadDatabase, which maps the files without checking them.
    if (const std::string file = DatabaseFileProblem(folder); !file.empty())
        throw CRoutePlannerError(Format("The road database in %s is damaged (%s does not hold what its header "
                                        "says) or was prepared by another version of planetsplitter; prepare it "
                                        "again.",
                                        folder.c_str(), file.c_str()));
    // No file name prefix is given, which fits the plain names checked above.
    loaded->database = Routino_LoadDatabase(folder.c_str(), nullptr);
    if (loaded->database == nullptr)
        throw CRoutePlannerError(Format("The road database in %s cannot be read: it is damaged or was prepared "
                                        "by another version of planetsplitter.",
                                        folder.c_str()));
    if (!LoadProfiles(ProfilesFileOf(folder)))
        throw CRoutePlannerError(Format("The routing profiles file %s cannot be read.", ProfilesFileOf(folder).c_str()));
    // Looks in the process-wide table, so the profiles must have been loaded first. The pointer
    // stays the library's.
    loaded->baseProfile = Routino_GetProfile(settings.profile.c_str());
    if (loaded->baseProfile == nullptr)
        throw CRoutePlannerError(Format("The routing profile \"%s\" does not exist.", settings.profile.c_str()));
    if (!translationsLoaded) {
        if (Routino_ParseXMLTranslations(kInstalledTranslations) != 0)
            throw CRoutePlannerError(Format("The routing translations file %s cannot be read.", kInstalledTranslations));
        translationsLoaded = true;
    }
    loaded->translation = Routino_GetTranslation("en");
    if (loaded->translation == nullptr)
        throw CRoutePlannerError("The routing library has no English texts.");
    library = std::move(loaded);
    return *library;
}

// Returns the profile for these preferences, from the map when they were asked for before. The
// pointer stays owned by the planner or the library; callers must not free it.
Routino_Profile* CRoutinoPlanner::ProfileFor(const SRoutePreferences& preferences) {
    SLibrary& lib = Library();
    // The key is the preferences printed to four decimals, such as "0.5000;0.5000;1.0000;0.0000;",
    // so values that agree that far share a profile. The objective is not part of it, since it is
    // handed to each route separately.
    std::string key;
    for (double road : preferences.roads)
        key += Format("%.4f;", road);
    // A null entry is a valid hit: it stands for the base profile, which the map must not own
    // because its destructor would free it.
    if (auto found = lib.profiles.find(key); found != lib.profiles.end())
        return found->second != nullptr ? found->second : lib.baseProfile;
    bool neutral = true;
    for (double road : preferences.roads)
        neutral = neutral && road == 0.5;
    if (neutral) {
        // The library's own profile, as its file gives it.
        if (Routino_ValidateProfile(lib.database, lib.baseProfile) != 0)
            throw CRoutePlannerError(Format("The road database in %s does not fit the routing profile \"%s\": it "
                                            "is damaged or holds no roads for it.",
                                            settings.databaseFolder.c_str(), settings.profile.c_str()));
        // Remembered after the validation succeeded, so a profile that does not fit is checked and
        // refused again on the next call.
        lib.profiles[key] = nullptr;
        return lib.baseProfile;
    }
    // A separate, editable copy: the base profile is shared by the process and must stay as its
    // file gives it. The copy is freed once the final profile is made from it.
    Routino_UserProfile* user = Routino_CreateUserProfileFromProfile(lib.baseProfile);
    if (user == nullptr)
        throw CRoutePlannerError("The routing profile cannot be prepared.");
    // The library's copy of a profile loses whether one-way streets and turn restrictions
    // are obeyed and takes "no limit" vehicle sizes and unused road types' speeds as
    // invalid: those come from the profiles file, and the sizes and speeds are made the
    // smallest that restrict nothing.
    const SObeyed obeyed = ObeyedRules(ProfilesFileOf(settings.databaseFolder), settings.profile);
    user->oneway = obeyed.oneway ? 1 : 0;
    user->turns = obeyed.turns ? 1 : 0;
    for (float* size : {&user->weight, &user->height, &user->width, &user->length})
        *size = std::max(*size, 0.001f);
    for (float& speed : user->speed)
        speed = std::max(speed, 1.0f);
    // Each road preference scales the profile's own preferences of its road types: 0.5
    // keeps them, 1 doubles them, 0 makes the roads a last resort. A road type the profile
    // does not use stays unused, and no preference closes a road altogether.
    for (int highway = 1; highway < 14; ++highway) {
        const int group = PreferenceGroupOf(highway);
        // Road types outside the four groups keep the profile's own preference. Those at zero must
        // be skipped, since the lower clamp below would otherwise raise them to 0.01 and open
        // them.
        if (group < 0 || user->highway[highway] <= 0)
            continue;
        // With an own preference of 0.8, a road setting of 0.25 gives 0.8 * 2 * 0.25 = 0.4, a
        // setting of 0.75 gives 1.2, cut to 1, and a setting of 0 gives 0, raised to 0.01.
        const double scaled = user->highway[highway] * 2.0 * preferences.roads[group];
        user->highway[highway] = static_cast<float>(std::clamp(scaled, 0.01, 1.0));
    }
    Routino_Profile* profile = Routino_CreateProfileFromUserProfile(user);
    std::free(user);
    if (profile == nullptr)
        throw CRoutePlannerError("The routing profile cannot be prepared.");
    // Until it is stored in the map the profile belongs to this method, which is why the failure
    // branch frees it.
    if (Routino_ValidateProfile(lib.database, profile) != 0) {
        std::free(profile);
        throw CRoutePlannerError(Format("The road database in %s does not fit the routing profile \"%s\": it "
                                        "is damaged or holds no roads for it.",
                                        settings.databaseFolder.c_str(), settings.profile.c_str()));
    }
    lib.profiles[key] = profile;
    return profile;
}

// Returns one waypoint per stop, in the same order; the caller has to release each with free.
// Needs library to be loaded.
std::vector<Routino_Waypoint*> CRoutinoPlanner::FindWaypoints(Routino_Profile* profile,
                                                             const std::vector<SRoutePoint>& stops) {
    std::vector<Routino_Waypoint*> waypoints(stops.size(), nullptr);
    try {
        for (size_t i = 0; i < stops.size(); ++i) {
            const SRoutePoint& stop = stops[i];
            // The finite test is needed beside the ranges: a NaN compares false with both limits
            // and would otherwise pass.
            if (!std::isfinite(stop.latitude) || !std::isfinite(stop.longitude) || std::fabs(stop.latitude) > 90 ||
                std::fabs(stop.longitude) > 180)
                throw CRoutePlannerError(Format("Facility %s has no valid longitude and latitude.", stop.label.c_str()));
            waypoints[i] = Routino_FindWaypoint(library->database, profile, stop.latitude, stop.longitude);
            if (waypoints[i] == nullptr)
                throw CRoutePlannerError(Format("Facility %s lies off the road network: the road database has no "
                                                "road near it.",
                                                stop.label.c_str()));
        }
    } catch (...) {
        // Places not reached yet are still null, so the whole vector can be freed wherever the
        // loop stopped.
        for (Routino_Waypoint* waypoint : waypoints)
            std::free(waypoint);
        throw;
    }
    return waypoints;
}

double CRoutinoPlanner::Route(Routino_Profile* profile, Routino_Waypoint** waypoints, int count, int objective,
                              const std::vector<std::string>& labels, const FKeepGoing& keepGoing) {
    // Asked before the library starts, so that in a long series of short routes a cancellation
    // takes effect between two of them, too.
    if (!keepGoing())
        throw CRoutePlannerCancelled();
    // The list output is asked for because the distance is read from its points; the objective
    // decides between shortest and quickest.
    const int options = (objective == kRouteObjectiveShortest ? ROUTINO_ROUTE_SHORTEST : ROUTINO_ROUTE_QUICKEST) |
                        ROUTINO_ROUTE_LIST_HTML;
    // Only a pointer to the caller's test is lent, so it must be taken back right after the route,
    // before the test can go out of scope.
    routeKeepGoing = &keepGoing;
    Routino_Output* output =
        Routino_CalculateRoute(library->database, profile, library->translation, waypoints, count, options, RouteProgress);
    routeKeepGoing = nullptr;
    if (output == nullptr) {
        const int error = Routino_errno;
        if (error == ROUTINO_ERROR_PROGRESS_ABORTED)
            throw CRoutePlannerCancelled();
        // The library numbers the failed leg in its error code. ROUTINO_ERROR_NO_ROUTE_1 itself
        // gives to = 1, the leg from labels[0] to labels[1]; two more gives the leg from labels[2]
        // to labels[3]. The comparison with count keeps both indices within labels.
        if (error >= ROUTINO_ERROR_NO_ROUTE_1 && error - ROUTINO_ERROR_NO_ROUTE_1 + 1 < count) {
            const size_t to = static_cast<size_t>(error - ROUTINO_ERROR_NO_ROUTE_1 + 1);
            throw CRoutePlannerError(Format("There is no road route from facility %s to facility %s in the road "
                                            "database.",
                                            labels[to - 1].c_str(), labels[to].c_str()));
        }
        throw CRoutePlannerError(Format("The routing library failed (error %d).", error));
    }
    // The last point of the list carries the total distance, in kilometres.
    double kilometres = 0;
    // Each point overwrites the one before, so the value of the last remains; an empty walk would
    // leave 0.
    for (const Routino_Output* point = output; point != nullptr; point = point->next)
        kilometres = point->dist;
    Routino_DeleteRoute(output);
    return kilometres * 1000.0;
}

void CRoutinoPlanner::RouteLengths(const std::vector<SRoutePoint>& stops, const std::vector<int>& sources,
                                   const std::vector<int>& destinations, const SRoutePreferences& preferences,
                                   const FStoreLength& store, const FKeepGoing& keepGoing) {
    // Comes first because it also loads the library that FindWaypoints and Route rely on.
    Routino_Profile* profile = ProfileFor(preferences);
    // Only the stops that are routed need a waypoint.
    std::vector<int> used(sources);
    // Sources {4, 1} and destinations {1, 7} become {1, 4, 7}: each stop is looked up once, and
    // the sorted order is what waypointOf searches by.
    used.insert(used.end(), destinations.begin(), destinations.end());
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<SRoutePoint> usedStops;
    // The checked access raises an exception for an index outside stops; the plain indexing
    // further down relies on that.
    for (int i : used)
        usedStops.push_back(stops.at(static_cast<size_t>(i)));
    std::vector<Routino_Waypoint*> waypoints = FindWaypoints(profile, usedStops);
    // Frees the waypoints on each way out, including a cancellation or an error halfway through
    // the table.
    struct SFree {
        std::vector<Routino_Waypoint*>& waypoints;
        ~SFree() {
            for (Routino_Waypoint* waypoint : waypoints)
                std::free(waypoint);
        }
    } freeWaypoints{waypoints};
    auto waypointOf = [&](int i) {
        // The position of a stop in used is also that of its waypoint: with {1, 4, 7}, stop 7 has
        // waypoint 2. Valid just for indices taken from sources or destinations.
        return waypoints[static_cast<size_t>(std::lower_bound(used.begin(), used.end(), i) - used.begin())];
    };
    for (int s : sources)
        for (int d : destinations) {
            if (s == d)
                continue;
            const SRoutePoint& from = stops[static_cast<size_t>(s)];
            const SRoutePoint& to = stops[static_cast<size_t>(d)];
            double metres = 0;
            // Two facilities at the very same coordinates are 0 metres apart without asking the
            // library for a route.
            if (from.longitude != to.longitude || from.latitude != to.latitude) {
                Routino_Waypoint* pair[2] = {waypointOf(s), waypointOf(d)};
                metres = Route(profile, pair, 2, preferences.objective, {from.label, to.label}, keepGoing);
            }
            // Handed over pair by pair, so the lengths found before a cancellation or a missing
            // route have already reached the caller.
            store(s, d, metres);
        }
}

double CRoutinoPlanner::RouteThrough(const std::vector<SRoutePoint>& stops, const SRoutePreferences& preferences,
                                     const FKeepGoing& keepGoing) {
    // Answered before anything is loaded, so a single stop gives 0 even when no database is set.
    // No leg back to the start is added; a closed tour has to repeat its first stop at the end.
    if (stops.size() < 2)
        return 0;
    Routino_Profile* profile = ProfileFor(preferences);
    std::vector<Routino_Waypoint*> waypoints = FindWaypoints(profile, stops);
    std::vector<std::string> labels;
    for (const SRoutePoint& stop : stops)
        labels.push_back(stop.label);
    double metres = 0;
    try {
        // One library call covers all legs in order, and its final distance is the total. Labels
        // and waypoints share their indices, so that an error can name the right leg.
        metres = Route(profile, waypoints.data(), static_cast<int>(waypoints.size()), preferences.objective, labels,
                       keepGoing);
    } catch (...) {
        for (Routino_Waypoint* waypoint : waypoints)
            std::free(waypoint);
        throw;
    }
    for (Routino_Waypoint* waypoint : waypoints)
        std::free(waypoint);
    return metres;
}

// Raises in every case, in step with CanOrderTrip, which callers can ask beforehand.
STripResult CRoutinoPlanner::OrderTrip(const std::vector<SRoutePoint>&, const SRoutePreferences&, const FKeepGoing&) {
    throw CRoutePlannerError("The offline road database cannot order a round trip; a routing server can.");
}

std::optional<SGeocodeResult> CRoutinoPlanner::Geocode(const SAddress&, const FKeepGoing&) {
    throw CRoutePlannerError("The offline road database cannot find addresses; set a geocoding server.");
}
