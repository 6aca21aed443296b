// kivhost info: what a host learns of a plug-in by asking it.
#include <cstdio>
#include <cstring>

#include "host/commands.h"
#include "host/plugin_host.h"

namespace {

struct FlagName {
    VstInt32 flag;
    const char* name;
};

const FlagName effectFlags[] = {
    {effFlagsHasEditor, "hasEditor"},
    {effFlagsHasClip, "hasClip"},
    {effFlagsHasVu, "hasVu"},
    {effFlagsCanMono, "canMono"},
    {effFlagsCanReplacing, "canReplacing"},
    {effFlagsProgramChunks, "programChunks"},
    {effFlagsIsSynth, "isSynth"},
    {effFlagsNoSoundInStop, "noSoundInStop"},
    {effFlagsCanDoubleReplacing, "canDoubleReplacing"},
};

const FlagName pinFlags[] = {
    {kVstPinIsActive, "active"}, {kVstPinIsStereo, "stereo"}, {kVstPinUseSpeaker, "useSpeaker"}};

template <int N>
std::string flagNames(VstInt32 flags, const FlagName (&names)[N]) {
    std::string text;
    for (const auto& entry : names)
        if (flags & entry.flag) text += (text.empty() ? "" : " ") + std::string(entry.name);
    return text.empty() ? "none" : text;
}

void printPins(PluginHost& host, VstInt32 opcode, const char* heading, VstInt32 count) {
    std::printf("%s: %d\n", heading, static_cast<int>(count));
    for (VstInt32 i = 0; i < count; ++i) {
        VstPinProperties pin;
        std::memset(&pin, 0, sizeof pin);
        if (!host.dispatch(opcode, i, 0, &pin)) {
            std::printf("  %d: (no properties)\n", static_cast<int>(i));
            continue;
        }
        pin.label[sizeof pin.label - 1] = 0;
        std::printf("  %d: \"%s\" flags %s\n", static_cast<int>(i), pin.label,
                    flagNames(pin.flags, pinFlags).c_str());
    }
}

}  // namespace

int infoCommand(const Arguments& arguments) {
    if (arguments.size() != 1) return fail("info takes one argument: the plug-in library");
    std::string error;
    auto host = PluginHost::load(arguments[0], HostSettings(), error);
    if (!host) return fail(error);
    AEffect* effect = host->effect();

    std::printf("effect: %s\n", host->text(effGetEffectName).c_str());
    std::printf("vendor: %s\n", host->text(effGetVendorString).c_str());
    std::printf("product: %s\n", host->text(effGetProductString).c_str());
    std::printf("vendor version: %ld\n", static_cast<long>(host->dispatch(effGetVendorVersion)));
    std::printf("unique id: %s\n", fourCharacters(effect->uniqueID).c_str());
    std::printf("flags: %s\n", flagNames(effect->flags, effectFlags).c_str());
    printPins(*host, effGetInputProperties, "inputs", effect->numInputs);
    printPins(*host, effGetOutputProperties, "outputs", effect->numOutputs);

    std::printf("parameters: %d\n", static_cast<int>(effect->numParams));
    for (VstInt32 i = 0; i < effect->numParams; ++i)
        std::printf("  %d: name \"%s\" label \"%s\" display \"%s\" value %g\n", static_cast<int>(i),
                    host->text(effGetParamName, i).c_str(), host->text(effGetParamLabel, i).c_str(),
                    host->text(effGetParamDisplay, i).c_str(), host->getParameter(i));

    std::printf("programs: %d\n", static_cast<int>(effect->numPrograms));
    for (VstInt32 i = 0; i < effect->numPrograms; ++i)
        std::printf("  %d: \"%s\"\n", static_cast<int>(i),
                    host->text(effGetProgramNameIndexed, i, -1).c_str());
    return 0;
}
