// KivQuarteloInstall.exe of dist/win32 (and of dist/win64 the whole way through) driven as
// a person would, under Wine on a virtual screen (Xvfb): xdotool clicks the controls and
// presses the keys; setup_peek.exe, run beside it, reads back the pages' titles, control
// texts and states. Every case runs the setup from its start, in the prefix's C:\ as its
// current folder, and installs into a folder of the test's own Wine prefix.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/wine_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The 32-bit build, unless a case names the platform.
std::string distFolder(const std::string& platform = "win32") {
    return std::string(KIV_SOURCE_ROOT) + "/dist/" + platform;
}
std::string setupProgram(const std::string& platform = "win32") {
    return distFolder(platform) + "/KivQuarteloInstall.exe";
}
const std::string kDist = distFolder();
const char* const kFiles[] = {"Kiv_Spatiora.dll", "Kiv_Balvetta.dll", "Kiv_Lumaphase.dll",
                              "Kiv_Dualmira.dll"};
const char* const kDefaultFolder = "C:\\Program Files\\Steinberg\\Cubase VST\\Vstplugins\\";
constexpr int kNext = 1, kExit = 2, kFolderEdit = 1002, kAgree = 1003, kDisagree = 1004,
              kLicenceEdit = 1005, kCopyPath = 1007, kBrowse = 1011;
constexpr int kMessageText = 0xffff, kMessageOk = 1;  // a message box's text and button
constexpr int kOwner = -1;  // for setup_peek: the window that owns a page or a message box

