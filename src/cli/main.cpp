// rovan-cli: the batch front end. It builds or opens one project, runs the options in the
// order given and reports the result as text or JSON.
#include "cli/CliHost.h"
#include "routing/RoutingSettings.h"
#include "cli/JsonWriter.h"
#include "model/AlgorithmParameters.h"
#include "model/baselib/SafeFile.h"
#include "external/FormulationWriter.h"
#include "runs/ExchangeFormatRuns.h"
#include "runs/SolutionReaderRuns.h"
#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "runs/CommandTable.h"
#include "model/RovanDoc.h"
#include "model/StatisticsText.h"
#include "data/CsvTable.h"
#include "model/baselib/BaseMessages.h"
#include "model/baselib/Projection.h"
#include "model/baselib/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifndef ROVAN_VERSION
// A build may define another version. It must be a string literal, because ManualPage joins it to
// the literals on either side at compile time.
#define ROVAN_VERSION "0.1.0"
#endif

namespace {

// One line of help per option: the text --help prints and the manual page is made of.
struct SOptionHelp {
    // The pointers are not owned; the table fills them with string literals, which live as long as
    // the program.
    const char* option;
    const char* argument; // "" for none
    const char* text;
};
struct SHelpGroup {
    const char* title;
    std::vector<SOptionHelp> options;
};

const char* const kSynopsis = "rovan-cli [INPUT] [options]";
const char* const kDescription =
    "Builds or opens one project, runs the actions in the order given, then writes the "
    "reports. INPUT is a project file (.rovan), a text data set's parameter file (.dat), a "
    "TSPLIB file (.tsp, .atsp), a CSV table (.csv, .tsv) or a GeoJSON file (.geojson) of "
    "facilities. Without INPUT an empty planar project is made.";
const char* const kExitStatus =
    "0 on success, 1 when a command failed, was refused or declined (a question answered "
    "No) or is not implemented (the later actions are then skipped, the reports still "
    "written), 2 on a usage error.";

// Both UsageText and ManualPage walk this table, but ParseArguments does not read it: a new option
// needs an entry here and its handling in ActionOptions or ParseArguments.
const std::vector<SHelpGroup>& HelpGroups() {
    static const std::vector<SHelpGroup> groups = {
        {"Project",
         {{"--world", "WEST,SOUTH,EAST,NORTH", "world limits of the empty project (0,0,1000,1000)"},
          {"--title", "NAME", "title of the empty project"},
          {"--yes", "", "answer Yes to the commands' questions (default No)"}}},
        {"Route planning (the network norm, route-service-tour), nothing by default",
         {{"--routing-db", "DIR", "offline road database prepared with planetsplitter"},
          {"--routing-profile", "NAME", "its routing profile (default motorcar; bicycle, foot, ...)"},
          {"--routing-url", "URL", "routing server (route, table and trip services)"},
          {"--geocoder-url", "URL", "geocoding server (address search)"},
          {"--routing-timeout", "SECONDS", "timeout of each server request (default 10)"},
          {"--user-agent", "TEXT", "User-Agent sent to the servers"}}},
        {"Actions, in the order given",
         {{"--random", "N[:SEED]", "add N random facilities (seed 0..32767)"},
          {"--norm", "NAME", "rectilinear, euclidean, chebyshev, great-circle or network"},
          {"--factor", "F", "set the distance factor and recompute all distances"},
          {"--set", "NAME=VALUE", "set a project parameter by its member name"},
          {"--log", "FILE", "create the output log"},
          {"--run", "COMMAND", "run a project command (see --list-commands)"},
          {"--save", "FILE.rovan", "save the project file"},
          {"--export", "FILE.dat", "export the text data set beside FILE (replacing needs --yes)"},
          {"--report", "FILE", "append the project report to FILE"},
          {"--write-tsp", "FILE", "write the TSPLIB formulation for outside solvers"},
          {"--write-lp", "FILE", "write the LP formulation for outside solvers"},
          {"--read-concorde", "FILE", "read a Concorde solution log as the current tour"},
          {"--read-tspsol", "FILE", "read a tspsol solution log as the current tour"},
          {"--read-tour", "FILE", "read a TSPLIB tour file (TYPE : TOUR) as the current tour"},
          {"--write-tour", "FILE", "write the current tour as a TSPLIB tour file"},
          {"--import-csv", "FILE", "add the facilities of a CSV table to the project"},
          {"--export-csv", "FILE", "write the facilities and their tour positions as CSV"},
          {"--import-geojson", "FILE", "add the Point features of a GeoJSON file to the project"},
          {"--export-geojson", "FILE", "write the facilities and the current tour as GeoJSON"}}},
        {"Reports, after all actions",
         {{"--stats", "", "print the statistics table"},
          {"--stats-csv", "FILE", "write the statistics table as CSV (- for standard output)"},
          {"--json", "FILE", "write the project as JSON (- for standard output)"},
          {"--json-distances", "", "include the distance matrix in the JSON"}}},
        {"Information",
         {{"--list-commands", "", "list the command names for --run with their menu texts"},
          {"--help", "", "show this text"},
          {"--version", "", "show the version"},
          {"--man", "", "write this text as a manual page (roff) to standard output"}}},
    };
    return groups;
}

// The words of text in lines of at most width characters, each line ended.
std::string Wrapped(const std::string& text, size_t width = 88) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 stands for the blank before the word. With width 88 and a line of 80 characters, a
        // word of 7 still fits (80 + 1 + 7 = 88) and a word of 8 opens the next line. A word
        // longer than the width is not cut but gets a line of its own.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line + "\n";
}

