// Draws every bitmap of the four plug-ins and writes them as <root>/<folder>/artwork/<id>.png
// (the plug-in's own folder of the source tree), and the setup program's background and
// icon into <root>/setup/artwork/.
// Before writing it checks that every text display that paints a displaced piece of its
// background (a back offset off its own corner) finds the same pixels there as where it
// sits, so that it looks transparent.
//
//   make_artwork ROOT [FONT-FOLDER]
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/artwork/plugin_artwork.h"
#include "tools/artwork/setup_artwork.h"

namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/liberation2";

// The source folder of each library, whose artwork/ holds its pictures.
struct LibraryFolder {
    const char* library;
    const char* folder;
};
const LibraryFolder libraryFolders[] = {
    {"Kiv_Lumaphase", "analyser"},
    {"Kiv_Spatiora", "enhancer"},
    {"Kiv_Balvetta", "controller"},
    {"Kiv_Dualmira", "msstereo"},
};

std::string folderOf(const std::string& library) {
    for (const LibraryFolder& entry : libraryFolders)
        if (library == entry.library) return entry.folder;
    return library;
}

// Makes <root>/<folder>/artwork and answers its path.
std::string artworkFolder(const std::string& root, const std::string& folder) {
    mkdir(root.c_str(), 0755);
    mkdir((root + "/" + folder).c_str(), 0755);
    const std::string path = root + "/" + folder + "/artwork";
    mkdir(path.c_str(), 0755);
    return path;
}

// Reports the first pixel where a display's background piece differs from its place.
bool displayLooksTransparent(const Canvas& background, const DisplayPlacement& display,
                             std::string& problem) {
    const Box& r = display.rect;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right && x < background.width(); ++x) {
            const int sx = display.backX + (x - r.left), sy = display.backY + (y - r.top);
            if (sx >= background.width() || sy >= background.height()) continue;
            const Rgb a = background.get(x, y), b = background.get(sx, sy);
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "display at (%d, %d) paints (%d, %d) over (%d, %d), which differ",
                              r.left, r.top, sx, sy, x, y);
                problem = text;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_artwork ROOT [FONT-FOLDER]\n");
        return 1;
    }
    const std::string root = argv[1];
    Lettering lettering;
    std::string error;
    if (!lettering.open(argc == 3 ? argv[2] : kFontFolder, error)) {
        std::fprintf(stderr, "make_artwork: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    for (auto make : {lumaphaseArtwork, spatioraArtwork, balvettaArtwork, dualmiraArtwork}) {
        const PluginArtwork art = make(lettering);
        const std::string folder = artworkFolder(root, folderOf(art.library));
        for (const DisplayPlacement& display : art.displays) {
            std::string problem;
            if (!displayLooksTransparent(art.bitmaps.front().picture, display, problem)) {
                std::fprintf(stderr, "make_artwork: %s: %s\n", art.library.c_str(),
                             problem.c_str());
                ++failures;
            }
        }
        for (const Artwork& bitmap : art.bitmaps) {
            const std::string path = folder + "/" + std::to_string(bitmap.id) + ".png";
            if (!bitmap.picture.save(path, error)) {
                std::fprintf(stderr, "make_artwork: %s\n", error.c_str());
                ++failures;
            }
        }
    }
    // The setup program's background and icon.
    const std::string setupFolder = artworkFolder(root, "setup");
    if (!writeSetupArtwork(lettering, setupFolder, error)) {
        std::fprintf(stderr, "make_artwork: %s\n", error.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
