// The VST 3 modules as a host finds and scans them: the bundles where the platform's hosts
// look, the entry points, the factory and its one class with the identity the VST 2 build
// reports, and the class id by the rule that lets hosts take it for the VST 2 plug-in's
// successor. The identifiers of our declarations are checked against the published bytes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_command.h"
#include "tests/vst3/vst3_fixture.h"
#include "vst3/vst3_controller.h"
#include "vst3/vst3_text.h"

using namespace vst3;

namespace {

// Each name serves as bundle, module file and gtest suffix, so it may hold only letters, digits
// and underscores.
const char* const kLibraries[] = {"Kiv_Balvetta", "Kiv_Lumaphase", "Kiv_Spatiora", "Kiv_Dualmira"};

// Writes the 16 bytes in memory order as 32 digits, whatever layout they were made with; uidText()
// is the one that takes the layout into account.
std::string hex(const int8* bytes) {
    std::string text;
    char digits[3];
    for (int i = 0; i < 16; ++i) {
        // Without the cast a byte such as E8 would be a negative int8 and widen to FFFFFFE8, of
        // which the three-character buffer would keep "FF".
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(bytes[i]));
        text += digits;
    }
    return text;
}

// The published examples: the same four numbers, Linux bytes and Windows (COM) bytes.
TEST(Vst3Identifiers, HaveThePlatformsByteOrders) {
    const uint32 component[4] = {0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802};
    EXPECT_EQ(
        hex(uidOf(component[0], component[1], component[2], component[3], UidLayout::plain).bytes),
        "E831FF31F2D54301928EBBEE25697802");
    // The COM order reverses the bytes of the first number, E831FF31 to 31FF31E8, and of each half
    // of the second, F2D5 4301 to D5F2 0143. The last two numbers stay as they are.
    EXPECT_EQ(
        hex(uidOf(component[0], component[1], component[2], component[3], UidLayout::com).bytes),
        "31FF31E8D5F20143928EBBEE25697802");
    EXPECT_EQ(hex(uidOf(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E, UidLayout::com).bytes),
              "E3BBD7DC42778D44A874AACC979C759E");
    // Linux builds use the plain order; the text form is the same everywhere.
    EXPECT_EQ(hex(IComponent::iid.bytes), "E831FF31F2D54301928EBBEE25697802");
    for (UidLayout layout : {UidLayout::plain, UidLayout::com}) {
        // All sixteen bytes differ, so a byte put in the wrong place shows in the text.
        const Uid id = uidOf(0x01234567, 0x89ABCDEF, 0x0F1E2D3C, 0x4B5A6978, layout);
        EXPECT_EQ(uidText(id.bytes, layout), "0123456789ABCDEF0F1E2D3C4B5A6978");
    }
}

struct ClassIdCase {
    const char* library;
    const char* classId;  // "VST", the unique ID, the first nine bytes of the lower-case name
};

// Three, four and nine bytes make the 16. For Kiv_Spatiora, 565354 is "VST", 4B765370 is "KvSp"
// and 6B6976207370617469 is "kiv spati". A name shorter than nine characters is filled up with
// zero bytes, as the three at the end of the last row show. Hosts find a plug-in again by this id,
// so a changed id would cut it off from the projects saved with it.
const ClassIdCase classIds[] = {
    {"Kiv_Balvetta", "5653544B7642746B69762062616C7665"},   // VST KvBt "kiv balve"
    {"Kiv_Lumaphase", "5653544B764C6D6B69766C756D617068"},  // VST KvLm "kivlumaph"
    {"Kiv_Spatiora", "5653544B7653706B6976207370617469"},   // VST KvSp "kiv spati"
    {"Kiv_Dualmira", "5653544B76446D6D697276656C000000"},   // VST KvDm "mirvel"
};

// The parameter is a name from kLibraries. Each test loads the module anew, so no test relies on
// another's instance or reference counts.
class Vst3Modules : public testing::TestWithParam<const char*> {};

TEST_P(Vst3Modules, LieInTheirBundlesWithTheThreeEntryPointsOnly) {
    const std::string bundle = vst3BundlePath(GetParam());
    const std::string module = bundle + "/Contents/x86_64-linux/" + GetParam() + ".so";
    ASSERT_TRUE(std::filesystem::is_regular_file(module)) << module;
    // The host code's own search must arrive at the path spelled out above.
    EXPECT_EQ(vst3ModuleInBundle(bundle), module);
    // RTLD_NOW resolves the functions at once, so an undefined one fails here and not at its first
    // call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    for (const char* entry : {"GetPluginFactory", "ModuleEntry", "ModuleExit"})
        EXPECT_TRUE(dlsym(library, entry)) << entry;
    // A lookup through the handle covers the module and its dependencies, not the test program,
    // whose own main would otherwise be found.
    EXPECT_FALSE(dlsym(library, "main")) << "the VST 2 entry is the VST 2 library's";
    auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(library, "ModuleEntry"));
    auto exit = reinterpret_cast<ModuleExitProc>(dlsym(library, "ModuleExit"));
    // Counted in and out: each exit matches an entry.
    EXPECT_TRUE(entry(library));
    EXPECT_TRUE(entry(library));
    EXPECT_TRUE(exit());
    EXPECT_TRUE(exit());
    EXPECT_FALSE(exit()) << "an exit without an entry";
    dlclose(library);
}

