/*
 * Asks one effect instance for its names, ports and values and turns the answers into three Turtle
 * texts, which are then written to the bundle's folder. writeLv2Turtle makes the instance and
 * lends it to pluginDescription, manifest and presets in that order. The order matters: the
 * control ports' defaults are the values of the effect as first made, and presets changes the
 * current program as it goes. The three texts are complete before the first file is opened.
 */
#include "formats/lv2/lv2_turtle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "formats/adapter/effect_instance.h"
#include "formats/lv2/lv2_ports.h"

namespace {

// The pack, as the project every plug-in belongs to.
const char* const kLv2PackUri = "urn:kiv-quartelo";

// The rate the effect is asked at: nothing it answers here depends on it.
constexpr double kDescriptionRate = 44100.0;

// Each of the three documents starts with this block, so a prefix used in one of the bodies below
// must be declared here or that file will not parse.
const char* const turtlePrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// The text goes in unescaped, so it must already be fit for a URI. A bare file name such as the
// library's .ttl becomes a relative reference, resolved against the file it stands in.
std::string uriRef(const std::string& uri) {
    return "<" + uri + ">";
}

// The maker as hosts show plug-ins' authors: a name and a home page.
std::string makerNode(const char* maker) {
    return "[\n        foaf:name " + turtleString(maker) + " ;\n        foaf:homepage " +
           uriRef(packHomePage) + " ;\n    ]";
}

// Every kind but the analyser counts as spatial, so a new PluginKind would need its own case here.
const char* lv2Class(PluginKind kind) {
    return kind == PluginKind::analyser ? "lv2:AnalyserPlugin" : "lv2:SpatialPlugin";
}

// Each entry ends in a comma because the control ports carry on the same list.
void writeAudioPorts(std::ostream& out, EffectInstance& effect) {
    char label[64];
    for (uint32_t port = 0; port < kAudioPorts; ++port) {
        // The order of Lv2AudioPort gives side and channel: port 3 is not below kOutLeft (2), so
        // it is an output, and 3 % 2 = 1 makes it the right channel.
        const bool input = port < kOutLeft;
        effect.pinLabel(input, static_cast<int>(port % 2), label);
        out << "    [\n        a lv2:" << (input ? "InputPort" : "OutputPort")
            << " , lv2:AudioPort ;\n        lv2:index " << port << " ;\n        lv2:symbol \""
            << lv2AudioPortSymbols[port] << "\" ;\n        lv2:name " << turtleString(label)
            << " ;\n    ] ,\n";
    }
}

// Parameter 0 becomes port 4, right after the audio ports. The default is the effect's value at
// the time of the call, so this has to run before any program is set.
void writeControlPort(std::ostream& out, EffectInstance& effect, int index) {
    const ParameterNaming& parameter = effect.description().parameters[index];
    char name[64];
    effect.parameterName(index, name);
    out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index "
        << kFirstControlPort + static_cast<uint32_t>(index) << " ;\n        lv2:symbol \""
        << parameter.symbol << "\" ;\n        lv2:name " << turtleString(name)
        << " ;\n        lv2:default " << turtleNumber(effect.parameter(index))
        << " ;\n        lv2:minimum " << turtleNumber(0.0f) << " ;\n        lv2:maximum "
        << turtleNumber(parameterMaximum(parameter));
    // Each optional property brings the semicolon that closes the one before it, so the entry is
    // well formed whether or not any are added.
    if (parameter.kind == ParameterKind::toggle) out << " ;\n        lv2:portProperty lv2:toggled";
    if (parameter.kind == ParameterKind::stepped) {
        out << " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
        // Scale points are numbered from zero: three steps give 0.0, 1.0 and 2.0, each with its
        // name from stepNames, which must hold at least that many.
        for (int step = 0; step < parameter.steps; ++step)
            out << " ;\n        lv2:scalePoint [ rdfs:label "
                << turtleString(parameter.stepNames[step]) << " ; rdf:value "
                << turtleNumber(static_cast<float>(step)) << " ]";
    }
    // No separator here: pluginDescription knows whether another port follows.
    out << " ;\n    ]";
}

// A host reads the manifest first to learn what the bundle holds, so it has just the types, the
// binary and, through rdfs:seeAlso, the files with the rest.
std::string manifest(const Plugin& plugin, EffectInstance& effect) {
    // Plug-in and editor live in the same binary. The name of the .ttl must match the one
    // writeLv2Turtle writes.
    const std::string binary = uriRef(std::string(plugin.library) + ".so");
    const std::string description = uriRef(std::string(plugin.library) + ".ttl");
    std::ostringstream out;
    out << turtlePrefixes;
    out << uriRef(lv2PluginUri(plugin)) << "\n    a lv2:Plugin ;\n    lv2:binary " << binary
        << " ;\n    rdfs:seeAlso " << description << " .\n\n";
    out << uriRef(lv2UiUri(plugin)) << "\n    a ui:X11UI ;\n    ui:binary " << binary
        << " ;\n    rdfs:seeAlso " << description << " .\n";
    char name[64];
    // Names are asked for by index, without a call to setProgram; the values themselves go into
    // presets.ttl.
    for (int program = 0; program < effect.programCount(); ++program) {
        effect.programName(program, name);
        out << "\n"
            << uriRef(lv2PresetUri(plugin, program)) << "\n    a pset:Preset ;\n    lv2:appliesTo "
            << uriRef(lv2PluginUri(plugin)) << " ;\n    rdfs:label " << turtleString(name)
            << " ;\n    rdfs:seeAlso <presets.ttl> .\n";
    }
    return out.str();
}

std::string pluginDescription(const Plugin& plugin, EffectInstance& effect) {
    char name[64], maker[128];
    effect.effectName(name);
    effect.vendor(maker);
    std::ostringstream out;
    out << turtlePrefixes;
    out << uriRef(lv2PluginUri(plugin)) << "\n    a lv2:Plugin , "
        << lv2Class(effect.description().kind) << " ;\n    doap:name " << turtleString(name)
        << " ;\n    doap:license <licence.txt> ;\n    lv2:project " << uriRef(kLv2PackUri)
        << " ;\n    foaf:maker " << makerNode(maker)
        << " ;\n    lv2:minorVersion 2 ;\n    lv2:microVersion " << effect.vendorVersion()
        << " ;\n    lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
        << "    lv2:extensionData state:interface ;\n    ui:ui " << uriRef(lv2UiUri(plugin))
        << " ;\n    lv2:port\n";
    writeAudioPorts(out, effect);
    // A comma after each port but the last, whose full stop ends the whole statement about the
    // plug-in: three parameters end in comma, comma, full stop.
    for (int index = 0; index < effect.parameterCount(); ++index) {
        writeControlPort(out, effect, index);
        out << (index + 1 < effect.parameterCount() ? " ,\n" : " .\n");
    }
    out << "\n"
        << uriRef(kLv2PackUri) << "\n    a doap:Project ;\n    doap:name " << turtleString(packName)
        << " ;\n    doap:license <licence.txt> ;\n    doap:maintainer " << makerNode(maker)
        << " .\n";
    // The editor works on the plug-in's instance directly, hence instance-access as a required
    // feature: a host that cannot offer it cannot show this editor.
    out << "\n"
        << uriRef(lv2UiUri(plugin)) << "\n    a ui:X11UI ;\n"
        << "    lv2:requiredFeature ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
        << "    lv2:optionalFeature ui:resize , ui:noUserResize , ui:idleInterface ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
    return out.str();
}

// Every program's values, as setting the program leaves them.
std::string presets(const Plugin& plugin, EffectInstance& effect) {
    std::ostringstream out;
    out << turtlePrefixes;
    for (int program = 0; program < effect.programCount(); ++program) {
        // parameter() answers for the current program, so the program has to be set before its
        // values are read. The effect is left on the last program.
        effect.setProgram(program);
        out << uriRef(lv2PresetUri(plugin, program)) << "\n    a pset:Preset ;\n    lv2:appliesTo "
            << uriRef(lv2PluginUri(plugin)) << " ;\n    lv2:port";
        // The separator comes before each entry but the first, so none is left over before the
        // full stop.
        for (int index = 0; index < effect.parameterCount(); ++index)
            out << (index ? " , " : " ") << "[\n        lv2:symbol \""
                << effect.description().parameters[index].symbol << "\" ;\n        pset:value "
                << turtleNumber(effect.parameter(index)) << "\n    ]";
        out << " .\n\n";
    }
    return out.str();
}

// Binary mode keeps the line ends as they are on every platform. The flush brings out a failed
// write, such as on a full disk, before the state is tested; a file that did not open fails the
// same test.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file.flush());
}

}  // namespace

