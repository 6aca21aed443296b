// editor_window_probe.exe CYCLES PLUGIN.dll...: for each plug-in, opens its editor the way
// a Windows host does (a top-level window of this program as the parent, its messages
// pumped, effEditIdle) and reports what the window system holds: the library's window
// class "Plugin%08x" (with the library's module handle) before any editor, with two
// editors of the library open at once, with one and with none left; the editor's window
// (class, title, styles, place and size); and after CYCLES opens and closes, the windows
// left in the parent and the class; and the class after an editor whose parent the host
// destroyed first. One line a fact; the test compares them whole.
//
// editor_window_probe --without-bitmap ID COPY PLUGIN.dll: writes COPY, the library without
// its bitmap resource ID, makes an effect of it and reports each message box it shows
// (pressing its OK button as a user would), then whether its editor still opens.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "vst/aeffect.h"

namespace {

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

typedef AEffect*(VSTCALLBACK* PluginMain)(audioMasterCallback);

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, void* pointer = nullptr) {
    return effect->dispatcher(effect, opcode, 0, 0, pointer, 0.0f);
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A host idles its editors between messages.
void idle(AEffect* effect, int times = 3) {
    for (int i = 0; i < times; ++i) {
        pump();
        dispatch(effect, effEditIdle);
    }
}

HWND makeParent() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA parentClass = {};
        parentClass.cbSize = sizeof parentClass;
        parentClass.lpfnWndProc = DefWindowProcA;
        parentClass.hInstance = GetModuleHandleA(nullptr);
        parentClass.lpszClassName = "ProbeParent";
        registered = RegisterClassExA(&parentClass) != 0;
    }
    HWND parent = CreateWindowExA(0, "ProbeParent", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  400, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    pump();
    return parent;
}

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int childrenOf(HWND parent) {
    int count = 0;
    EnumChildWindows(parent, countChild, reinterpret_cast<LPARAM>(&count));
    return count;
}

const char* classState(HMODULE library, const std::string& name) {
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    return GetClassInfoExA(library, name.c_str(), &info) ? "registered" : "absent";
}

// The editor's window in parent, as the window system describes it.
std::string describeEditorWindow(HWND parent, HMODULE library, const std::string& name) {
    HWND child = FindWindowExA(parent, nullptr, nullptr, nullptr);
    if (!child) return "no window";
    char className[64] = "", title[64] = "";
    GetClassNameA(child, className, sizeof className);
    GetWindowTextA(child, title, sizeof title);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
    const bool ownModule =
        reinterpret_cast<HMODULE>(GetClassLongPtrA(child, GCLP_HMODULE)) == library;
    char line[256];
    std::snprintf(line, sizeof line, "%s of %s, title \"%s\", %s%s, at %ld,%ld size %ldx%ld",
                  name == className ? "the class named after the module" : className,
                  ownModule ? "the library" : "another module", title,
                  (style & WS_CHILD) ? "child" : "not child",
                  (style & WS_VISIBLE) ? " visible" : " hidden", place.left, place.top,
                  place.right - place.left, place.bottom - place.top);
    return line;
}

// Loads the library at path and finds its main; null, said on the output, where it cannot.
PluginMain loadPlugin(const char* path, HMODULE& library) {
    library = LoadLibraryA(path);
    auto pluginMain =
        library
            ? reinterpret_cast<PluginMain>(reinterpret_cast<void*>(GetProcAddress(library, "main")))
            : nullptr;
    if (!pluginMain) std::printf("%s: cannot load\n", path);
    return pluginMain;
}

int probe(const char* path, int cycles) {
    HMODULE library = nullptr;
    const PluginMain pluginMain = loadPlugin(path, library);
    if (!pluginMain) return 1;
    char name[32];
    std::snprintf(name, sizeof name, "Plugin%08x",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(library)));
    std::printf("before any editor: %s\n", classState(library, name));

    AEffect* first = pluginMain(hostCallback);
    AEffect* second = pluginMain(hostCallback);
    if (!first || !second) {
        std::printf("%s: no effect\n", path);
        return 1;
    }
    ERect* rect = nullptr;
    dispatch(first, effEditGetRect, &rect);
    std::printf("editor size %dx%d\n", rect ? rect->right - rect->left : 0,
                rect ? rect->bottom - rect->top : 0);
    HWND parents[2] = {makeParent(), makeParent()};
    dispatch(first, effEditOpen, parents[0]);
    idle(first);
    std::printf("one editor: %s, %s\n", classState(library, name),
                describeEditorWindow(parents[0], library, name).c_str());
    dispatch(second, effEditOpen, parents[1]);
    idle(second);
    std::printf("two editors: %s, %d and %d windows in their parents\n", classState(library, name),
                childrenOf(parents[0]), childrenOf(parents[1]));
    dispatch(first, effEditClose);
    pump();
    std::printf("first closed: %s, %d windows left in its parent\n", classState(library, name),
                childrenOf(parents[0]));
    dispatch(second, effEditClose);
    pump();
    std::printf("both closed: %s, %d windows left\n", classState(library, name),
                childrenOf(parents[1]));

    int mostLeft = 0, opened = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        dispatch(first, effEditOpen, parents[0]);
        idle(first, 1);
        if (FindWindowExA(parents[0], nullptr, nullptr, nullptr)) ++opened;
        dispatch(first, effEditClose);
        pump();
        const int left = childrenOf(parents[0]);
        if (left > mostLeft) mostLeft = left;
    }
    std::printf("%d cycles: %d opened a window, at most %d windows left, class %s\n", cycles,
                opened, mostLeft, classState(library, name));

    // A host that destroys its window before it closes the editor.
    HWND doomed = makeParent();
    dispatch(first, effEditOpen, doomed);
    idle(first, 1);
    DestroyWindow(doomed);
    pump();
    dispatch(first, effEditIdle);
    dispatch(first, effEditClose);
    pump();
    std::printf("parent destroyed before the close: class %s\n", classState(library, name));

    dispatch(first, effClose);
    dispatch(second, effClose);
    for (HWND parent : parents) DestroyWindow(parent);
    pump();
    FreeLibrary(library);
    return 0;
}

