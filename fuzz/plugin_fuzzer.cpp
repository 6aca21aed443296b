// libFuzzer target: one plug-in (the library named by KIV_FUZZ_PLUGIN) driven through its
// dispatcher and process calls by a stream of requests decoded from the fuzzer's input. Every
// request is one a host may legally make: any opcode, index, value and option, with pointers
// only to records of the right kind (texts of 512 bytes, pin-property records, rectangle
// pointers, zeroed records elsewhere), frames within the announced block size, processing
// only between resume and suspend, rate and block size changed only while suspended.
// effClose ends each input's instance; effEditOpen gets no parent window, so the editor kit
// runs headless.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/plugin_host.h"

namespace {

// The largest block the fuzzer announces and processes.
constexpr VstInt32 kMaxFrames = 4096;

// Opcodes whose value is a pointer to a record of the host's (speaker arrangements).
constexpr VstInt32 kSetSpeakerArrangement = 42;
constexpr VstInt32 kGetSpeakerArrangement = 69;

std::string pluginPath;
// Keeps the library loaded between inputs, so that each input's instance is only a main call.
std::unique_ptr<PluginHost> keeper;

// Records a host may pass, cleared for each request.
struct Records {
    alignas(16) char text[512];
    alignas(16) unsigned char record[1024];
    alignas(16) unsigned char valueRecord[1024];
    VstPinProperties pin;
    ERect* rect;
    void* chunk;
};

class Session {
  public:
    Session(PluginHost& host, FuzzedDataProvider& data)
        : host(host), data(data), buffers(4, std::vector<float>(kMaxFrames)) {}

    void run() {
        host.start(44100.0f, 512);
        blockSize = 512;
        resumed = true;
        while (data.remaining_bytes() > 0) step();
        host.dispatch(effEditClose);
        host.suspend();
    }

  private:
    void step() {
        switch (data.ConsumeIntegralInRange<int>(0, 5)) {
            case 0:
                request();
                break;
            case 1:
                host.setParameter(index(), data.ConsumeFloatingPoint<float>());
                break;
            case 2:
                host.getParameter(index());
                break;
            default:
                processBlock();
                break;
        }
    }

    VstInt32 index() {
        // Mostly near the real indices, sometimes anywhere.
        if (data.ConsumeBool()) return data.ConsumeIntegralInRange<VstInt32>(-2, 40);
        return data.ConsumeIntegral<VstInt32>();
    }

    void request() {
        VstInt32 opcode = data.ConsumeIntegralInRange<VstInt32>(0, 80);
        if (opcode == effClose) opcode = effEditIdle;  // the instance ends with the input
        const VstInt32 at = index();
        VstIntPtr value = data.ConsumeBool() ? data.ConsumeIntegralInRange<VstIntPtr>(-2, 40)
                                             : data.ConsumeIntegral<VstIntPtr>();
        float opt = data.ConsumeFloatingPoint<float>();

        Records records;
        std::memset(&records, 0, sizeof records);
        void* ptr = records.record;
        switch (opcode) {
            case effSetProgramName:
            case effCanDo:
            case effString2Parameter: {
                const std::string text = data.ConsumeRandomLengthString(sizeof records.text - 1);
                std::memcpy(records.text, text.data(), text.size());
                ptr = records.text;
                break;
            }
            case effGetProgramName:
            case effGetParamLabel:
            case effGetParamDisplay:
            case effGetParamName:
            case effGetProgramNameIndexed:
            case effGetEffectName:
            case effGetErrorText:
            case effGetVendorString:
            case effGetProductString:
                ptr = records.text;
                break;
            case effGetInputProperties:
            case effGetOutputProperties:
                ptr = &records.pin;
                break;
            case effEditGetRect:
                ptr = &records.rect;
                break;
            case effEditOpen:
                ptr = nullptr;
                break;
            case effGetChunk:
                ptr = &records.chunk;
                break;
            case effSetChunk:
                value = data.ConsumeIntegralInRange<VstIntPtr>(0, sizeof records.record);
                break;
            case effSetSampleRate:
                suspendFirst();
                opt = data.ConsumeFloatingPointInRange<float>(1000.0f, 768000.0f);
                break;
            case effSetBlockSize:
                suspendFirst();
                value = data.ConsumeIntegralInRange<VstIntPtr>(1, kMaxFrames);
                blockSize = static_cast<VstInt32>(value);
                break;
            case effMainsChanged:
                resumed = value != 0;
                break;
            case kSetSpeakerArrangement:
            case kGetSpeakerArrangement:
                value = reinterpret_cast<VstIntPtr>(records.valueRecord);
                break;
            default:
                break;
        }
        host.dispatch(opcode, at, value, ptr, opt);
    }

    // Hosts change the rate and the block size only while the effect is suspended.
    void suspendFirst() {
        if (!resumed) return;
        host.suspend();
        resumed = false;
    }

    void processBlock() {
        if (!resumed) return;
        const VstInt32 frames = data.ConsumeIntegralInRange<VstInt32>(0, blockSize);
        const int kind = data.ConsumeIntegralInRange<int>(0, 2);
        for (int c = 0; c < 2; ++c)
            for (VstInt32 i = 0; i < frames; ++i)
                buffers[c][i] = data.remaining_bytes() >= sizeof(float) && i < 64
                                    ? data.ConsumeFloatingPoint<float>()
                                    : static_cast<float>((i * (c + 3)) % 97) / 48.0f - 1.0f;
        float* inputs[2] = {buffers[0].data(), buffers[1].data()};
        float* outputs[2] = {buffers[2].data(), buffers[3].data()};
        if (kind == 0) host.processReplacing(inputs, outputs, frames);
        if (kind == 1) host.process(inputs, outputs, frames);
        if (kind == 2) host.processReplacing(inputs, inputs, frames);  // in place
    }

    PluginHost& host;
    FuzzedDataProvider& data;
    std::vector<std::vector<float>> buffers;
    VstInt32 blockSize = 512;
    bool resumed = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* path = std::getenv("KIV_FUZZ_PLUGIN");
    if (!path) {
        std::fprintf(stderr, "KIV_FUZZ_PLUGIN must name the plug-in library to fuzz\n");
        std::exit(2);
    }
    pluginPath = path;
    std::string error;
    keeper = PluginHost::load(pluginPath, HostSettings(), error);
    if (!keeper) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string error;
    auto host = PluginHost::load(pluginPath, HostSettings(), error);
    if (!host) std::abort();  // the plug-in made an effect before; a later refusal is a fault
    FuzzedDataProvider data(bytes, size);
    Session(*host, data).run();
    return 0;
}
