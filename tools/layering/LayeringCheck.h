// Checks that every library includes only headers of itself and of the
// libraries it links, directly or through its links, that it links only
// libraries of lower levels and of no higher tier (the top-level folders,
// in their declared order), and that the README's lists of the layers and
// of the folders say what the build declares, so that the layers stay
// downward as the project grows.
#pragma once

#include <string>
#include <vector>

namespace Layering {

// One library as the build declares it: its folder (relative to the project
// root), the targets it links and the further targets that the test and
// benchmark programs of its folder link; names that are not libraries of the
// project (Qt, system libraries) are ignored.
struct Library
{
    std::string name;
    std::string folder;
    std::vector<std::string> links;
    std::vector<std::string> testLinks;
};

// The levels, bottom up; each holds the names of its libraries.
using Levels = std::vector<std::vector<std::string>>;

// One floor of the project: a top-level folder and the levels of the
// libraries in it, bottom up. The tiers stand in their declared order, and
// all levels of a tier lie above those of the tiers below it.
struct Tier
{
    std::string folder;
    Levels levels;

    bool operator==(const Tier& other) const { return folder == other.folder && levels == other.levels; }
};
using Tiers = std::vector<Tier>;

// A project include that reaches a library outside the includer's links.
struct Violation
{
    std::string file; // relative to the project root
    int line = 0;
    std::string header;  // as written in the include
    std::string library; // the includer's library
    std::string owner;   // the library the header belongs to

    std::string message() const;
};

// Reads the manifest the build writes: one library a line,
// "name;folder;link,link,...;testlink,testlink,...". Throws
// std::runtime_error when it cannot be read.
std::vector<Library> readManifest(const std::string& path);

// Walks every library folder under root (tests, benchmarks and data
// included) and returns the violations in file and line order. A file
// belongs to the library with the deepest folder that contains it; the files
// of its tests/ and bench/ folders build against the library's links and its
// test links, the others against its links alone. Headers outside every
// library folder are not judged.
std::vector<Violation> checkLayering(const std::string& root, const std::vector<Library>& libraries);

// Reads the declared tiers: a line "[folder]" opens the tier of that
// top-level folder, then its libraries follow one a line, bottom up, a blank
// line between two levels, '#' starting a comment. Libraries before the
// first tier line fall in a tier without a folder. Throws
// std::runtime_error when the file cannot be read.
Tiers readTiers(const std::string& path);

// The levels of every tier, the lowest tier's first.
Levels levelsOf(const Tiers& tiers);

// The same file read as levels alone: the tiers' levels one after the other.
Levels readLevels(const std::string& path);

// Every library of the build stands on exactly one level, every name of the
// levels is a library of the build, and a library links only libraries of
// lower levels. Returns one message per fault.
std::vector<std::string> checkLevels(const std::vector<Library>& libraries, const Levels& levels);

// Every tier is a top-level folder named once, every library stands in the
// tier of its own top-level folder, and no library links one of a higher
// tier. Only the libraries' own links are judged: the test and benchmark
// programs of a folder may link above it, since some run under the
// application object. Returns one message per fault, naming the libraries
// and their folders.
std::vector<std::string> checkTiers(const std::vector<Library>& libraries, const Tiers& tiers);

// The README's folder list, between its two markers: one item a top-level
// folder ("- `pixels/` — ..."), in the tiers' order, every tier once.
// Returns one message per fault, empty when it agrees.
std::vector<std::string> checkFolderList(const std::string& readme, const Tiers& tiers);

// The README's list of the layers as it must read: the libraries level by
// level, a blank line between levels, each with everything it links, in
// lines of an indented block.
std::string layerList(const std::vector<Library>& libraries, const Levels& levels);

// The text between the README's two markers of the layer list must be the
// list above (blank lines at its ends aside). Returns one message per fault,
// empty when it agrees.
std::vector<std::string> checkLayerList(const std::string& readme, const std::vector<Library>& libraries,
                                        const Levels& levels);

// The README with the text between its markers replaced by the list above,
// for the build to write after a change of links or levels. Throws
// std::runtime_error when the markers are missing.
std::string withLayerList(const std::string& readme, const std::vector<Library>& libraries,
                          const Levels& levels);

extern const char* const kLayerListBegin;
extern const char* const kLayerListEnd;
extern const char* const kFolderListBegin;
extern const char* const kFolderListEnd;

} // namespace Layering