// Names, vendor and version are read from the VST 2 library and not written down here, so the two
// builds cannot drift apart unnoticed. The three class descriptions must also agree with each
// other on the id.
TEST_P(Vst3Modules, OfferOneClassWithTheVst2BuildsIdentity) {
    std::string error;
    auto module = Vst3Module::load(vst3BundlePath(GetParam()), error);
    ASSERT_TRUE(module) << error;
    ASSERT_TRUE(module->factory2() && module->factory3()) << "all three factory versions";
    auto vst2 = loadPlugin(GetParam());
    ASSERT_TRUE(vst2);
    const std::string name = vst2->text(effGetEffectName);

    PFactoryInfo factory{};
    ASSERT_EQ(module->factory()->getFactoryInfo(&factory), kResultOk);
    EXPECT_STREQ(factory.vendor, vst2->text(effGetVendorString).c_str());
    EXPECT_STREQ(factory.url, "http://www.kiv.example/");
    EXPECT_EQ(factory.flags, PFactoryInfo::kUnicode);
    // Fatal, since the checks below take index 0 as the class and index 1 as the first one out of
    // range.
    ASSERT_EQ(module->factory()->countClasses(), 1);

    PClassInfo first{};
    PClassInfo2 second{};
    PClassInfoW third{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &first), kResultOk);
    ASSERT_EQ(module->factory2()->getClassInfo2(0, &second), kResultOk);
    ASSERT_EQ(module->factory3()->getClassInfoUnicode(0, &third), kResultOk);
    EXPECT_EQ(module->factory()->getClassInfo(1, &first), kInvalidArgument);
    // Read again because the refused call above was given the same structure; the checks below
    // then do not depend on what it left there.
    ASSERT_EQ(module->factory()->getClassInfo(0, &first), kResultOk);

    const char* expectedId = nullptr;
    // A library added to kLibraries needs its row in classIds as well, as the expected id comes
    // from there.
    for (const ClassIdCase& c : classIds)
        if (std::string(c.library) == GetParam()) expectedId = c.classId;
    EXPECT_EQ(uidText(first.cid), expectedId);
    EXPECT_EQ(hex(first.cid), expectedId) << "Linux keeps the numbers' bytes in order";
    EXPECT_EQ(std::memcmp(first.cid, second.cid, 16), 0);
    EXPECT_EQ(std::memcmp(first.cid, third.cid, 16), 0);

    const bool analyser = std::string(GetParam()) == "Kiv_Lumaphase";
    // VST 2 reports the version as a number and VST 3 as text, so it is compared in decimal form.
    const std::string version = std::to_string(vst2->dispatch(effGetVendorVersion));
    EXPECT_STREQ(first.category, "Audio Module Class");
    EXPECT_STREQ(first.name, name.c_str());
    EXPECT_EQ(first.cardinality, kManyInstances);
    EXPECT_STREQ(second.category, "Audio Module Class");
    EXPECT_STREQ(second.name, name.c_str());
    EXPECT_EQ(second.classFlags, 0u);
    EXPECT_STREQ(second.subCategories, analyser ? "Fx|Analyzer" : "Fx|Spatial");
    EXPECT_STREQ(second.vendor, factory.vendor);
    EXPECT_EQ(second.version, version);
    EXPECT_STREQ(second.sdkVersion, "VST 3.7.14");
    // The third description holds these fields as UTF-16 of up to 64 units and they are converted
    // first; its subCategories are plain characters and compare directly.
    EXPECT_EQ(utf8Of(third.name, 64), name);
    EXPECT_STREQ(third.subCategories, second.subCategories);
    EXPECT_EQ(utf8Of(third.vendor, 64), factory.vendor);
    EXPECT_EQ(utf8Of(third.version, 64), version);
    EXPECT_EQ(utf8Of(third.sdkVersion, 64), "VST 3.7.14");
    EXPECT_EQ(third.classFlags, 0u);
}

