// A plug-in's VST 3 bundle loaded in the test process as a VST 3 host loads it: module,
// factory, the component initialised with a host context, its processor and controller,
// the host's component handler set, and blocks run with their parameter changes.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/vst3_host_objects.h"
#include "host/vst3_module.h"
#include "tests/support/test_host.h"

// The built bundle of a plug-in ("Kiv_Balvetta") in the deliverables folder.
std::string vst3BundlePath(const std::string& library);

class Vst3Fixture {
  public:
    // Loads and initialises; made() is false (with the test failed) where that fails.
    explicit Vst3Fixture(const std::string& library);
    // Deactivates, terminates and releases as a host ends an instance.
    ~Vst3Fixture();
    Vst3Fixture(const Vst3Fixture&) = delete;
    Vst3Fixture& operator=(const Vst3Fixture&) = delete;

    bool made() const { return component && processor && controller; }

    // Bus arrangements, setupProcessing, setActive(true) and setProcessing(true).
    void start(double sampleRate = 44100.0, int maxBlock = 512);
    void stop();

    // One block from in at start into out (in place where both are the same), with
    // parameter changes (id, offset, value).
    struct Change {
        vst3::ParamID id;
        vst3::int32 offset;
        vst3::ParamValue value;
    };
    vst3::tresult run(StereoBuffer& in, StereoBuffer& out, size_t start, int frames,
                      const std::vector<Change>& changes = {});
    // A block of no frames with only parameter changes, as hosts flush them.
    vst3::tresult flush(const std::vector<Change>& changes);

    // The component's state, and a state given back to the component.
    std::vector<uint8_t> state();
    vst3::tresult setState(const std::vector<uint8_t>& bytes, size_t pieceBytes = 0);

    std::unique_ptr<Vst3Module> module;
    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;
    vst3::IUnitInfo* units = nullptr;
    Vst3HostApplication context;
    Vst3ComponentHandler handler;
    Vst3ParameterChanges changes;
    bool started = false;
};

// A stereo buffer of silence of frames.
inline StereoBuffer silence(size_t frames) {
    return StereoBuffer(frames);
}
