/*
 * Compares what the sources include and what the libraries link with the structure the build
 * declares, and hands the differences back as values instead of printing them. A caller reads the
 * manifest into libraries and the levels file into tiers, then passes these plain values to
 * separate checks that share no state. The include check first works out which libraries each one
 * can reach, then scans the sources line by line. One function makes the README's layer list both
 * for writing and for checking, so the two agree on its form. Manifest or levels files that cannot
 * be opened throw.
 */
#include "tools/layering/LayeringCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace Layering {

// Opens with "file:line:", the form compilers use, as in "pixels/a.cpp:12: library ...".
std::string Violation::message() const
{
    return file + ":" + std::to_string(line) + ": library " + library + " includes \"" + header +
           "\" of library " + owner + ", which it does not link";
}

namespace {

// Empty items are dropped, so "a,,b," gives a and b, and an empty text gives no items. Spaces are
// kept: " b" would not match a library named "b".
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

} // namespace

std::vector<Library> readManifest(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the layering manifest " + path);
    std::vector<Library> libraries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::stringstream fieldStream(line);
        std::string field;
        // getline yields no field after a final separator: "base;pixels/base;;" gives three
        // fields, the last one empty. The size tests below therefore treat both lists as optional,
        // while name and folder are required.
        while (std::getline(fieldStream, field, ';'))
            fields.push_back(field);
        if (fields.size() < 2) throw std::runtime_error("malformed manifest line: " + line);
        Library library{fields[0], fields[1], {}, {}};
        if (fields.size() > 2) library.links = splitList(fields[2]);
        if (fields.size() > 3) library.testLinks = splitList(fields[3]);
        libraries.push_back(std::move(library));
    }
    return libraries;
}

namespace {

bool isSourceFile(const fs::path& path)
{
    // The comparison includes the dot and is case-sensitive, so "x.H" is not taken as a source.
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    return extensions.count(path.extension().string()) != 0;
}

// Folder prefixes are compared on whole path components: "pixels/base" does
// not contain "pixels/baseline/x.h".
bool folderContains(const std::string& folder, const std::string& file)
{
    // The size test comes first: it keeps the index of the last test in range and excludes a path
    // equal to the folder itself.
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
           file[folder.size()] == '/';
}

// Answers which library owns a file and whether one library may include from another. It keeps a
// reference to the caller's vector and pointers to its elements, so that vector must outlive the
// index and stay unchanged.
class Index
{
public:
    explicit Index(const std::vector<Library>& libraries) : m_libraries(libraries)
    {
        // All names are entered before the first closure is computed, because a library may link
        // one that stands later in the list.
        for (const Library& library : libraries)
            m_byName[library.name] = &library;
        for (const Library& library : libraries) {
            m_allowed[library.name] = closure(library.name, library.links);
            // Test links are added to the starting links of this library alone. closure() follows
            // the ordinary links from there, so the test links of a linked library are not
            // inherited.
            std::vector<std::string> testLinks = library.links;
            testLinks.insert(testLinks.end(), library.testLinks.begin(), library.testLinks.end());
            m_allowedInTests[library.name] = closure(library.name, testLinks);
        }
    }

    // The library whose folder holds the file most deeply, or null.
    const Library* owner(const std::string& file) const
    {
        const Library* best = nullptr;
        for (const Library& library : m_libraries) {
            // All candidates are prefixes of the same path, so the longest is the deepest:
            // "pixels/base/x.h" goes to "pixels/base" rather than "pixels". On equal folders the
            // first library stays.
            if (folderContains(library.folder, file) &&
                (!best || library.folder.size() > best->folder.size()))
                best = &library;
        }
        return best;
    }

    bool allowed(const Library& includer, bool inTests, const Library& owner) const
    {
        // at() throws for an unknown name, so the includer must come from the indexed list. Its
        // own name is in its set, which allows a library its own headers.
        return (inTests ? m_allowedInTests : m_allowed).at(includer.name).count(owner.name) != 0;
    }

private:
    // Collects everything reachable from `links`, plus the library itself: if a links b and b
    // links c, the result for a is {a, b, c}.
    std::set<std::string> closure(const std::string& name, const std::vector<std::string>& links) const
    {
        std::set<std::string> reached{name};
        std::vector<const Library*> stack;
        for (const std::string& link : links) {
            auto it = m_byName.find(link);
            // A name is marked as reached before it is pushed, so each library is expanded at most
            // once and a cycle of links still ends. Names that are not in the manifest are passed
            // over.
            if (it != m_byName.end() && reached.insert(link).second) stack.push_back(it->second);
        }
        while (!stack.empty()) {
            const Library* current = stack.back();
            stack.pop_back();
            for (const std::string& link : current->links) {
                auto it = m_byName.find(link);
                if (it != m_byName.end() && reached.insert(link).second) stack.push_back(it->second);
            }
        }
        return reached;
    }

