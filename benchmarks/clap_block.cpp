// The file's plug-in called as a CLAP host calls it: active and processing, the buffers of
// its one stereo port and empty event lists each block.
#include "benchmarks/interface_block.h"
#include "host/clap_plugin.h"

namespace {

// Keeps what the process call points to as members, because the same structure is handed over
// again on each run. The object must therefore stay at one address once makeClapBlock has filled
// it in.
class ClapBlock : public InterfaceBlock {
  public:
    void run() override {
        plugin->process(plugin, &process);
        process.steady_time += process.frames_count;
    }

    std::unique_ptr<ClapHostedPlugin> hosted;
    // Obtained from hosted, so it is used only while hosted is alive.
    const clap_plugin* plugin = nullptr;
    clap_audio_buffer input = {}, output = {};
    clap_input_events in = {};
    clap_output_events out = {};
    clap_process process = {};
};

}  // namespace

std::unique_ptr<InterfaceBlock> makeClapBlock(const std::string& library, BenchmarkBuffers& buffers,
                                              std::string& error) {
    auto block = std::make_unique<ClapBlock>();
    block->hosted = ClapHostedPlugin::load(std::string(KIV_DIST_DIR) + "/clap/" + library + ".clap",
                                           HostSettings(), error);
    // The message is left to load, which was given the caller's error string.
    if (!block->hosted) return nullptr;
    block->hosted->resume();
    block->plugin = block->hosted->plugin();
    // The block borrows the channel pointers held in buffers, so buffers must outlive it.
    block->input.data32 = buffers.inputs();
    block->input.channel_count = 2;
    block->output.data32 = buffers.outputs();
    block->output.channel_count = 2;
    block->in.size = [](const clap_input_events*) -> uint32_t { return 0; };
    block->in.get = [](const clap_input_events*, uint32_t) -> const clap_event_header* {
        return nullptr;
    };
    block->out.try_push = [](const clap_output_events*, const clap_event_header*) { return true; };
    clap_process& process = block->process;
    process.frames_count = static_cast<uint32_t>(buffers.frames);
    // These addresses lie inside the heap object. Returning the unique_ptr moves only the pointer
    // to it, so they remain valid for the caller.
    process.audio_inputs = &block->input;
    process.audio_outputs = &block->output;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = &block->in;
    process.out_events = &block->out;
    return block;
}