// The first pass measures the widest option with its argument, so that the second can start all
// help texts in one column. "--random N[:SEED]" counts as 8 + 1 + 8 = 17 characters.
std::string UsageText() {
    size_t width = 0;
    for (const SHelpGroup& group : HelpGroups())
        for (const SOptionHelp& option : group.options)
            width = std::max(width, std::strlen(option.option) + 1 + std::strlen(option.argument));
    std::string text = Format("usage: %s\n\n", kSynopsis) + Wrapped(kDescription);
    for (const SHelpGroup& group : HelpGroups()) {
        text += Format("\n%s:\n", group.title);
        for (const SOptionHelp& option : group.options) {
            const std::string head =
                std::string(option.option) + (*option.argument ? " " : "") + option.argument;
            text += Format("  %-*s  %s\n", static_cast<int>(width), head.c_str(), option.text);
        }
    }
    return text + "\n" + Wrapped(std::string("Exit status: ") + kExitStatus);
}

// Text for roff: a leading dot or quote would start a request, backslashes and hyphens
// are escaped.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // The \& prints nothing but keeps the dot or quote from being the first character. Just the
    // start of the text is tested, so callers must pass text without inner line ends.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string ManualPage() {
    // Strings with roff requests or font changes are written here ready escaped; text from the
    // help table has to pass through Roff, which would spoil the markup if applied to the whole
    // page.
    std::string page = ".TH ROVAN-CLI 1 \"\" \"Rovan " ROVAN_VERSION "\" \"User Commands\"\n";
    page += ".SH NAME\nrovan\\-cli \\- batch front end of the Rovan travelling salesman workbench\n";
    page += ".SH SYNOPSIS\n.B rovan\\-cli\n[\\fIINPUT\\fR] [\\fIoptions\\fR]\n";
    page += ".SH DESCRIPTION\n" + Roff(kDescription) + "\n";
    for (const SHelpGroup& group : HelpGroups()) {
        page += ".SS " + Roff(group.title) + "\n";
        for (const SOptionHelp& option : group.options) {
            // After .TP the next line is the hanging tag and the line after it the indented body,
            // so the option must stay on one line and its help text must follow on a new one.
            page += ".TP\n.B " + Roff(option.option);
            if (*option.argument)
                page += " \\fI" + Roff(option.argument) + "\\fR";
            page += "\n" + Roff(option.text) + "\n";
        }
    }
    page += ".SH \"EXIT STATUS\"\n" + Roff(kExitStatus) + "\n";
    page += ".SH \"SEE ALSO\"\n.BR rovan (1)\n";
    return page;
}

// Thrown while the arguments are parsed, before a project exists. In main it leads to exit status
// 2, except that an empty message stands for a request for help and leads to 0.
class CUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Action = std::function<void(CRovanDoc&, CCliHost&)>;

// An action with the option that asked for it, as messages name it ("--run sweep").
struct SAction {
    std::string option;
    Action run;
};

// Filled by ParseArguments and read by main, which looks at the information text first, then at
// listCommands, and runs the project when neither is set.
struct SOptions {
    std::optional<std::string> input;
    std::vector<SAction> actions;
    // The world and the title take effect when no INPUT is given; an opened project does not get
    // them.
    CLonLatRect world{0, 0, 1000, 1000};
    std::string title = "New Project";
    bool yes = false;
    bool stats = false;
    bool listCommands = false;
    // What --version or --man print instead of running anything.
    std::optional<std::string> information;
    std::optional<std::string> jsonPath;
    std::optional<std::string> statsCsvPath;
    bool jsonDistances = false;
    SRoutingSettings routing;
};

