// The LV2 bundles as LV2's own tools and lilv read them: valid Turtle, the ports, ranges,
// classes and presets the VST 2 library of the same plug-in has.
#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "tests/lv2/lv2_binary.h"
#include "tests/support/run_command.h"
#include "tests/support/test_host.h"

namespace {

// What one library's bundle is expected to declare. The symbols are in VST 2 parameter order, and
// toggles holds indices into that order, not port numbers.
struct BundleCase {
    const char* library;
    const char* uri;
    const char* lv2Class;
    std::vector<std::string> symbols;
    std::set<int> toggles;
};

// In the first row, toggle 5 is "process", which is LV2 port 9 because four audio ports come
// first.
const BundleCase bundles[] = {
    {"Kiv_Balvetta",
     "urn:kiv-quartelo:balvetta",
     "Spatial Plugin",
     {"width", "gain", "balance", "stability", "center_pos", "process", "phase", "invert_left",
      "invert_right"},
     {5, 6, 7, 8}},
    {"Kiv_Spatiora",
     "urn:kiv-quartelo:spatiora",
     "Spatial Plugin",
     {"width", "base_freq", "emphasis", "process", "phase", "mode"},
     {3, 4}},
    {"Kiv_Dualmira",
     "urn:kiv-quartelo:dualmira",
     "Spatial Plugin",
     {"width", "base_freq", "emphasis", "process", "phase"},
     {3, 4}},
    {"Kiv_Lumaphase",
     "urn:kiv-quartelo:lumaphase",
     "Analyser Plugin",
     {"level", "auto", "hold", "lr_sm"},
     {1, 2, 3}},
};

// Indexed by port number, 0 to 3.
const char* const audioSymbols[] = {"in_left", "in_right", "out_left", "out_right"};

std::string lv2Path() {
    // The system folder is searched as well as the built bundles, so the standard LV2
    // specifications can be found.
    return std::string(KIV_DIST_DIR) + "/lv2:/usr/lib/lv2";
}

std::string fixed(float value) {
    char text[32];
    // Six decimals, as lv2info prints them: 0.5 becomes "0.500000". The listing is compared as
    // text.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// lv2info's lines of one port, "Port N:" up to the next.
std::string portBlock(const std::string& listing, int port) {
    // The colon keeps port 1 from matching "Port 10:". A port that is not listed gives an empty
    // string, and the last port's block runs to the end of the listing.
    const std::string start = "Port " + std::to_string(port) + ":";
    const size_t from = listing.find(start);
    if (from == std::string::npos) return "";
    const size_t to = listing.find("\tPort ", from + start.size());
    return listing.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

class Lv2Bundle : public testing::TestWithParam<BundleCase> {};

TEST_P(Lv2Bundle, TurtlePassesLv2Validate) {
    std::vector<std::string> words = {"lv2_validate"};
    for (const auto& entry : std::filesystem::directory_iterator(bundlePath(GetParam().library)))
        if (entry.path().extension() == ".ttl") words.push_back(entry.path().string());
    // Four words are the command itself and three Turtle files. Without this check a bundle
    // lacking a file could still validate.
    ASSERT_EQ(words.size(), 4u) << "manifest, plug-in and presets";
    const CommandResult result = runCommand(words);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE((result.out + result.err).find("Found 0 errors"), std::string::npos)
        << result.out << result.err;
}

TEST_P(Lv2Bundle, Lv2infoListsThePortsRangesAndPresetsOfTheVst2Library) {
    const BundleCase& bundle = GetParam();
    const CommandResult result =
        runCommand({"env", "LV2_PATH=" + lv2Path(), "lv2info", bundle.uri});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& listing = result.out;
    EXPECT_NE(listing.find("Class:             " + std::string(bundle.lv2Class)),
              std::string::npos);
    EXPECT_NE(listing.find("Author:            Kiv"), std::string::npos);

    auto vst2 = loadPlugin(bundle.library);
    ASSERT_TRUE(vst2);
    // This has to stop the test on a mismatch, since the loop below indexes symbols by parameter
    // number.
    ASSERT_EQ(vst2->effect()->numParams, static_cast<int>(bundle.symbols.size()));
    // With six parameters the ports are 0 to 9, so there must be no block for port 10.
    EXPECT_EQ(portBlock(listing, 4 + vst2->effect()->numParams), "") << "no further port";
    for (int port = 0; port < 4; ++port)
        EXPECT_NE(portBlock(listing, port).find("Symbol:      " + std::string(audioSymbols[port])),
                  std::string::npos)
            << port;
    for (int i = 0; i < vst2->effect()->numParams; ++i) {
        const std::string block = portBlock(listing, 4 + i);
        const ParameterRange range = parameterRange(vst2->effect()->uniqueID, i);
        for (const std::string& line :
             {"Symbol:      " + bundle.symbols[i], "Name:        " + vst2->text(effGetParamName, i),
              "Minimum:     " + fixed(range.low), "Maximum:     " + fixed(range.high),
              "Default:     " + fixed(vst2->getParameter(i))})
            EXPECT_NE(block.find(line), std::string::npos) << line << " in\n" << block;
        // Checked both ways: a listed parameter must be marked as toggled and any other must not
        // be.
        EXPECT_EQ(block.find("#toggled") != std::string::npos, bundle.toggles.count(i) == 1)
            << block;
        // An upper limit of 2 marks a parameter with three named positions, which must be declared
        // as an integer enumeration with a label for each.
        if (range.high == 2.0f) {
            for (const char* word : {"#integer", "#enumeration", "0.0 = \"MODE 1\"",
                                     "1.0 = \"MODE 2\"", "2.0 = \"MODE 3\""})
                EXPECT_NE(block.find(word), std::string::npos) << word << " in\n" << block;
        }
    }
    // Multisets ignore the order in which lv2info lists the presets but still count repeated
    // names.
    std::multiset<std::string> listed, programs;
    const size_t presets = listing.find("Presets:");
    ASSERT_NE(presets, std::string::npos);
    // The presets are listed before the ports, so this section ends where port 0 begins.
    std::istringstream lines(listing.substr(presets, listing.find("Port 0:") - presets));
    std::string line;
    std::getline(lines, line);
    // The first pass keeps only what follows "Presets:" on the heading line, and later passes take
    // whole lines. For a blank line find_first_not_of returns npos, so erase empties it and it is
    // skipped.
    for (line = line.substr(line.find(':') + 1); lines; std::getline(lines, line)) {
        line.erase(0, line.find_first_not_of(" \t"));
        if (!line.empty()) listed.insert(line);
    }
    for (int p = 0; p < vst2->effect()->numPrograms; ++p)
        programs.insert(vst2->text(effGetProgramNameIndexed, p, -1));
    EXPECT_EQ(listed, programs);
}

// The defaults and every preset's values are the VST 2 library's values bit for bit: after
// loading, and after setting each program.
TEST_P(Lv2Bundle, DefaultsAndPresetsAreTheVst2ValuesExactly) {
    const BundleCase& bundle = GetParam();
    LilvWorld* world = lilv_world_new();
    // A file URI needs an absolute path, and the trailing slash added below marks the bundle as a
    // directory.
    const std::string folder = std::filesystem::canonical(bundlePath(bundle.library)).string();
    LilvNode* bundleUri = lilv_new_file_uri(world, nullptr, (folder + "/").c_str());
    lilv_world_load_bundle(world, bundleUri);
    LilvNode* uri = lilv_new_uri(world, bundle.uri);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    ASSERT_TRUE(plugin);
    auto vst2 = loadPlugin(bundle.library);
    ASSERT_TRUE(vst2);
    const int count = vst2->effect()->numParams;
    for (int i = 0; i < count; ++i) {
        LilvNode *byDefault = nullptr, *low = nullptr, *high = nullptr;
        lilv_port_get_range(plugin, lilv_plugin_get_port_by_index(plugin, 4 + i), &byDefault, &low,
                            &high);
        ASSERT_TRUE(byDefault);
        // The defaults are compared before the first effSetProgram, while the library still holds
        // the values it loaded with.
        EXPECT_EQ(lilv_node_as_float(byDefault), vst2->getParameter(i)) << i;
        lilv_node_free(byDefault), lilv_node_free(low), lilv_node_free(high);
    }
    TestUridMap urids;
    // The callback passed to lilv is a plain function pointer and cannot capture, so its results
    // and the expected type travel through its data pointer.
    struct Values {
        std::map<std::string, float> bySymbol;
        // The number comes from the same map that is handed to lilv, which makes it comparable
        // with the types lilv reports.
        LV2_URID floatType;
    } values{{}, urids.id("http://lv2plug.in/ns/ext/atom#Float")};
    for (int p = 0; p < vst2->effect()->numPrograms; ++p) {
        const std::string presetUri = std::string(bundle.uri) + "#program-" + std::to_string(p);
        LilvNode* preset = lilv_new_uri(world, presetUri.c_str());
        // The preset's own data must be loaded into the world before a state can be built from it.
        lilv_world_load_resource(world, preset);
        LilvState* state = lilv_state_new_from_world(world, &urids.map, preset);
        ASSERT_TRUE(state) << presetUri;
        EXPECT_EQ(std::string(lilv_state_get_label(state)),
                  vst2->text(effGetProgramNameIndexed, p, -1));
        // Cleared so that a value left from the previous preset cannot stand in for a missing one.
        values.bySymbol.clear();
        lilv_state_emit_port_values(
            state,
            [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t type) {
                auto* into = static_cast<Values*>(data);
                // A value of another type or size is dropped, and the count check below then
                // fails.
                if (type == into->floatType && size == sizeof(float))
                    into->bySymbol[symbol] = *static_cast<const float*>(value);
            },
            &values);
        // The program must be selected before the comparison, which reads the library's current
        // parameters.
        vst2->dispatch(effSetProgram, 0, p);
        ASSERT_EQ(values.bySymbol.size(), static_cast<size_t>(count)) << presetUri;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(values.bySymbol[bundle.symbols[i]], vst2->getParameter(i))
                << presetUri << " " << bundle.symbols[i];
        lilv_state_free(state);
        lilv_node_free(preset);
    }
    // Nodes belong to the caller and are freed before the world they were made in.
    lilv_node_free(uri);
    lilv_node_free(bundleUri);
    lilv_world_free(world);
}

INSTANTIATE_TEST_SUITE_P(Pack, Lv2Bundle, testing::ValuesIn(bundles),
                         [](const testing::TestParamInfo<BundleCase>& info) {
                             return std::string(info.param.library);
                         });

}  // namespace
