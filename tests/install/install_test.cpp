// cmake --install of this build as a user runs it, into the user's folders and under a
// prefix, and the uninstall that removes exactly what it put there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace fs = std::filesystem;

namespace {

const char* const libraries[] = {"Kiv_Balvetta", "Kiv_Spatiora", "Kiv_Dualmira", "Kiv_Lumaphase"};

// Every file and folder below root.
std::set<std::string> everythingBelow(const std::string& root) {
    std::set<std::string> paths;
    if (!fs::exists(root)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(fs::relative(entry.path(), root).string());
    return paths;
}

class Install : public testing::Test {
  protected:
    // Installs with HOME set to the test's home and the record kept in the test's folder.
    CommandResult install(const std::string& prefix) {
        return runCommand({"env", "HOME=" + home, "KIV_INSTALL_RECORD=" + record, KIV_CMAKE,
                           "--install", KIV_BUILD_DIR, "--prefix", prefix});
    }
    CommandResult uninstall() {
        return runCommand({KIV_CMAKE, "-DRECORD=" + record, "-P",
                           std::string(KIV_SOURCE_DIR) + "/cmake/KivUninstall.cmake"});
    }
    // Every interface's plug-ins installed below root (in ".vst", ".lv2", ... of a home
    // folder, or in "lib/vst", "lib/lv2", ... of a prefix), the same bytes as the build's.
    void expectInstalled(const std::string& root, const std::string& folderStart) {
        const auto folderOf = [&](const char* kind) { return root + "/" + folderStart + kind; };
        for (const std::string library : libraries) {
            EXPECT_EQ(readBytes(folderOf("vst") + "/" + library + ".so"),
                      readBytes(pluginPath(library)))
                << library;
            EXPECT_EQ(readBytes(folderOf("clap") + "/" + library + ".clap"),
                      readBytes(std::string(KIV_DIST_DIR) + "/clap/" + library + ".clap"))
                << library;
            for (const char* kind : {"lv2", "vst3"}) {
                const std::string bundle = library + "." + kind;
                const std::string built = std::string(KIV_DIST_DIR) + "/" + kind + "/" + bundle;
                const std::string installed = folderOf(kind) + "/" + bundle;
                EXPECT_EQ(everythingBelow(installed), everythingBelow(built));
                for (const auto& file : everythingBelow(built))
                    EXPECT_EQ(readBytes(installed + "/" + file), readBytes(built + "/" + file))
                        << file;
            }
        }
    }

    TemporaryFolder folder;
    std::string home = folder.path("home");
    std::string record = folder.path("installed.txt");
};

TEST_F(Install, IntoTheUsersFoldersWhereHostsFindThem) {
    fs::create_directories(home + "/.vst");
    std::ofstream(home + "/.vst/other-vendor.so") << "another maker's plug-in";
    const CommandResult result = install(home);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectInstalled(home, ".");
    // Hosts that look in ~/.lv2, ~/.vst3 and ~/.clap find the plug-ins there.
    const CommandResult found = runCommand(
        {"env", "LV2_PATH=" + home + "/.lv2", kivhostPath(), "info", "urn:kiv-quartelo:dualmira"});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_NE(found.out.find("effect: Mirvel"), std::string::npos);
    const CommandResult vst3 =
        runCommand({kivhostPath(), "info", home + "/.vst3/Kiv_Balvetta.vst3"});
    EXPECT_EQ(vst3.exitCode, 0) << vst3.err;
    EXPECT_NE(vst3.out.find("effect: Kiv Balvetta"), std::string::npos) << vst3.out;
    const CommandResult clap =
        runCommand({kivhostPath(), "info", home + "/.clap/Kiv_Spatiora.clap"});
    EXPECT_EQ(clap.exitCode, 0) << clap.err;
    EXPECT_NE(clap.out.find("effect: Kiv Spatiora"), std::string::npos) << clap.out;

    // A file the user keeps in a bundle folder keeps that folder; everything else that the
    // install made goes, the other maker's plug-in stays.
    std::ofstream(home + "/.lv2/Kiv_Spatiora.lv2/notes.txt") << "mine";
    const CommandResult removed = uninstall();
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(everythingBelow(home),
              (std::set<std::string>{".vst", ".vst/other-vendor.so", ".lv2",
                                     ".lv2/Kiv_Spatiora.lv2", ".lv2/Kiv_Spatiora.lv2/notes.txt"}));
}

TEST_F(Install, UnderAPrefixAndAwayAgain) {
    const std::string prefix = folder.path("usr/local");
    ASSERT_EQ(install(prefix).exitCode, 0);
    expectInstalled(prefix, "lib/");
    EXPECT_FALSE(fs::exists(home)) << "nothing goes to the user's folders";
    // Installing again changes nothing, and one uninstall removes it all.
    ASSERT_EQ(install(prefix).exitCode, 0);
    expectInstalled(prefix, "lib/");
    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_FALSE(fs::exists(folder.path("usr"))) << "the folders it made go too";
    EXPECT_FALSE(fs::exists(record));
}

}  // namespace