// The message is shown before the throw because RunAction catches CUserException without printing
// anything and just returns 1.
[[noreturn]] void Fail(CCliHost& host, const std::string& message) {
    host.DisplayErrorMessage(message);
    throw CUserException();
}

// The argument what opens the error message, as in: the seed must be a whole number, not "x". The
// text is quoted there as given, before trimming.
long ParseWhole(const std::string& text, const char* what) {
    long value = 0;
    if (!ParseLong(TrimBlanks(text), value))
        throw CUsageError(Format("%s must be a whole number, not \"%s\"", what, text.c_str()));
    return value;
}

CLonLatRect ParseWorld(const std::string& text) {
    std::vector<long> values;
    size_t start = 0;
    // The test is <= so that a comma at the end still yields an empty last part for ParseWhole;
    // with < the text "0,0,10,10," would pass as four numbers.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        values.push_back(ParseWhole(part, "a world limit"));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (values.size() != 4)
        throw CUsageError("--world takes four numbers: WEST,SOUTH,EAST,NORTH");
    // Within these limits the widest span, 1073741823 + 1073741823 = 2147483646, still fits in a
    // signed 32-bit integer, and the casts in the return below lose nothing.
    for (long v : values)
        if (v < -1073741823L || v > 1073741823L)
            throw CUsageError("world limits must lie within -1073741823..1073741823");
    // The comparisons are strict, so a world without width or height, such as 5,0,5,10, is refused
    // as well.
    if (values[0] >= values[2] || values[1] >= values[3])
        throw CUsageError("--world needs WEST < EAST and SOUTH < NORTH");
    return {static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]),
            static_cast<int32_t>(values[2]), static_cast<int32_t>(values[3])};
}

Action RandomAction(const std::string& value) {
    // Without a colon the position is npos, and substr(0, npos) takes the whole text as the count.
    // "50:7" gives count 50 and seed 7, "50" gives count 50 and no seed.
    const size_t colon = value.find(':');
    const long count = ParseWhole(value.substr(0, colon), "the facility count");
    if (count < 0)
        throw CUsageError("the facility count must not be negative");
    std::optional<long> seed;
    if (colon != std::string::npos) {
        seed = ParseWhole(value.substr(colon + 1), "the seed");
        if (*seed < 0 || *seed > static_cast<long>(CSeed::kMaximum))
            throw CUsageError("the seed must lie in 0..32767");
    }
    // The numbers are parsed and checked by now, so the closure holds plain values and a malformed
    // count stops the program before the first action.
    return [count, seed](CRovanDoc& p, CCliHost& host) {
        if (p.IsAlgorithmRunning())
            Fail(host, "command add-random-facilities is not available now");
        // Without a given seed the project's own is read when the action runs, not when the line
        // is parsed, so an earlier "--set seed=5" takes effect here.
        p.AddRandomFacilities(count, seed.value_or(static_cast<long>(p.GetSeed())));
    };
}

int ParseNorm(const std::string& name) {
    static const std::map<std::string, int> kNorms = {
        {"great-circle", kNormGreatCircle}, {"rectilinear", kNormRectilinear},
        {"euclidean", kNormEuclidean},      {"chebyshev", kNormChebyshev},
        {"network", kNormNetwork}};
    const auto found = kNorms.find(name);
    if (found == kNorms.end())
        throw CUsageError("unknown norm \"" + name +
                          "\" (rectilinear, euclidean, chebyshev, great-circle or network)");
    return found->second;
}

Action NormAction(const std::string& value) {
    const int norm = ParseNorm(value);
    return [norm, value](CRovanDoc& p, CCliHost& host) {
        // Whether the project is planar is known once it has been opened or made, so a mismatch
        // fails the action with status 1, whereas an unknown norm name is a usage error.
        const bool planarNorm = CDistanceNorm(norm).IsPlanar();
        const bool planarProject = !IsGeographicProjection(p.GetMapProjectionType());
        if (planarNorm != planarProject)
            Fail(host, Format("the %s norm needs a %s project", value.c_str(),
                              planarNorm ? "planar" : "geographic"));
        // Passing the current factor back keeps it unchanged; FactorAction does the reverse and
        // passes the current norm back.
        p.ChangeDistanceNorm(norm, p.GetDistanceFactor());
    };
}

