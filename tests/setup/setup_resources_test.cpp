// What KivQuarteloInstall.exe carries, read from its resource section: the four plug-in
// files of its own build byte for byte, the licence text, the 256-colour background, the
// icon and the five pages with their titles, controls, identifiers, texts and rectangles.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/setup/pe_resources.h"
#include "tests/support/file_bytes.h"

namespace {

std::string distFolder(const std::string& platform) {
    return std::string(KIV_SOURCE_ROOT) + "/dist/" + platform;
}

// Runs each test once per platform folder. SetUp fills resources anew for every test, and the
// tests reach single entries through find or walk the whole map to count a type.
class SetupResources : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const std::string exe = distFolder(GetParam()) + "/KivQuarteloInstall.exe";
        std::vector<PeResource> all;
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // unreadable or half-read installer.
        ASSERT_TRUE(readPeResources(readBytes(exe), all, error)) << exe << ": " << error;
        for (const PeResource& resource : all) {
            const auto key = std::make_pair(resource.type, resource.name);
            // The key is type and name alone, so a second entry under the same pair fails here and
            // then replaces the first in the map.
            EXPECT_EQ(resources.count(key), 0u)
                << resource.type << " " << resource.name << " twice";
            resources[key] = resource.bytes;
        }
    }
    // Types and names with a numeric identifier are spelled "#" and the decimal number: "#5" is
    // the standard dialog type, while "FILE" and "TEXT" are named types. The pointer leads into
    // the map and is null for an absent entry, so callers assert on it before dereferencing.
    const std::string* find(const std::string& type, const std::string& name) const {
        const auto found = resources.find({type, name});
        return found == resources.end() ? nullptr : &found->second;
    }
    std::map<std::pair<std::string, std::string>, std::string> resources;
};

TEST_P(SetupResources, CarryTheFourPluginFilesOfTheSameBuildByteForByte) {
    const struct {
        const char* resource;
        const char* library;
    } files[] = {{"IDF_1", "Kiv_Spatiora"},
                 {"IDF_2", "Kiv_Lumaphase"},
                 {"IDF_3", "Kiv_Balvetta"},
                 {"IDF_4", "Kiv_Dualmira"}};
    int count = 0;
    // Adds 1 for each entry of type FILE. The loop below looks up four known names and would not
    // notice a fifth embedded file; this count does.
    for (const auto& entry : resources) count += entry.first.first == "FILE";
    EXPECT_EQ(count, 4);
    for (const auto& file : files) {
        const std::string* embedded = find("FILE", file.resource);
        ASSERT_NE(embedded, nullptr) << file.resource;
        const std::string built = readBytes(distFolder(GetParam()) + "/" + file.library + ".dll");
        // Without this, an empty library would count as equal to an empty resource.
        ASSERT_GT(built.size(), 0u);
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two
        // whole binaries.
        EXPECT_TRUE(*embedded == built) << file.resource << " is not " << file.library << ".dll";
    }
}