TEST_P(Vst3Modules, MakeTheirClassOnlyAndAnswerUnknownInterfacesWithNone) {
    std::string error;
    auto module = Vst3Module::load(vst3BundlePath(GetParam()), error);
    ASSERT_TRUE(module) << error;
    PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    // Starts as a non-null dummy, so the checks below can tell that the factory itself wrote null
    // on refusal.
    void* made = reinterpret_cast<void*>(1);
    TUID other = {};
    std::memcpy(other, info.cid, sizeof other);
    // One flipped bit in the last byte: an id compared over fewer than all 16 bytes would still
    // match.
    other[15] ^= 1;
    EXPECT_EQ(module->factory()->createInstance(other, IComponent::iid.bytes, &made), kNoInterface);
    EXPECT_EQ(made, nullptr);
    made = reinterpret_cast<void*>(1);
    // The class is right and the interface is not: views do not come from the factory.
    EXPECT_EQ(module->factory()->createInstance(info.cid, IPlugView::iid.bytes, &made),
              kNoInterface);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(module->factory()->createInstance(info.cid, IComponent::iid.bytes, nullptr),
              kInvalidArgument);
    EXPECT_EQ(module->factory()->createInstance(nullptr, IComponent::iid.bytes, &made),
              kInvalidArgument);
    made = nullptr;
    // The component as the controller: the same object, asked for by either interface.
    ASSERT_EQ(module->factory()->createInstance(info.cid, IEditController::iid.bytes, &made),
              kResultOk);
    // The cast must name the interface that was asked for. A void pointer carries no type, and
    // another interface of the same object may lie at another address.
    auto* controller = static_cast<IEditController*>(made);
    void* component = nullptr;
    ASSERT_EQ(controller->queryInterface(IComponent::iid.bytes, &component), kResultOk);
    // The refusal tells a host to ask the component itself for the controller, as the query above
    // did.
    TUID controllerClass;
    EXPECT_EQ(static_cast<IComponent*>(component)->getControllerClassId(controllerClass),
              kNotImplemented)
        << "no class of a controller of its own";
    void* unknown = reinterpret_cast<void*>(1);
    EXPECT_EQ(controller->queryInterface(IPluginFactory::iid.bytes, &unknown), kNoInterface);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(controller->queryInterface(IComponent::iid.bytes, nullptr), kInvalidArgument);
    static_cast<IComponent*>(component)->release();
    // Two references were handed out, by createInstance and by the query. Zero here means that
    // both interfaces share one count and that the refused queries added nothing to it.
    EXPECT_EQ(controller->release(), 0u);
}

TEST_P(Vst3Modules, HandOutOneFactoryThatSurvivesReleasesBeyondItsReferences) {
    std::string error;
    auto module = Vst3Module::load(vst3BundlePath(GetParam()), error);
    ASSERT_TRUE(module) << error;
    // RTLD_NOLOAD opens nothing new; it gives a handle only if the file is already loaded, so
    // getFactory belongs to the very module under test.
    void* library = dlopen(module->file().c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(library);
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(library, "GetPluginFactory"));
    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, module->factory()) << "one factory, one more reference";
    // The host's reference and one more than it holds.
    EXPECT_EQ(again->release(), 3u);  // the module's three: versions 1, 2 and 3
    // These take the module's own three references, from 3 down to 0; the release after them finds
    // nothing left to count down.
    for (int extra = 0; extra < 3; ++extra) again->release();
    EXPECT_EQ(again->release(), 0u) << "never below zero";
    EXPECT_EQ(again->countClasses(), 1) << "still there";
    IPluginFactory* fresh = getFactory();
    EXPECT_EQ(fresh, again);
    // getFactory() raised the count from 0 to 1, so this reference is the second.
    EXPECT_EQ(fresh->addRef(), 2u) << "counted from the start again";
    EXPECT_EQ(fresh->release(), 1u);
    // The module's own releases at its end go past zero as well, harmlessly.
    dlclose(library);
}

INSTANTIATE_TEST_SUITE_P(EachPlugin, Vst3Modules, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Runs once, as it needs no library name. Each load must return null and put the full path in the
// error text, and each bundle gets one step further than the one before.
TEST(Vst3Modules, ThatAreMissingOrBrokenAreReportedByName) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(Vst3Module::load(folder.path("Nothing.vst3"), error));
    EXPECT_EQ(error, folder.path("Nothing.vst3") + ": no such VST 3 bundle or module");
    // Contents exists without a platform folder. The file named in the message comes from the
    // bundle's own name: Empty.vst3 should hold Empty.so.
    std::filesystem::create_directories(folder.path("Empty.vst3/Contents"));
    EXPECT_FALSE(Vst3Module::load(folder.path("Empty.vst3"), error));
    EXPECT_EQ(error, folder.path("Empty.vst3") + ": the bundle has no module for this platform (" +
                         folder.path("Empty.vst3/Contents/x86_64-linux/Empty.so") + ")");
    // A VST 2 library where a VST 3 module should be.
    std::filesystem::create_directories(folder.path("Other.vst3/Contents/x86_64-linux"));
    // Renamed to what the bundle lookup expects, so the file is found and loaded and only the
    // absent entry point is left to object to.
    std::filesystem::copy_file(pluginPath("Kiv_Balvetta"),
                               folder.path("Other.vst3/Contents/x86_64-linux/Other.so"));
    EXPECT_FALSE(Vst3Module::load(folder.path("Other.vst3"), error));
    EXPECT_EQ(error, folder.path("Other.vst3/Contents/x86_64-linux/Other.so") +
                         ": not a VST 3 module (it exports no GetPluginFactory)");
}

}  // namespace