Action FactorAction(const std::string& value) {
    double factor = 0;
    // Written as !(factor > 0) because a comparison with NaN is false: the form factor <= 0 would
    // let NaN through. The upper limit also stops infinity.
    if (!ParseDouble(TrimBlanks(value), factor) || !(factor > 0) || factor > 1e12)
        throw CUsageError("the distance factor must be a positive number, not \"" + value + "\"");
    return [factor](CRovanDoc& p, CCliHost&) { p.ChangeDistanceNorm(p.GetDistanceNorm(), factor); };
}

// The range of a --set parameter that holds for every project; upper is the largest the
// member holds when the range follows the project. None for an unknown name.
struct SParameterRange {
    // Doubles serve whole and fractional parameters alike; whole numbers up to 2^53 are held
    // exactly.
    double lower;
    double upper;
    // Selects the parser in ParseParameterValue: whole numbers are read as long, the others as
    // double.
    bool whole;
    // When set, passing the check at parse time is not enough: SetParameter can still refuse the
    // value for the project at hand.
    bool followsProject;
};

// The base library's parameters --set knows, each with its range in a project and its
// setter; the algorithm parameters come from their own table.
struct SBaseSetting {
    const char* name;
    // Plain function pointers suffice because the lambdas in the table capture nothing; an entry
    // that captured something would not convert.
    SParameterRange (*range)(const CRovanDoc& project);
    bool (*set)(CRovanDoc& project, double value);
};

// The setters narrow the double to long or int without loss, since ParseParameterValue has read
// these values as whole numbers and checked them against the range beside them. An entry added
// here is known to --set at once, but the JSON report lists its base parameters separately.
const SBaseSetting kBaseSettings[] = {
    {"timeLimit",
     [](const CRovanDoc& d) {
         return SParameterRange{d.timeLimitParam.GetLowerBound(), d.timeLimitParam.GetUpperBound(),
                                false, false};
     },
     [](CRovanDoc& p, double value) { return p.timeLimitParam.Set(value); }},
    {"tolerance",
     [](const CRovanDoc& d) {
         return SParameterRange{d.toleranceParam.GetLowerBound(), d.toleranceParam.GetUpperBound(),
                                false, false};
     },
     [](CRovanDoc& p, double value) { return p.toleranceParam.Set(value); }},
    {"maxIterations",
     [](const CRovanDoc& d) {
         return SParameterRange{static_cast<double>(d.maxIterationsParam.GetLowerBound()),
                                static_cast<double>(d.maxIterationsParam.GetUpperBound()), true,
                                false};
     },
     [](CRovanDoc& p, double value) { return p.maxIterationsParam.Set(static_cast<long>(value)); }},
    {"seed",
     [](const CRovanDoc&) {
         // The same upper limit applies to the seed in --random, which checks it against
         // CSeed::kMaximum too.
         return SParameterRange{0, CSeed::kMaximum, true, false};
     },
     [](CRovanDoc& p, double value) { return p.SetSeed(static_cast<long>(value)); }},
    {"reportLevel",
     [](const CRovanDoc&) {
         return SParameterRange{CReportLevel::kDatabase, CReportLevel::kDebug, true, false};
     },
     [](CRovanDoc& p, double value) { return p.SetReportLevel(static_cast<int>(value)); }},
};

// The result points into the constant table above and stays valid; null tells the caller to try
// the algorithm parameters instead.
const SBaseSetting* FindBaseSetting(const std::string& name) {
    for (const SBaseSetting& setting : kBaseSettings)
        if (name == setting.name)
            return &setting;
    return nullptr;
}

// Base settings are looked up before algorithm parameters, and SetParameter uses the same order.
// The two must agree, or a name in both tables would be checked against one range and stored in
// the other parameter.
std::optional<SParameterRange> ParameterRange(const std::string& name) {
    if (const SBaseSetting* setting = FindBaseSetting(name)) {
        // The base parameters' bounds are the same in every project; a new one holds them.
        const CRovanDoc fresh;
        return setting->range(fresh);
    }
    if (const auto algorithm = GetFixedAlgorithmParameterRange(name))
        return SParameterRange{static_cast<double>(algorithm->lower),
                               static_cast<double>(algorithm->upper), true,
                               algorithm->followsProject};
    return std::nullopt;
}