// Tries one to nine significant digits and stops at the first text that reads back to the same
// float; nine are enough for every finite one. 0.35 stops at two digits.
std::string turtleNumber(float value) {
    char text[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::string number(text);
    const std::size_t exponent = number.find('e');
    std::string mantissa = number.substr(0, exponent);
    // Turtle reads a bare "1" as an integer, so a fraction is added to keep the number a decimal
    // or double.
    if (mantissa.find('.') == std::string::npos) mantissa += ".0";
    if (exponent == std::string::npos) return mantissa;
    // Going through atoi drops the plus sign and leading zeros of the exponent: "1e-05" becomes
    // "1.0E-5", and 10, printed as "1e+01", becomes "1.0E1".
    return mantissa + "E" + std::to_string(std::atoi(number.c_str() + exponent + 1));
}

// Quotes and backslashes get a backslash before them, as they would otherwise end the literal or
// start an escape; all other characters pass unchanged.
std::string turtleString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool writeLv2Turtle(const Plugin& plugin, const std::string& folder) {
    EffectInstance effect(plugin, kDescriptionRate, 1024);
    // Without an effect nothing is written, and files already in the folder stay as they are.
    if (!effect.made()) return false;
    const std::string description = pluginDescription(plugin, effect);
    const std::string list = manifest(plugin, effect);
    const std::string programs = presets(plugin, effect);
    // The first failure stops the rest, and files written before it remain.
    return writeFile(folder + "/manifest.ttl", list) &&
           writeFile(folder + "/" + plugin.library + ".ttl", description) &&
           writeFile(folder + "/presets.ttl", programs);
}
