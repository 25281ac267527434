// The user guide against the program it describes: every command of the registry has its
// section, every batch name and rovan-cli option its anchor, every shortcut its row, and the
// guide's own links and pictures lead somewhere.
#include "CliRunner.h"
#include "runs/CommandTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Checks the HTML guide as plain text with regular expressions, not with an HTML parser, so
// attribute order and spacing in the guide matter. The tests take the expected entries from the
// command table and the program's help output, turn them into ids or table cells, and look these
// up in what was collected from the guide. Paths are relative to the source folder fixed at build
// time. A file that can't be opened reads as an empty string, not as an error.
std::string ReadSourceFile(const std::string& relative) {
    std::ifstream file(std::string(ROVAN_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Read on first use and kept for the whole process. The regex iterators and their matches point
// into this string, so callers hold it by reference and it must not change.
const std::string& Guide() {
    static const std::string guide = ReadSourceFile("src/ui/resources/userguide.html");
    return guide;
}

// A menu text as the guide's heading shows it: without the mnemonic "&" and a trailing "...".
std::string HeadingText(std::string text) {
    std::string plain;
    // Dropping the "&" before the anchor is made matters: left in, "Sa&vings" would become
    // "sa-vings".
    for (char c : text)
        if (c != '&')
            plain += c;
    // A text that is nothing but "..." is kept, so the heading never becomes empty here.
    if (plain.size() > 3 && plain.compare(plain.size() - 3, 3, "...") == 0)
        plain.resize(plain.size() - 3);
    return plain;
}

// The anchor of a command's section: "cmd-" and the heading text in lower case, each run of
// other characters than letters and digits one "-".
std::string SectionAnchor(const std::string& heading) {
    std::string slug;
    for (char c : heading) {
        // The cast is needed because isalnum and tolower are undefined for negative char values,
        // which bytes outside ASCII can have.
        if (std::isalnum(static_cast<unsigned char>(c)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    // A closing character such as the ")" of "Savings (Serial)" leaves "savings-serial-"; the last
    // dash goes here.
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return "cmd-" + slug;
}

// Heading id -> heading text (tags removed) of every h1..h4 with an id.
std::map<std::string, std::string> Headings() {
    std::map<std::string, std::string> headings;
    // The id must directly follow the tag name. [\s\S] lets a heading span several lines, which
    // "." would not, and the lazy *? stops at the first closing heading tag. If an id occurs
    // twice, the later heading wins.
    static const std::regex heading(R"re(<h[1-4] id="([^"]+)">([\s\S]*?)</h[1-4]>)re");
    static const std::regex tag("<[^>]*>");
    const std::string& guide = Guide();
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), heading);
         it != std::sregex_iterator(); ++it)
        headings[(*it)[1]] = std::regex_replace((*it)[2].str(), tag, "");
    return headings;
}

std::set<std::string> Ids() {
    std::set<std::string> ids;
    static const std::regex id(R"re(\bid="([^"]+)")re");
    const std::string& guide = Guide();
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), id);
         it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    return ids;
}

TEST(UserGuideTest, EveryCommandHasItsSection) {
    ASSERT_FALSE(Guide().empty()) << "the guide was not found";
    const auto headings = Headings();
    for (const SCommandInfo& command : GetCommandTable()) {
        // A command without a menu text has no heading to look for.
        if (*command.text == '\0')
            continue;
        const std::string text = HeadingText(command.text);
        const std::string anchor = SectionAnchor(text);
        const auto found = headings.find(anchor);
        if (found == headings.end()) {
            // Reports without ending the test, so one run lists every missing section; the
            // continue keeps the end iterator from being dereferenced below.
            ADD_FAILURE() << "no section <h3 id=\"" << anchor << "\">" << text
                          << "</h3> for command " << command.id << " ("
                          << (*command.menu ? command.menu : "no menu") << ")";
            continue;
        }
        // The anchor loses case and punctuation, so "2-Opt exchange" would still be found under
        // cmd-2-opt-exchange; only this comparison notices the difference.
        EXPECT_EQ(found->second, text) << "the heading of " << anchor;
    }
}

TEST(UserGuideTest, EveryBatchNameAndOptionHasItsAnchor) {
    const auto ids = Ids();
    for (const SCommandInfo& command : GetCommandTable()) {
        if (command.cliName != nullptr) {
            EXPECT_TRUE(ids.count(std::string("run-") + command.cliName))
                << "no id=\"run-" << command.cliName << "\" for --run " << command.cliName;
        }
    }

    const SCliResult help = RunCli("--help");
    ASSERT_EQ(help.status, 0) << help.err;
    // Option lines of the usage text: two blanks, then the option.
    static const std::regex option(R"re((?:^|\n)  (--[a-z][a-z-]*))re");
    int options = 0;
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
         it != std::sregex_iterator(); ++it, ++options)
        EXPECT_TRUE(ids.count("opt-" + (*it)[1].str().substr(2)))
            << "no id=\"opt-" << (*it)[1].str().substr(2) << "\" for " << (*it)[1];
    // Without this the loop would pass unnoticed if the layout of the usage text changed and the
    // pattern matched nothing.
    EXPECT_GT(options, 10) << "the usage text had no option lines:\n" << help.out;
}

TEST(UserGuideTest, EveryShortcutHasItsRow) {
    for (const SCommandInfo& command : GetCommandTable()) {
        if (*command.shortcut != '\0') {
            EXPECT_NE(Guide().find(std::string("<tr><td>") + command.shortcut + "</td>"),
                      std::string::npos)
                << "no row for " << command.shortcut << " (" << HeadingText(command.text)
                << ") in the shortcut table";
        }
    }
}

TEST(UserGuideTest, LinksAndPicturesLeadSomewhere) {
    const auto ids = Ids();
    const std::string& guide = Guide();
    static const std::regex link(R"re(href="#([^"]+)")re");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), link);
         it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(ids.count((*it)[1])) << "link to a missing section #" << (*it)[1];

    const std::string resources = ReadSourceFile("src/ui/resources/rovan.qrc");
    static const std::regex image(R"re(<img src="([^"]+)")re");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), image);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // A picture must be both listed under its alias in the resource file and present on disk
        // beside the guide.
        EXPECT_NE(resources.find("alias=\"" + name + "\""), std::string::npos)
            << name << " is not in the help resources";
        EXPECT_TRUE(std::ifstream(std::string(ROVAN_SOURCE_DIR) + "/src/ui/resources/" + name))
            << name << " is missing";
    }
}

TEST(UserGuideTest, SectionAnchorsAreMadeAsTheGuideWritesThem) {
    struct SCase {
        const char* text;
        const char* anchor;
    };
    // Literal anchors pin both helpers, since the section test derives its expectations from them.
    const SCase cases[] = {
        {"Sa&vings (Serial)", "cmd-savings-serial"},
        {"2-Opt Exchange", "cmd-2-opt-exchange"},
        {"Add Random Facilities...", "cmd-add-random-facilities"},
        {"&About Rovan...", "cmd-about-rovan"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(SectionAnchor(HeadingText(c.text)), c.anchor) << c.text;
}

} // namespace