// Parses and checks a --set value against the range every project has; a usage error
// when it is malformed or outside that range, before any action runs.
double ParseParameterValue(const std::string& name, const std::string& text) {
    const std::optional<SParameterRange> range = ParameterRange(name);
    if (!range)
        throw CUsageError("unknown parameter " + name + " for --set");
    const std::string trimmed = TrimBlanks(text);
    double value = 0;
    long whole = 0;
    bool valid = false;
    if (range->whole) {
        valid = ParseLong(trimmed, whole);
        value = static_cast<double>(whole);
    } else {
        valid = ParseDouble(trimmed, value);
    }
    // Both bounds are inclusive. NaN fails either comparison and so ends in the error below.
    if (valid && value >= range->lower && value <= range->upper)
        return value;
    const std::string shown = ValueForMessage(text);
    // The upper bound is left out of this message because the project may allow less than the
    // member can hold; naming it would promise too much.
    if (range->followsProject)
        throw CUsageError(Format("%s must be a whole number of at least %.0f, not \"%s\"",
                                 name.c_str(), range->lower, shown.c_str()));
    // With %.15g a bound of up to 15 digits is printed in full: 2147483647 stays as it is, where
    // plain %g would show 2.14748e+09.
    throw CUsageError(Format("%s must be %s in %.15g..%.15g, not \"%s\"", name.c_str(),
                             range->whole ? "a whole number" : "a number", range->lower,
                             range->upper, shown.c_str()));
}

// Stores a value checked by ParseParameterValue; false when it lies outside a range that
// follows the project.
bool SetParameter(CRovanDoc& p, const std::string& name, double value) {
    if (const SBaseSetting* setting = FindBaseSetting(name))
        return setting->set(p, value);
    return SetAlgorithmParameter(p, name, static_cast<long>(value));
}

Action SetAction(const std::string& setting) {
    // The first equals sign ends the name; whatever follows it, further equals signs included,
    // belongs to the value.
    const size_t equals = setting.find('=');
    if (equals == std::string::npos)
        throw CUsageError("--set takes NAME=VALUE");
    const std::string name = setting.substr(0, equals);
    const double value = ParseParameterValue(name, setting.substr(equals + 1));
    return [name, value](CRovanDoc& p, CCliHost& host) {
        // The range was checked at parse time, so a refusal here comes from the project's state at
        // this moment; the message is therefore built from the project. The document is marked as
        // modified after a successful change, not after a refused one.
        if (!SetParameter(p, name, value))
            Fail(host, FormatAlgorithmParameterRangeMessage(p, name));
        p.SetModifiedFlag();
    };
}

Action LogAction(const std::string& value) {
    return [value](CRovanDoc&, CCliHost& host) {
        // A file error becomes a shown message and a CUserException, which RunAction turns into
        // status 1, so the reports are still written afterwards.
        try {
            host.OpenOutputLog(value);
        } catch (const CFileException& error) {
            Fail(host, COrvWinApp::ConstructFileErrorMessage(error));
        }
    };
}

// ": " and why the command's rule refuses it now, or nothing when the rule says no more.
std::string ReasonSuffix(const SCommandInfo& command, const CRovanDoc& p) {
    // Two things may be null: the rule itself, for a command without one, and its answer. Either
    // gives an empty suffix.
    const char* why = command.whyDisabled != nullptr ? command.whyDisabled(p) : nullptr;
    return why != nullptr ? std::string(": ") + why : std::string();
}

Action RunAction(const std::string& name) {
    // Looked up while parsing, so a misspelt command is a usage error before any action has
    // changed the project. The closure keeps the pointer, so the table entry must outlive the
    // parsing.
    const SCommandInfo* command = FindCommandByCliName(name);
    if (command == nullptr)
        throw CUsageError("unknown command \"" + name + "\" (see --list-commands)");
    return [command, name](CRovanDoc& p, CCliHost& host) {
        // Asked when the action's turn comes and not earlier, because the actions before it may
        // have changed what the project allows.
        if (!IsCommandEnabled(*command, p))
            Fail(host, "command " + name + " is not available now" + ReasonSuffix(*command, p));
        try {
            command->run(p);
        } catch (const CNotBuiltException&) {
            Fail(host, "command " + name + " is not built yet");
        }
    };
}

// An option that stands for a command's file dialog: the file name is given, the
// command's enabling rule is checked as for --run.
std::function<Action(const std::string&)> FileCommandAction(
    int commandId, const char* option, void (*command)(CRovanDoc&, const std::string&)) {
    // Two closures are nested: the outer one sits in the option table and is called with the file
    // name during parsing, the inner one is the action that runs later. The option text is kept as
    // a bare pointer, so callers must pass a string literal.
    return [commandId, option, command](const std::string& fileName) -> Action {
        return [commandId, option, command, fileName](CRovanDoc& p, CCliHost& host) {
            // A command id without a table entry is treated like a disabled command, just without
            // a reason in the message.
            const SCommandInfo* info = FindCommand(commandId);
            if (info == nullptr || !IsCommandEnabled(*info, p))
                Fail(host, Format("option %s is not available now", option) +
                               (info != nullptr ? ReasonSuffix(*info, p) : std::string()));
            command(p, fileName);
        };
    };
}