TEST_P(SetupResources, LicenceHasCrLfLineEndsTheSectionsAndAZeroAtTheEnd) {
    const std::string* licence = find("TEXT", "LICENCE");
    ASSERT_NE(licence, nullptr);
    // Fatal, because back() and size() - 1 below need a text that is not empty.
    ASSERT_GT(licence->size(), 1000u);
    EXPECT_EQ(licence->back(), '\0');
    // Takes off just the final zero, so that the next check catches a zero inside the text, where
    // a C string would end early.
    const std::string text = licence->substr(0, licence->size() - 1);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    // The two loops check the pairing from both sides: each line feed needs a return before it,
    // each return a line feed after it. The position is tested first, so neither end of the text
    // is overrun.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at " << at;
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
        ASSERT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << "a bare return at " << at;
    for (const char* heading : {"1. LICENSE\r\n", "2. RESTRICTIONS\r\n", "3. OWNERSHIP\r\n",
                                "4. DISCLAIMER OF WARRANTY\r\n", "5. MISCELLANEOUS\r\n"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_NE(text.find("owned by Kiv"), std::string::npos);
    EXPECT_NE(text.find("governed by the laws"), std::string::npos);
    EXPECT_NE(text.find("Thank you"), std::string::npos);
    // The sign-off is 2 + 12 + 2 = 16 characters, so finding it at size - 16 means that nothing
    // follows it except the zero removed above.
    EXPECT_EQ(text.rfind("\r\nThe Kiv team\r\n"), text.size() - 16);
}

TEST_P(SetupResources, BackgroundIsTheGeneratedPictureIn256ColoursAndTheIconIsThere) {
    const std::string* bitmap = find("#2", "BACKGROUND3");
    ASSERT_NE(bitmap, nullptr);
    const std::string file =
        readBytes(std::string(KIV_SOURCE_ROOT) + "/setup/artwork/background3.bmp");
    ASSERT_GT(file.size(), 14u);
    // A bitmap resource starts at the info header, without the 14-byte file header that a .bmp
    // file has in front; the rest must match byte for byte.
    EXPECT_TRUE(*bitmap == file.substr(14)) << "the bitmap resource is not the artwork's";
    // Reads the low three bytes of a little-endian field, enough for these sizes: 640 is stored as
    // 80 02 00, giving 0x80 + 0x200. The casts to unsigned char keep a byte such as 0x80 from
    // being sign-extended where char is signed.
    auto littleEndian24 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>((*bitmap)[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>((*bitmap)[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>((*bitmap)[at + 2])) << 16;
    };
    // Offsets count from the info header: width at 4, height at 8, bits per pixel at 14. Eight
    // bits give the 256 colours.
    EXPECT_EQ(littleEndian24(4), 640u);
    EXPECT_EQ(littleEndian24(8), 480u);
    EXPECT_EQ(static_cast<unsigned char>((*bitmap)[14]), 8);
    EXPECT_NE(find("#14", "#105"), nullptr) << "icon group 105";
    EXPECT_NE(find("#3", "#1"), nullptr) << "the icon's image";
}

// Each value stands for a window class together with the style bits that hasKind tests.
enum class Kind {
    kCentredStatic,
    kLeftStatic,
    kDefaultButton,
    kButton,
    kAutoRadio,
    kLicenceEdit,  // multi-line, read-only, vertical scroll bar
    kFolderEdit,   // single line, scrolling horizontally
    kPathEdit,     // single line, read-only
};

// An id of -1 marks static texts that the program does not address. The rectangle is in dialog
// units, as stored in the template, not in pixels.
struct Control {
    Kind kind;
    int id;
    int x, y, width, height;
    const char* text;  // nullptr: filled in by the program
};

struct Page {
    const char* name;
    const char* caption;
    int width, height;
    std::vector<Control> controls;
};

// Pages are looked up by name, so their order here is free, but controls are compared by index and
// must stand in template order. Captions and texts must match character for character, trailing
// blanks included: "License  " ends in two.
const Page pages[] = {
    {"ABOUTBOX",
     "Kiv Quartelo Setup",
     244,
     135,
     {{Kind::kCentredStatic, -1, 41, 10, 160, 10, "Welcome to Kiv Quartelo Setup!"},
      {Kind::kCentredStatic, -1, 51, 25, 140, 20,
       "This program will install Kiv Quartelo plug-ins on your computer."},
      {Kind::kCentredStatic, -1, 32, 52, 178, 25,
       "We strongly recommend that you exit all running programs before proceeding with this "
       "installation. If you wish to cancel installation click EXIT. "},
      {Kind::kCentredStatic, -1, 45, 77, 154, 14, "To begin click NEXT."},
      {Kind::kDefaultButton, 1, 124, 115, 40, 15, "Next"},
      {Kind::kButton, 2, 79, 115, 40, 15, "Exit"}}},
    {"IDD_3",
     "License  ",
     244,
     221,
     {{Kind::kLeftStatic, -1, 56, 5, 131, 12, "Please read the license agreement below. "},
      {Kind::kLicenceEdit, 1005, 7, 24, 230, 126, nullptr},
      {Kind::kCentredStatic, -1, 15, 154, 214, 21,
       "If you accept the above terms, click I AGREE. Otherwise click EXIT (To install Kiv "
       "Quartelo you MUST AGREE to these terms)."},
      {Kind::kAutoRadio, 1004, 72, 175, 49, 12, "I disagree"},
      {Kind::kAutoRadio, 1003, 132, 175, 39, 12, "I agree"},
      {Kind::kDefaultButton, 1, 125, 195, 38, 16, "Next"},
      {Kind::kButton, 2, 80, 195, 40, 16, "Exit"}}},
    {"IDD_4",
     "VST plug-ins directory",
     244,
     135,
     {{Kind::kCentredStatic, -1, 15, 10, 207, 10,
       "Setup will install plug-ins in the following directory."},
      {Kind::kCentredStatic, -1, 15, 25, 215, 25,
       " Kiv Quartelo Setup has chosen a folder to install to, however you may can change this "
       "by pressing BROWSE button. If you do not wish to change installation location click "
       "NEXT. "},
      {Kind::kFolderEdit, 1002, 5, 70, 190, 15, nullptr},
      {Kind::kButton, 1011, 200, 70, 40, 15, "Browse"},
      {Kind::kDefaultButton, 1, 124, 115, 40, 15, "Next"},
      {Kind::kButton, 2, 79, 115, 40, 15, "Exit"}}},
    {"IDD_5",
     "Now copying",
     244,
     135,
     {{Kind::kCentredStatic, -1, 19, 40, 205, 15,
       "The Kiv Quartelo Setup is copying the following file:"},
      {Kind::kPathEdit, 1007, 7, 70, 230, 15, nullptr}}},
    {"IDD_6",
     "Congratulations!",
     244,
     135,
     {{Kind::kCentredStatic, -1, 46, 35, 150, 22,
       "The instalation process of the Kiv Quartelo is successfully finished!"},
      {Kind::kCentredStatic, -1, 43, 65, 157, 13, "Thank you for choosing our product!"},
      {Kind::kDefaultButton, 1, 100, 115, 42, 15, "OK"}}},
};

constexpr uint32_t kBorder = 0x00800000, kVScroll = 0x00200000, kSysMenu = 0x00080000;

bool hasKind(const DialogControl& control, Kind kind) {
    const uint32_t s = control.style;
    // These bits have these meanings for edit controls alone; other classes use the same positions
    // differently, so just the edit cases below look at them.
    const bool readOnly = s & 0x800, multiLine = s & 0x4, autoHScroll = s & 0x80;
    switch (kind) {
        case Kind::kCentredStatic:
            // The low bits of a static or button style hold one number, not separate flags, so
            // they are masked and compared whole. An automatic radio button is 9, binary 1001;
            // testing bit 0 alone would take it for a default button, which is 1.
            return control.classAtom == 0x82 && (s & 0x1f) == 1;
        case Kind::kLeftStatic:
            return control.classAtom == 0x82 && (s & 0x1f) == 0;
        case Kind::kDefaultButton:
            return control.classAtom == 0x80 && (s & 0xf) == 1;
        case Kind::kButton:
            return control.classAtom == 0x80 && (s & 0xf) == 0;
        case Kind::kAutoRadio:
            return control.classAtom == 0x80 && (s & 0xf) == 9;
        case Kind::kLicenceEdit:
            return control.classAtom == 0x81 && multiLine && readOnly && (s & kVScroll) &&
                   (s & kBorder);
        case Kind::kFolderEdit:
            return control.classAtom == 0x81 && !multiLine && !readOnly && autoHScroll &&
                   (s & kBorder);
        case Kind::kPathEdit:
            return control.classAtom == 0x81 && !multiLine && readOnly && (s & kBorder);
    }
    // Every present kind returns above. A new one without a case ends here, and its controls fail
    // the test.
    return false;
}

TEST_P(SetupResources, FivePagesWithTheirTitlesControlsAndRectangles) {
    int dialogs = 0;
    // Catches a sixth dialog, which the loop over the expected pages would never look up.
    for (const auto& entry : resources) dialogs += entry.first.first == "#5";
    EXPECT_EQ(dialogs, 5);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const std::string* bytes = find("#5", page.name);
        ASSERT_NE(bytes, nullptr);
        DialogTemplate dialog;
        std::string error;
        ASSERT_TRUE(parseDialog(*bytes, dialog, error)) << error;
        EXPECT_EQ(dialog.caption, page.caption);
        EXPECT_EQ(dialog.width, page.width);
        EXPECT_EQ(dialog.height, page.height);
        // Popup, caption, modal frame, centred; no system menu.
        EXPECT_EQ(dialog.style & 0x80000000u, 0x80000000u);
        // A caption is two style bits together, so the masked value is compared with the whole
        // mask; a non-zero test would accept a plain border. The same holds for the modal frame
        // and centring bits in 0x880.
        EXPECT_EQ(dialog.style & 0x00c00000u, 0x00c00000u);
        EXPECT_EQ(dialog.style & 0x880u, 0x880u);
        EXPECT_EQ(dialog.style & kSysMenu, 0u);
        EXPECT_EQ(dialog.fontName, "MS Sans Serif");
        EXPECT_EQ(dialog.fontSize, 8);
        // Fatal, because the loop below indexes the parsed controls by the expected count.
        ASSERT_EQ(dialog.controls.size(), page.controls.size());
        for (size_t i = 0; i < page.controls.size(); ++i) {
            const Control& want = page.controls[i];
            const DialogControl& got = dialog.controls[i];
            SCOPED_TRACE(testing::Message() << "control " << i);
            EXPECT_TRUE(hasKind(got, want.kind))
                << "class " << got.classAtom << " style " << std::hex << got.style;
            EXPECT_EQ(got.id, want.id);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            // A null text means that the template itself must hold an empty one, since the program
            // fills it in at run time.
            EXPECT_EQ(got.text, want.text ? want.text : "");
        }
    }
}

// The values are the folder names under dist/, so both builds must exist before this test runs.
INSTANTIATE_TEST_SUITE_P(Windows, SetupResources, testing::Values("win32", "win64"));

}  // namespace