pid_t spawn(const std::vector<std::string>& arguments, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A virtual screen and a Wine prefix of their own for the whole run.
class Desktop : public testing::Environment {
  public:
    void SetUp() override {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const std::string fd = std::to_string(pipeEnds[1]);
        std::vector<std::string> arguments = {KIV_XVFB, "-displayfd",  fd,          "-screen",
                                              "0",      "1024x768x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&server, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        close(pipeEnds[1]);
        char number[16] = "";
        const ssize_t length = read(pipeEnds[0], number, sizeof number - 1);
        close(pipeEnds[0]);
        ASSERT_GT(length, 0) << "Xvfb did not start";
        number[length] = '\0';
        setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
        useWinePrefix(KIV_WINE_PREFIX);
        unsetenv("WAYLAND_DISPLAY");
        for (const char* platform : {"win32", "win64"})
            ASSERT_TRUE(fs::exists(setupProgram(platform)))
                << setupProgram(platform) << " is missing: scripts/build makes it";
        const CommandResult boot = runCommand({KIV_WINE, "wineboot", "-i"});
        ASSERT_EQ(boot.exitCode, 0) << boot.err;
    }
    void TearDown() override {
        runCommand({KIV_WINESERVER, "--kill"});
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

  private:
    pid_t server = -1;
};

[[maybe_unused]] const testing::Environment* const desktop =
    testing::AddGlobalTestEnvironment(new Desktop);

using Clock = std::chrono::steady_clock;

// One run of the setup.
class Wizard {
  public:
    explicit Wizard(const std::string& platform = "win32")
        : process(spawn({KIV_WINE, setupProgram(platform)}, KIV_WINE_PREFIX "/drive_c")) {}
    ~Wizard() {
        if (process > 0 && !ended) {
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
        }
    }

    // What setup_peek reads, or nothing when the page or control is not open.
    bool peek(const char* what, const std::string& page, int id, std::string& answer) const {
        // Only a control's text can be empty: any other empty answer is a run that Wine
        // ended before it began, and is asked again.
        const bool answers = std::strcmp(what, "text") != 0 || id == 0;
        CommandResult result{-1, "", ""};
        for (int attempt = 0; attempt < 3; ++attempt) {
            result = runCommand({KIV_WINE, KIV_SETUP_PEEK, what, page, std::to_string(id)});
            if (!(answers && result.exitCode == 0 && result.out.empty())) break;
        }
        answer = result.out;
        return result.exitCode == 0;
    }
    std::string read(const char* what, const std::string& page, int id) const {
        std::string answer;
        EXPECT_TRUE(peek(what, page, id, answer)) << what << " " << page << " " << id;
        return answer;
    }
    bool isOpen(const std::string& page) const {
        std::string title;
        return peek("text", page, 0, title);
    }
    // Waits for the page with that title; false if it does not come within the time.
    bool waitFor(const std::string& page, int seconds = 20) const {
        for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
            if (isOpen(page)) {
                // Found as soon as it is created; let it set itself up first.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Waits until setup_peek reads that answer; false if it does not within the time.
    bool waitUntilReads(const char* what, const std::string& page, int id,
                        const std::string& expected, int seconds = 10) const {
        for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
            std::string answer;
            if (peek(what, page, id, answer) && answer == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool waitUntilClosed(const std::string& page, int seconds = 10) const {
        for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
            if (!isOpen(page)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // A click on the middle of the control.
    void click(const std::string& page, int id) const {
        // A page that has only just opened may not have its controls yet.
        std::string answer;
        for (const auto end = Clock::now() + std::chrono::seconds(5);
             !peek("centre", page, id, answer) && Clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::istringstream centre(answer);
        int x = 0, y = 0;
        ASSERT_TRUE(centre >> x >> y) << page << " " << id;
        // Then the pointer rests on the middle of the page, off the controls but over the
        // pages (the screen has no window manager: keys go to the window under the pointer).
        std::istringstream middle(read("centre", page, 0));
        int restX = x, restY = y;
        middle >> restX >> restY;
        runCommand({KIV_XDOTOOL, "mousemove", "--sync", std::to_string(x), std::to_string(y),
                    "click", "1", "mousemove", "--sync", std::to_string(restX),
                    std::to_string(restY)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void key(const std::string& name) const {
        runCommand({KIV_XDOTOOL, "key", name});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Clicks into the edit and types text over its contents.
    void typeInto(const std::string& page, int id, const std::string& text) const {
        click(page, id);
        key("End");
        key("shift+Home");
        runCommand({KIV_XDOTOOL, "type", "--delay", "20", text});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The exit code once the program has ended, or -1 if it is still running.
    int waitForEnd(int seconds = 20) {
        for (const auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
            int status = 0;
            if (waitpid(process, &status, WNOHANG) == process) {
                ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    // From the start to the folder page, agreeing to the licence.
    void throughLicence() const {
        ASSERT_TRUE(waitFor("Kiv Quartelo Setup"));
        click("Kiv Quartelo Setup", kNext);
        ASSERT_TRUE(waitFor("License  "));
        click("License  ", kAgree);
        click("License  ", kNext);
        ASSERT_TRUE(waitFor("VST plug-ins directory"));
    }

  private:
    pid_t process;
    bool ended = false;
};

// A folder in the prefix's drive C, new for each case: its Unix and its Windows path.
struct Target {
    explicit Target(const std::string& name)
        : unix(std::string(KIV_WINE_PREFIX) + "/drive_c/" + name), windows("C:\\" + name) {
        fs::remove_all(unix);
    }
    ~Target() {
        std::error_code ignored;
        fs::remove_all(unix, ignored);
    }
    std::string file(const char* name) const { return unix + "/" + name; }
    std::string unix, windows;
};

void expectInstalled(const Target& target, const std::string& platform = "win32") {
    for (const char* name : kFiles) {
        const std::string built = readBytes(distFolder(platform) + "/" + name);
        ASSERT_GT(built.size(), 0u) << name;
        EXPECT_TRUE(readBytes(target.file(name)) == built) << name << " differs from dist/";
    }
}

class SetupWizardOn : public testing::TestWithParam<const char*> {};

// The 64-bit wizard carries and writes the 64-bit plug-ins.
TEST_P(SetupWizardOn, TheWholeWayThroughWritesTheFourFilesAsBuilt) {
    Target target("kiv-whole-way");
    fs::create_directories(target.unix);
    Wizard wizard(GetParam());
    ASSERT_TRUE(wizard.waitFor("Kiv Quartelo Setup"));
    wizard.click("Kiv Quartelo Setup", kNext);

    // The licence opens disagreeing, with Next disabled until "I agree".
    ASSERT_TRUE(wizard.waitFor("License  "));
    EXPECT_EQ(wizard.read("checked", "License  ", kDisagree), "1");
    EXPECT_EQ(wizard.read("checked", "License  ", kAgree), "0");
    EXPECT_EQ(wizard.read("enabled", "License  ", kNext), "0");
    EXPECT_NE(wizard.read("text", "License  ", kLicenceEdit).find("5. MISCELLANEOUS"),
              std::string::npos);
    wizard.click("License  ", kAgree);
    EXPECT_EQ(wizard.read("enabled", "License  ", kNext), "1");
    wizard.click("License  ", kDisagree);
    EXPECT_EQ(wizard.read("enabled", "License  ", kNext), "0");
    wizard.click("License  ", kAgree);
    wizard.click("License  ", kNext);

    ASSERT_TRUE(wizard.waitFor("VST plug-ins directory"));
    EXPECT_EQ(wizard.read("text", "VST plug-ins directory", kFolderEdit), kDefaultFolder);
    wizard.typeInto("VST plug-ins directory", kFolderEdit, target.windows);
    wizard.click("VST plug-ins directory", kNext);

    ASSERT_TRUE(wizard.waitFor("Congratulations!"));
    expectInstalled(target, GetParam());
    wizard.click("Congratulations!", kNext);
    EXPECT_EQ(wizard.waitForEnd(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SetupWizardOn, testing::Values("win32", "win64"));

// With or without a trailing backslash, or relative to the current folder, the folder gives
// the same four full paths on the copying page, and the files land there; Enter and Escape
// on the page do not cut the copy short; a second install replaces what is there.
TEST(SetupWizard, FolderFormsKeysWhileCopyingAndAReinstall) {
    for (const char* typed : {"C:\\kiv-paths", "C:\\kiv-paths\\", "kiv-paths"}) {
        SCOPED_TRACE(std::string("typed '") + typed + "'");
        Target target("kiv-paths");
        fs::create_directories(target.unix);
        for (const char* name : kFiles) std::ofstream(target.file(name)) << "an older file";
        Wizard wizard;
        wizard.throughLicence();
        wizard.typeInto("VST plug-ins directory", kFolderEdit, typed);
        wizard.click("VST plug-ins directory", kNext);
        // Without waitFor's pause for the page to set itself up: the keys must come while
        // the page copies, which takes about 2.1 s.
        ASSERT_TRUE(wizard.waitUntilReads("text", "Now copying", 0, "Now copying", 20));
        std::set<std::string> shown;
        bool keysPressed = false;
        for (const auto end = Clock::now() + std::chrono::seconds(20);
             Clock::now() < end && !wizard.isOpen("Congratulations!");) {
            std::string path;
            if (wizard.peek("text", "Now copying", kCopyPath, path) && !path.empty())
                shown.insert(path);
            if (!keysPressed && !path.empty()) {
                wizard.key("Return");
                wizard.key("Escape");
                keysPressed = true;
            }
        }
        ASSERT_TRUE(wizard.isOpen("Congratulations!"));
        for (const std::string& path : shown) {
            bool known = false;
            for (const char* name : kFiles) known |= path == target.windows + "\\" + name;
            EXPECT_TRUE(known) << "shown: " << path;
        }
        EXPECT_FALSE(shown.empty());
        expectInstalled(target);
        wizard.click("Congratulations!", kNext);
        EXPECT_EQ(wizard.waitForEnd(), 0);
    }
}

// Exit on the welcome, licence or folder page ends the program and writes nothing.
TEST(SetupWizard, ExitOnTheFirstThreePagesWritesNothing) {
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "exit on page " << page + 1);
        Target target("kiv-exit");
        fs::create_directories(target.unix);
        Wizard wizard;
        ASSERT_TRUE(wizard.waitFor("Kiv Quartelo Setup"));
        if (page == 0) {
            wizard.click("Kiv Quartelo Setup", kExit);
        } else if (page == 1) {
            wizard.click("Kiv Quartelo Setup", kNext);
            ASSERT_TRUE(wizard.waitFor("License  "));
            wizard.click("License  ", kAgree);
            wizard.click("License  ", kExit);
        } else {
            wizard.throughLicence();
            wizard.typeInto("VST plug-ins directory", kFolderEdit, target.windows);
            wizard.click("VST plug-ins directory", kExit);
        }
        EXPECT_EQ(wizard.waitForEnd(), 0);
        EXPECT_FALSE(wizard.isOpen("License  "));
        EXPECT_TRUE(fs::exists(target.unix) && fs::is_empty(target.unix));
    }
}

// A folder that does not exist is refused and not created; so is one whose paths would not
// fit, the full path of a relative one included; the page stays with the typed text. The
// message box belongs to the page: it blocks the page (a second Next stacks no second box),
// and once it is closed the page is modal again over the picture window, which stays
// disabled. Browse cancelled keeps what was typed.
TEST(SetupWizard, RefusedFoldersAndACancelledBrowse) {
    const std::string page = "VST plug-ins directory";
    Target missing("kiv-missing");
    // It exists, but its files' paths would not fit.
    Target tooLongFolder(std::string(240, 'x'));
    fs::create_directories(tooLongFolder.unix);
    // Relative: its files' paths would fit as typed, but not from the current folder C:\.
    const std::string relative(235, 'y');
    Target tooLongInFull(relative);
    fs::create_directories(tooLongInFull.unix);
    Wizard wizard;
    wizard.throughLicence();
    EXPECT_EQ(wizard.read("enabled", page, kOwner), "0");
    for (const std::string& folder : {missing.windows, tooLongFolder.windows, relative}) {
        SCOPED_TRACE(folder);
        wizard.typeInto(page, kFolderEdit, folder);
        wizard.click(page, kNext);
        ASSERT_TRUE(wizard.waitFor("Error"));
        EXPECT_EQ(wizard.read("text", "Error", kMessageText), "Invalid path");
        EXPECT_EQ(wizard.read("text", "Error", kOwner), page);
        EXPECT_EQ(wizard.read("enabled", page, 0), "0");
        wizard.click(page, kNext);
        wizard.click("Error", kMessageOk);
        ASSERT_TRUE(wizard.waitUntilClosed("Error")) << "a second box";
        EXPECT_TRUE(wizard.isOpen(page));
        EXPECT_EQ(wizard.read("enabled", page, 0), "1");
        EXPECT_EQ(wizard.read("enabled", page, kOwner), "0");
        EXPECT_EQ(wizard.read("text", page, kFolderEdit), folder);
    }
    EXPECT_FALSE(fs::exists(missing.unix));

    // The picker is modal: the page is disabled while it is open. Escape is pressed again
    // only while the picker stays open, so that no Escape reaches the page (as Exit).
    wizard.typeInto(page, kFolderEdit, "C:\\typed-over");
    wizard.click(page, kBrowse);
    ASSERT_TRUE(wizard.waitUntilReads("enabled", page, 0, "0"));
    bool pickerClosed = false;
    for (int attempt = 0; attempt < 3 && !pickerClosed; ++attempt) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        wizard.key("Escape");
        pickerClosed = wizard.waitUntilReads("enabled", page, 0, "1", 5);
    }
    ASSERT_TRUE(pickerClosed);
    EXPECT_EQ(wizard.read("text", page, kFolderEdit), "C:\\typed-over");
    wizard.click(page, kExit);
    EXPECT_EQ(wizard.waitForEnd(), 0);
}

// A file that cannot be created ends the setup with a message naming it, without the
// finished page, and with a non-zero exit code; the files before it are written, those
// after it are not. The message box belongs to the copying page, over the picture window,
// which stays disabled.
TEST(SetupWizard, AFileThatCannotBeWrittenEndsTheSetupWithAMessage) {
    Target target("kiv-blocked");
    fs::create_directories(target.unix + "/Kiv_Balvetta.dll");  // a folder in its place
    Wizard wizard;
    wizard.throughLicence();
    wizard.typeInto("VST plug-ins directory", kFolderEdit, target.windows);
    wizard.click("VST plug-ins directory", kNext);
    ASSERT_TRUE(wizard.waitFor("Error"));
    EXPECT_FALSE(wizard.isOpen("Congratulations!"));
    const std::string message = wizard.read("text", "Error", kMessageText);
    EXPECT_NE(message.find(target.windows + "\\Kiv_Balvetta.dll"), std::string::npos) << message;
    EXPECT_EQ(wizard.read("text", "Error", kOwner), "Now copying");
    EXPECT_EQ(wizard.read("enabled", "Now copying", kOwner), "0");
    wizard.click("Error", kMessageOk);
    EXPECT_EQ(wizard.waitForEnd(), 1);
    EXPECT_TRUE(readBytes(target.file("Kiv_Spatiora.dll")) ==
                readBytes(kDist + "/Kiv_Spatiora.dll"));
    EXPECT_FALSE(fs::exists(target.file("Kiv_Lumaphase.dll")));
    EXPECT_FALSE(fs::exists(target.file("Kiv_Dualmira.dll")));
}

}  // namespace