Action SaveAction(const std::string& value) {
    return [value](CRovanDoc& p, CCliHost&) {
        // No text is printed at this point; the exception alone makes RunAction return 1 and the
        // later actions be skipped.
        if (!p.OnSaveDocument(value))
            throw CUserException();
    };
}

Action ExportAction(const std::string& value) {
    return [value](CRovanDoc& p, CCliHost&) {
        if (!p.ExportProject(value))
            throw CUserException();
    };
}

Action ReportAction(const std::string& value) {
    return [value](CRovanDoc& p, CCliHost& host) {
        try {
            p.WriteReport(value);
        } catch (const CFileException& error) {
            Fail(host, COrvWinApp::ConstructFileErrorMessage(error));
        }
    };
}

// Options that are actions, run in the order given.
const std::map<std::string, std::function<Action(const std::string&)>>& ActionOptions() {
    // Calling one of these functions parses the value and returns the work to be done later, so a
    // malformed count, norm or name is found before anything runs. The command id in a file option
    // must belong to the command beside it, since its enabling rule is the one checked.
    static const std::map<std::string, std::function<Action(const std::string&)>> options = {
        {"--random", RandomAction}, {"--norm", NormAction}, {"--factor", FactorAction},
        {"--set", SetAction},       {"--log", LogAction},   {"--run", RunAction},
        {"--write-tsp", FileCommandAction(CommandId::kWriteTsp, "--write-tsp", WriteTspFormulationCommand)},
        {"--write-lp", FileCommandAction(CommandId::kWriteLp, "--write-lp", WriteLpFormulationCommand)},
        {"--read-concorde", FileCommandAction(CommandId::kReadConcorde, "--read-concorde", ReadConcordeSolutionCommand)},
        {"--read-tspsol", FileCommandAction(CommandId::kReadTspsol, "--read-tspsol", ReadTspsolSolutionCommand)},
        {"--read-tour", FileCommandAction(CommandId::kReadTsplibTour, "--read-tour", ReadTsplibTourCommand)},
        {"--write-tour", FileCommandAction(CommandId::kWriteTsplibTour, "--write-tour", WriteTsplibTourCommand)},
        {"--import-csv", FileCommandAction(CommandId::kImportCsv, "--import-csv", ImportCsvFacilitiesCommand)},
        {"--export-csv", FileCommandAction(CommandId::kExportCsv, "--export-csv", ExportCsvFacilitiesCommand)},
        {"--import-geojson", FileCommandAction(CommandId::kImportGeoJson, "--import-geojson", ImportGeoJsonFacilitiesCommand)},
        {"--export-geojson", FileCommandAction(CommandId::kExportGeoJson, "--export-geojson", ExportGeoJsonCommand)},
        {"--save", SaveAction},     {"--export", ExportAction}, {"--report", ReportAction},
    };
    return options;
}