    const std::vector<Library>& m_libraries;
    std::map<std::string, const Library*> m_byName;
    // For each library, the names of the libraries whose headers its ordinary files may include;
    // the next map holds the same for its test and benchmark files.
    std::map<std::string, std::set<std::string>> m_allowed;
    std::map<std::string, std::set<std::string>> m_allowedInTests;
};

// Whether the file lies in the tests/ or bench/ folder of its library.
bool inTestFolder(const Library& library, const std::string& file)
{
    // The file must lie in the library's folder; the 1 skips the slash. "pixels/base/tests/a.cpp"
    // in "pixels/base" becomes "tests/a.cpp", whereas "io/tests/a.cpp" further down does not count
    // as a test file.
    const std::string inside = file.substr(library.folder.size() + 1);
    return inside.compare(0, 6, "tests/") == 0 || inside.compare(0, 6, "bench/") == 0;
}

// The name of a quoted include on this line, or empty. Angle-bracket
// includes name system and third-party headers and are not judged.
std::string quotedInclude(const std::string& line)
{
    // Each line is judged by itself, without evaluating conditions, so an include in an inactive
    // #if branch counts too. Blanks are accepted before and after the '#'.
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    static const std::string keyword = "include";
    if (at == std::string::npos || line.compare(at, keyword.size(), keyword) != 0) return {};
    // The next character after the keyword and blanks must be a quote, which also turns away
    // longer words such as "include_next".
    at = line.find_first_not_of(" \t", at + keyword.size());
    if (at == std::string::npos || line[at] != '"') return {};
    const size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

} // namespace

std::vector<Violation> checkLayering(const std::string& root, const std::vector<Library>& libraries)
{
    const fs::path rootPath = fs::path(root);
    const Index index(libraries);

    std::vector<Violation> violations;
    // Library folders may be nested, so the walk of "pixels" also enters "pixels/base"; this set
    // keeps a file from being judged twice.
    std::set<std::string> visited;
    for (const Library& library : libraries) {
        const fs::path folder = rootPath / library.folder;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !isSourceFile(entry.path())) continue;
            // The generic form has forward slashes on every platform, which the prefix tests
            // against the manifest's folders rely on.
            const std::string file = fs::relative(entry.path(), rootPath).generic_string();
            if (!visited.insert(file).second) continue;
            // This can be a more deeply nested library than the one whose folder is being walked,
            // so the rest of the loop uses the includer.
            const Library* includer = index.owner(file);
            if (!includer) continue;
            const bool inTests = inTestFolder(*includer, file);

            std::ifstream in(entry.path());
            std::string text;
            int lineNumber = 0;
            while (std::getline(in, text)) {
                ++lineNumber;
                const std::string header = quotedInclude(text);
                if (header.empty()) continue;
                // Project headers are named from the root; a name that only
                // exists beside the includer is resolved there.
                fs::path resolved = rootPath / header;
                if (!fs::exists(resolved)) resolved = entry.path().parent_path() / header;
                // A name found in neither place cannot be assigned to a library and is passed
                // over.
                if (!fs::exists(resolved)) continue;
                // Resolving ".." matters for ownership: "../b/x.h" included from "pixels/a" would
                // otherwise read "pixels/a/../b/x.h" and count as part of "pixels/a". The root is
                // resolved the same way, so that a symbolic link in its path does not spoil the
                // relative path.
                const std::string headerFile =
                    fs::relative(fs::weakly_canonical(resolved), fs::weakly_canonical(rootPath))
                        .generic_string();
                const Library* owner = index.owner(headerFile);
                if (!owner || index.allowed(*includer, inTests, *owner)) continue;
                violations.push_back({file, lineNumber, header, includer->name, owner->name});
            }
        }
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable. A line gives
    // at most one violation, so file and line settle the order.
    std::sort(violations.begin(), violations.end(), [](const Violation& a, const Violation& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return violations;
}

namespace {

std::string trimmed(const std::string& text)
{
    // Carriage returns count as blanks, so files with CRLF line ends are read alike and their
    // blank lines still end a level.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The top-level folder of a library's folder: "DataView" of "DataView/GPU/OGL".
std::string topFolder(const std::string& folder)
{
    // Without a slash find() gives npos and the whole text is returned: "pixels" stays "pixels".
    return folder.substr(0, folder.find('/'));
}

} // namespace

Tiers readTiers(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the levels " + path);
    // Reading starts in a tier without a name that has one open, empty level. Each tier is made
    // with such a level, so levels.back() below has an element to refer to.
    Tiers tiers{{std::string(), Levels(1)}};
    std::string line;
    while (std::getline(in, line)) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        const std::string text = trimmed(line);
        // Taken anew for each line, since adding a tier can move the vector's elements and leave
        // an older reference dangling.
        Levels& levels = tiers.back().levels;
        if (text.empty()) {
            // A blank line ends a level; a comment line alone does not.
            if (comment == std::string::npos && !levels.back().empty()) levels.emplace_back();
            continue;
        }
        // Brackets with nothing between them are too short for this test and are read as a library
        // name.
        if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
            tiers.push_back({trimmed(text.substr(1, text.size() - 2)), Levels(1)});
            continue;
        }
        levels.back().push_back(text);
    }
    for (Tier& tier : tiers) {
        // A blank line after the last name of a tier leaves an open level behind. A new level is
        // opened only after a filled one, so at most this last one is empty.
        if (tier.levels.back().empty()) tier.levels.pop_back();
    }
    // Names before the first tier line make a tier of their own; a file that
    // opens with a tier line has none.
    if (tiers.front().levels.empty() && tiers.size() > 1) tiers.erase(tiers.begin());
    // The result has at least one tier: an empty file gives the nameless tier without levels.
    return tiers;
}

// Level numbers run on across the tiers: after a tier with two levels, the next tier's first level
// has index 2. Comparing indexes therefore also ranks libraries of different tiers.
Levels levelsOf(const Tiers& tiers)
{
    Levels levels;
    for (const Tier& tier : tiers)
        levels.insert(levels.end(), tier.levels.begin(), tier.levels.end());
    return levels;
}

Levels readLevels(const std::string& path)
{
    return levelsOf(readTiers(path));
}

std::vector<std::string> checkTiers(const std::vector<Library>& libraries, const Tiers& tiers)
{
    std::vector<std::string> faults;
    // Maps a folder to its position in `tiers`; a larger position is a higher tier. For a repeated
    // folder the first position stays in force.
    std::map<std::string, size_t> tierOfFolder;
    for (size_t tier = 0; tier < tiers.size(); ++tier) {
        if (tiers[tier].folder.empty()) {
            faults.push_back("the levels name libraries outside every tier: each tier opens with a line "
                             "\"[folder]\"");
        } else if (!tierOfFolder.emplace(tiers[tier].folder, tier).second) {
            faults.push_back("the tiers name folder " + tiers[tier].folder + "/ twice");
        }
    }
    // A name listed more than once keeps its first tier here; checkLevels is the check that
    // reports the repetition.
    std::map<std::string, size_t> listedIn;
    for (size_t tier = 0; tier < tiers.size(); ++tier) {
        for (const auto& level : tiers[tier].levels) {
            for (const std::string& name : level)
                listedIn.emplace(name, tier);
        }
    }
    std::map<std::string, const Library*> byName;
    for (const Library& library : libraries)
        byName[library.name] = &library;

    for (const Library& library : libraries) {
        const std::string top = topFolder(library.folder);
        const auto own = tierOfFolder.find(top);
        if (own == tierOfFolder.end()) {
            faults.push_back("library " + library.name + " (" + library.folder + ") lies in " + top +
                             "/, which is no tier");
            // Without a tier of its own the library's links cannot be ranked, so they are not
            // examined.
            continue;
        }
        const auto listed = listedIn.find(library.name);
        // A library missing from the lists passes here and is reported by checkLevels as standing
        // on no level.
        if (listed != listedIn.end() && listed->second != own->second)
            faults.push_back("library " + library.name + " (" + library.folder + ") stands in the tier of " +
                             tiers[listed->second].folder + "/, not in that of its folder " + top + "/");
        for (const std::string& link : library.links) {
            const auto target = byName.find(link);
            if (target == byName.end()) continue;
            const std::string linkTop = topFolder(target->second->folder);
            const auto other = tierOfFolder.find(linkTop);
            // Links within a tier pass, as their order is left to checkLevels. With pixels at 0
            // and style at 1, style may link pixels, but pixels linking style is reported. A
            // target outside all tiers gets its own message in the outer loop.
            if (other == tierOfFolder.end() || other->second <= own->second) continue;
            faults.push_back("library " + library.name + " (" + library.folder + ", tier " + top +
                             ") links " + link + " (" + target->second->folder + ", tier " + linkTop +
                             "), a higher tier");
        }
    }
    return faults;
}

std::vector<std::string> checkLevels(const std::vector<Library>& libraries, const Levels& levels)
{
    std::vector<std::string> faults;
    // Levels count from 0 here and from 1 in the messages.
    std::map<std::string, size_t> levelOf;
    for (size_t level = 0; level < levels.size(); ++level) {
        for (const std::string& name : levels[level]) {
            if (!levelOf.emplace(name, level).second)
                faults.push_back("the levels name library " + name + " twice");
        }
    }
    std::set<std::string> declared;
    for (const Library& library : libraries)
        declared.insert(library.name);
    for (const auto& [name, level] : levelOf) {
        if (!declared.count(name))
            faults.push_back("the levels name " + name + ", which the build does not declare");
    }
    for (const Library& library : libraries) {
        const auto own = levelOf.find(library.name);
        if (own == levelOf.end()) {
            faults.push_back("library " + library.name + " stands on no level");
            continue;
        }
        for (const std::string& link : library.links) {
            const auto other = levelOf.find(link);
            // The target must be strictly lower, so a link within one level is a fault too, and
            // links that pass cannot form a cycle. A name without a level is either foreign to the
            // project or reported elsewhere in this function.
            if (other == levelOf.end() || other->second < own->second) continue;
            faults.push_back("library " + library.name + " (level " + std::to_string(own->second + 1) +
                             ") links " + link + " (level " + std::to_string(other->second + 1) +
                             "), which is not below it");
        }
    }
    return faults;
}

// The markers are searched for as exact text; as HTML comments they stay invisible in the rendered
// README.
const char* const kLayerListBegin = "<!-- layer list: begin -->";
const char* const kLayerListEnd = "<!-- layer list: end -->";
const char* const kFolderListBegin = "<!-- folder list: begin -->";
const char* const kFolderListEnd = "<!-- folder list: end -->";

namespace {

// The longest line entry() builds by wrapping, in characters; a single link that is too long for
// it is still written whole.
const size_t kListWidth = 110;

// One library's entry: "name -> link, link", wrapped under its first link.
std::string entry(const Library& library)
{
    const std::string head = "    " + library.name + " -> ";
    if (library.links.empty()) return "    " + library.name + " (no links)\n";
    std::string text = head;
    size_t lineStart = 0;
    for (size_t i = 0; i < library.links.size(); ++i) {
        // The comma is part of the item, so the width test counts it.
        const std::string item = library.links[i] + (i + 1 < library.links.size() ? "," : "");
        if (i > 0) {
            // The 1 is the space before the item. On a line of 100 characters an item of 9 gives
            // 110 and fits, while one of 10 gives 111 and moves to a new line, indented to the
            // first link.
            if (text.size() - lineStart + 1 + item.size() > kListWidth) {
                text += "\n";
                lineStart = text.size();
                text += std::string(head.size(), ' ');
            } else {
                text += " ";
            }
        }
        text += item;
    }
    return text + "\n";
}

} // namespace

std::string layerList(const std::vector<Library>& libraries, const Levels& levels)
{
    std::map<std::string, const Library*> byName;
    for (const Library& library : libraries)
        byName[library.name] = &library;
    std::string text;
    for (const auto& level : levels) {
        if (!text.empty()) text += "\n";
        for (const std::string& name : level) {
            const auto it = byName.find(name);
            // Names without a library in the manifest leave no entry; checkLevels reports them.
            if (it != byName.end()) text += entry(*it->second);
        }
    }
    return text;
}

std::string withLayerList(const std::string& readme, const std::vector<Library>& libraries,
                          const Levels& levels)
{
    const size_t begin = readme.find(kLayerListBegin);
    const size_t end = readme.find(kLayerListEnd);
    // Markers in reverse order are treated like missing ones, since the lengths computed from them
    // would be wrong.
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        throw std::runtime_error(std::string("the README has no markers \"") + kLayerListBegin + "\" and \"" +
                                 kLayerListEnd + "\"");
    const size_t listStart = begin + std::string(kLayerListBegin).size();
    // Both markers are kept, so the function can be applied to its own result and gives the same
    // text again. The list ends with a newline, and the one added here leaves a blank line before
    // the end marker.
    return readme.substr(0, listStart) + "\n\n" + layerList(libraries, levels) + "\n" + readme.substr(end);
}

std::vector<std::string> checkLayerList(const std::string& readme, const std::vector<Library>& libraries,
                                        const Levels& levels)
{
    const size_t begin = readme.find(kLayerListBegin);
    const size_t end = readme.find(kLayerListEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {std::string("the README has no layer list between \"") + kLayerListBegin + "\" and \"" +
                kLayerListEnd + "\""};
    std::string written = readme.substr(begin + std::string(kLayerListBegin).size(),
                                        end - begin - std::string(kLayerListBegin).size());
    const size_t first = written.find_first_not_of('\n');
    written = first == std::string::npos ? std::string() : written.substr(first);
    // All leading newlines are already gone; trailing ones are cut down to one, because a
    // non-empty layerList() ends with exactly one. The blank lines that withLayerList puts around
    // the list thus do not count as a difference.
    while (written.size() > 1 && written[written.size() - 1] == '\n' && written[written.size() - 2] == '\n')
        written.pop_back();
    const std::string expected = layerList(libraries, levels);
    if (written == expected) return {};

    // Name the first entry that differs, then give the whole list to paste.
    std::vector<std::string> faults;
    std::stringstream writtenLines(written);
    std::stringstream expectedLines(expected);
    std::string a, b;
    int line = 0;
    while (true) {
        // Both texts are read on each turn, even after one has ended, so a missing or surplus
        // entry is reported against "(end)". The line number counts within the list, not within
        // the README.
        const bool moreWritten = static_cast<bool>(std::getline(writtenLines, a));
        const bool moreExpected = static_cast<bool>(std::getline(expectedLines, b));
        ++line;
        // Reached when no line differs, as when the texts differ in nothing but the final newline;
        // no fault is returned then.
        if (!moreWritten && !moreExpected) break;
        if (moreWritten && moreExpected && a == b) continue;
        faults.push_back("the README's layer list differs from the build at its line " +
                         std::to_string(line) + ": it reads \"" + (moreWritten ? a : std::string("(end)")) +
                         "\" where the build gives \"" + (moreExpected ? b : std::string("(end)")) +
                         "\"; the list should read:\n" + expected);
        // One inserted entry shifts all the lines after it, so only the first difference is
        // reported.
        break;
    }
    return faults;
}

std::vector<std::string> checkFolderList(const std::string& readme, const Tiers& tiers)
{
    const size_t begin = readme.find(kFolderListBegin);
    const size_t end = readme.find(kFolderListEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {std::string("the README has no folder list between \"") + kFolderListBegin + "\" and \"" +
                kFolderListEnd + "\""};
    // The items open with "- `folder/`"; their further lines are indented.
    std::vector<std::string> written;
    std::stringstream lines(readme.substr(begin, end - begin));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 3, "- `") != 0) continue;
        // For "- `pixels/` ..." the search from position 3 finds the slash at 9, and the six
        // characters between are "pixels". An item without the closing "/`" is kept nearly whole,
        // so that it shows up in the message.
        const size_t close = line.find("/`", 3);
        written.push_back(close == std::string::npos ? line.substr(2) : line.substr(3, close - 3));
    }
    std::vector<std::string> expected;
    for (const Tier& tier : tiers) {
        if (!tier.folder.empty()) expected.push_back(tier.folder);
    }
    // Comparing whole sequences catches a missing, repeated, extra or misplaced folder alike; a
    // single message then shows both lists in full.
    if (written == expected) return {};
    const auto joined = [](const std::vector<std::string>& folders) {
        std::string text;
        for (const std::string& folder : folders)
            text += (text.empty() ? "" : ", ") + folder + "/";
        return text;
    };
    return {"the README's folder list reads " + joined(written) + " where the tiers are, bottom up, " +
            joined(expected)};
}

} // namespace Layering