// Every resource of a library: its type, id and language.
struct Resource {
    LPCSTR type;
    LPCSTR name;
    WORD language;
};

BOOL CALLBACK addLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<Resource>*>(list)->push_back({type, name, language});
    return TRUE;
}

BOOL CALLBACK addNames(HMODULE image, LPCSTR type, LPSTR name, LONG_PTR list) {
    return EnumResourceLanguagesA(image, type, name, addLanguage, list);
}

BOOL CALLBACK addTypes(HMODULE image, LPSTR type, LONG_PTR list) {
    return EnumResourceNamesA(image, type, addNames, list);
}

// Copies the library with every resource but bitmap id. The copy's resources are written
// anew, as Wine keeps a resource that an update only asks to delete.
bool copyWithoutBitmap(const char* library, const char* copy, int id) {
    HMODULE image = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image) return false;
    std::vector<Resource> resources;
    EnumResourceTypesA(image, addTypes, reinterpret_cast<LONG_PTR>(&resources));
    HANDLE update = CopyFileA(library, copy, FALSE) ? BeginUpdateResourceA(copy, TRUE) : nullptr;
    bool removed = false, written = update != nullptr;
    for (const Resource& resource : resources) {
        if (!written) break;
        if (resource.type == RT_BITMAP && resource.name == MAKEINTRESOURCEA(id)) {
            removed = true;
            continue;
        }
        HRSRC found = FindResourceExA(image, resource.type, resource.name, resource.language);
        void* data = found ? LockResource(LoadResource(image, found)) : nullptr;
        written = data && UpdateResourceA(update, resource.type, resource.name, resource.language,
                                          data, SizeofResource(image, found));
    }
    FreeLibrary(image);
    return update && EndUpdateResourceA(update, !written) && written && removed;
}

// The message boxes seen while the main thread makes the effect: each one's caption and
// text, then its OK button pressed.
struct MessageBoxWatch {
    std::atomic<bool> stop{false};
    std::string seen;
};

BOOL CALLBACK appendStaticText(HWND child, LPARAM seen) {
    char className[32] = "", text[256] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0 && GetWindowTextA(child, text, sizeof text) > 0)
        *reinterpret_cast<std::string*>(seen) += text;
    return TRUE;
}

DWORD WINAPI watchMessageBoxes(void* context) {
    MessageBoxWatch& watch = *static_cast<MessageBoxWatch*>(context);
    while (!watch.stop.load()) {
        HWND box = FindWindowA("#32770", nullptr);
        if (!box) {
            Sleep(20);
            continue;
        }
        char caption[64] = "";
        GetWindowTextA(box, caption, sizeof caption);
        std::string text;
        EnumChildWindows(box, appendStaticText, reinterpret_cast<LPARAM>(&text));
        watch.seen += std::string("message box \"") + caption + "\": " + text + "\n";
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        while (IsWindow(box)) Sleep(10);
    }
    return 0;
}

int probeWithoutBitmap(int id, const char* copy, const char* library) {
    if (!copyWithoutBitmap(library, copy, id)) {
        std::printf("cannot remove bitmap %d from a copy of %s\n", id, library);
        return 1;
    }
    HMODULE module = nullptr;
    const PluginMain pluginMain = loadPlugin(copy, module);
    if (!pluginMain) return 1;
    MessageBoxWatch watch;
    HANDLE watcher = CreateThread(nullptr, 0, watchMessageBoxes, &watch, 0, nullptr);
    AEffect* effect = pluginMain(hostCallback);
    watch.stop.store(true);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    std::printf("without bitmap %d\n%s", id, watch.seen.c_str());
    if (!effect) {
        std::printf("no effect\n");
        return 1;
    }
    HWND parent = makeParent();
    dispatch(effect, effEditOpen, parent);
    idle(effect);
    std::printf("editor opened: %d window in its parent\n", childrenOf(parent));
    dispatch(effect, effEditClose);
    pump();
    std::printf("editor closed: %d windows left\n", childrenOf(parent));
    dispatch(effect, effClose);
    DestroyWindow(parent);
    pump();
    FreeLibrary(module);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--without-bitmap") {
        const int failed = probeWithoutBitmap(std::atoi(argv[2]), argv[3], argv[4]);
        std::fflush(stdout);
        return failed;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: editor_window_probe CYCLES PLUGIN.dll...\n"
                     "       editor_window_probe --without-bitmap ID COPY PLUGIN.dll\n");
        return 2;
    }
    const int cycles = std::atoi(argv[1]);
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        std::printf("%s\n", argv[i]);
        failed |= probe(argv[i], cycles);
    }
    std::fflush(stdout);
    return failed;
}