// Actions are queued in the order given, while the other options set fields, where a repeated one
// such as --title keeps its last value. Those settings therefore hold for the whole run wherever
// they stand: --yes after an action still answers that action's questions.
SOptions ParseArguments(int argc, char** argv) {
    SOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        // A test for a leading "--"; other arguments are not split, so an INPUT named a=b.dat
        // keeps its full name.
        if (arg.rfind("--", 0) == 0) {
            // The first equals sign is the separator: "--set=seed=5" becomes the option "--set"
            // with the value "seed=5".
            const size_t equals = arg.find('=');
            if (equals != std::string::npos) {
                inlineValue = arg.substr(equals + 1);
                arg = arg.substr(0, equals);
            }
        }
        // Moves i past the argument it takes, so an option must call it once at most, and not at
        // all if it has no value. The next argument is taken as it stands, even with a leading
        // hyphen, which lets "--json -" name standard output. An inline value may be empty, as in
        // "--title=".
        auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw CUsageError(arg + " needs a value");
            return argv[++i];
        };
        if (const auto found = ActionOptions().find(arg); found != ActionOptions().end()) {
            // Fetched once into a variable because it is needed twice, for the label and for the
            // parser; a second call could swallow the next argument.
            const std::string given = value();
            options.actions.push_back({arg + " " + given, found->second(given)});
        } else if (arg == "--world")
            options.world = ParseWorld(value());
        else if (arg == "--title")
            options.title = value();
        else if (arg == "--yes")
            options.yes = true;
        else if (arg == "--stats")
            options.stats = true;
        else if (arg == "--json")
            options.jsonPath = value();
        else if (arg == "--stats-csv")
            options.statsCsvPath = value();
        else if (arg == "--json-distances")
            options.jsonDistances = true;
        else if (arg == "--list-commands")
            options.listCommands = true;
        else if (arg == "--routing-db")
            options.routing.databaseFolder = value();
        else if (arg == "--routing-profile")
            options.routing.offlineProfile = options.routing.serverProfile = value();
        else if (arg == "--routing-url")
            options.routing.routingUrl = value();
        else if (arg == "--geocoder-url")
            options.routing.geocoderUrl = value();
        else if (arg == "--user-agent")
            options.routing.userAgent = value();
        else if (arg == "--routing-timeout") {
            const std::string given = value();
            double seconds = 0;
            // The lower limit is tested in negated form for the same reason as in FactorAction:
            // NaN fails the comparison and is refused.
            if (!ParseDouble(TrimBlanks(given), seconds) || !(seconds >= 0.1) || seconds > 600)
                throw CUsageError("--routing-timeout takes seconds from 0.1 to 600, not \"" + given + "\"");
            options.routing.timeoutSeconds = seconds;
        }
        else if (arg == "--help" || arg == "-h")
            throw CUsageError("");
        else if (arg == "--version")
            options.information = Format("rovan-cli (Rovan) %s\n", ROVAN_VERSION);
        else if (arg == "--man")
            options.information = ManualPage();
        else if (arg.size() > 1 && arg[0] == '-')
            throw CUsageError("unknown option " + arg);
        else if (options.input)
            throw CUsageError("only one INPUT file may be given");
        else
            options.input = arg;
    }
    // Tested after the loop because the two options may come in either order. An empty value
    // counts as not given.
    if (!options.routing.databaseFolder.empty() && !options.routing.routingUrl.empty())
        throw CUsageError("give --routing-db or --routing-url, not both");
    // The engine follows from which of the two settings is filled; the check above makes sure that
    // at most one is.
    options.routing.engine = !options.routing.databaseFolder.empty() ? ERoutingEngine::kOffline
                             : !options.routing.routingUrl.empty()   ? ERoutingEngine::kServer
                                                                     : ERoutingEngine::kNone;
    return options;
}

// A report to its file, or to standard output for "-"; false after the message when the
// file cannot be written.
bool WriteReport(const std::string& path, const std::string& text, CCliHost& host) {
    // A lone hyphen bypasses the file code, so no file of that name is created.
    if (path == "-") {
        std::fputs(text.c_str(), stdout);
        return true;
    }
    try {
        WriteFileSafely(path, text);
    } catch (const CFileException& error) {
        host.DisplayErrorMessage(COrvWinApp::ConstructFileErrorMessage(error));
        return false;
    }
    return true;
}

bool WriteReports(const SOptions& options, const CRovanDoc& project, CCliHost& host) {
    if (options.stats)
        std::fputs(FormatStatisticsText(project, std::time(nullptr), "\n").c_str(), stdout);
    // In the two assignments below the call stands left of &&, so the JSON is written even when
    // the CSV has failed; with written first, the short circuit would skip it. One failure is
    // enough to make the result false.
    bool written = true;
    if (options.statsCsvPath)
        written = WriteReport(*options.statsCsvPath, FormatStatisticsCsv(project), host) && written;
    if (options.jsonPath)
        written = WriteReport(*options.jsonPath, ProjectToJson(project, options.jsonDistances),
                              host) &&
                  written;
    return written;
}

// One line per command: its name for --run, then its menu text without the mnemonic
// marks, set apart by blanks.
void ListCommands() {
    // Entries without a command line name are left out of both passes, so they neither appear nor
    // widen the column.
    size_t width = 0;
    for (const SCommandInfo& command : GetCommandTable())
        if (command.cliName != nullptr)
            width = std::max(width, std::strlen(command.cliName));
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.cliName == nullptr)
            continue;
        std::string text = command.text;
        // Works on a copy in a string, since the menu text in the table is constant and has to
        // keep its marks.
        std::erase(text, '&');
        std::printf("%-*s  %s\n", static_cast<int>(width), command.cliName, text.c_str());
    }
}

// Runs one action; 1 when it failed, was refused or was declined. A command that answers
// a question No, or shows an error and returns as if it had done its work (one that is
// not implemented), did not do what the command line asked.
int RunAction(const SAction& action, CRovanDoc& project, CCliHost& host) {
    // A copy and not a reference: the counts run on over the whole run, and comparing with this
    // snapshot shows what this action alone has added.
    const CCliHost::STally before = host.tally;
    try {
        action.run(project, host);
    } catch (const CUserException&) {
        return 1;
    } catch (const CInvalidArgException& error) {
        host.DisplayErrorMessage(std::string("internal error: ") + error.what());
        return 1;
    } catch (const std::bad_alloc&) {
        host.DisplayErrorMessage("not enough memory");
        return 1;
    }
    // Tested before the errors so that a declined question gets its own message. An action that
    // declines and also shows errors is reported as declined, with status 1 in either case.
    if (host.tally.questionsDeclined != before.questionsDeclined) {
        host.DisplayErrorMessage(action.option + " was declined: a question was answered No");
        return 1;
    }
    // Catches a command that returned normally after showing an error: with 2 errors before and 3
    // after, the result is 1.
    return host.tally.errorsShown != before.errorsShown ? 1 : 0;
}

// Prepares the host, the planner and the project in that order, runs the actions until one fails,
// then writes the reports. The order of the locals matters, because they are destroyed in reverse
// and refer to one another.
int Run(const SOptions& options) {
    CCliHost host;
    host.answerYes = options.yes;
    // The route planner of the command line; the availability check is the start-up probe.
    std::unique_ptr<IRoutePlanner> planner;
    try {
        // A CRoutePlannerError at this point ends the run with 2, the status of a usage error,
        // before a project is opened or made.
        planner = MakeRoutePlanner(options.routing);
    } catch (const CRoutePlannerError& error) {
        host.DisplayErrorMessage(error.what());
        return 2;
    }
    if (planner) {
        host.SetRoutePlanner(planner.get());
        std::string reason;
        // A failed probe is shown but does not end the run. It does not count against an action
        // either, since RunAction takes its snapshot of the tally later. CanRoute is asked after a
        // successful probe and skipped otherwise.
        const bool answers = planner->Probe(reason);
        host.SetMapPointAvailable(answers && planner->CanRoute());
        if (!answers)
            host.DisplayErrorMessage("route planning is not available: " + reason);
    }
    // Declared after the planner and before the project, so on leaving, the project is destroyed
    // first, then this guard takes the planner from the host, then the planner is freed. This also
    // holds for the early return below and for exceptions; a plain call at the end would miss
    // both.
    struct SForgetPlanner {
        CCliHost& host;
        ~SForgetPlanner() { host.SetRoutePlanner(nullptr); }
    } forgetPlanner{host};
    // The project gets the host and the host then gets the project's address, so both must be in
    // place before a file is opened or an action runs.
    CRovanDoc project(host);
    host.SetDocument(&project);
    int status = 0;
    // A failed open returns 1 at once, without actions or reports, unlike a failed action, after
    // which the reports are still written.
    if (options.input) {
        // The document's open chooses the reader by the extension: a project file, a
        // text data set's parameter file or a TSPLIB file.
        if (!project.OnOpenDocument(*options.input))
            return 1;
    } else {
        project.SetWorld(kProjectionPlanar, options.world);
        project.InitializeParameters(true);
        project.SetTitle(options.title);
    }
    // Stops at the first action that fails, since later ones may build on its result; its status
    // is kept for the exit.
    for (const SAction& action : options.actions) {
        status = RunAction(action, project, host);
        if (status != 0)
            break;
    }
    // A report that fails turns success into 1, while a successful one leaves an earlier failure
    // as it is.
    if (!WriteReports(options, project, host))
        status = 1;
    // The contents go while the host still knows the document; its pointer is then cleared before
    // the project leaves scope, so it does not dangle during destruction.
    project.DeleteContents();
    host.SetDocument(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Called first, ahead of any code that can write a file.
    InstallSaveSignalHandlers();
    SOptions options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const CUsageError& error) {
        // The empty text comes from --help or -h, which stops the parsing where it stands: an
        // error earlier on the line is reported instead, one after it is not noticed. Requested
        // help goes to standard output with status 0, after an error it goes to standard error
        // with 2.
        if (error.what()[0] == '\0') {
            std::fputs(UsageText().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "rovan: %s\n%s", error.what(), UsageText().c_str());
        return 2;
    }
    // This and the command list return before Run, so no INPUT is opened and no action runs, even
    // if the line names some. When both are asked for, the information text wins.
    if (options.information) {
        std::fputs(options.information->c_str(), stdout);
        return 0;
    }
    if (options.listCommands) {
        ListCommands();
        return 0;
    }
    // Receives what RunAction does not handle as well as failures while opening or reporting. An
    // exception that gets this far has left Run, so reports not yet written are skipped.
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rovan: internal error: %s\n", error.what());
        return 1;
    }
}
