// A plug-in's audio through its built library, bit for bit against a model of its loops
// (a class with set(index, value) and run(inL, inR, outL, outR, frames)), as a host drives
// it: stages of parameter changes, each followed by blocks of the lengths it gives, so that
// delay positions wrap and memories carry over from block to block. Both processReplacing
// and process run (the latter adding to what the buffers held).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/test_host.h"

struct ParameterChange {
    int index;
    float value;
};

struct ModelStage {
    std::vector<ParameterChange> changes;  // made before the stage's blocks
    std::vector<int> blocks;
};

struct HostStart {
    float sampleRate;
    VstInt32 blockSize;
};

template <class Model>
void expectTheModelsOutput(const char* library, const HostStart& start,
                           const std::vector<float>& settings,
                           const std::vector<ModelStage>& stages, const StereoBuffer& in) {
    for (bool accumulate : {false, true}) {
        SCOPED_TRACE(accumulate ? "process" : "processReplacing");
        auto host = loadPlugin(library);
        ASSERT_TRUE(host);
        host->start(start.sampleRate, start.blockSize);
        Model model;
        for (int i = 0; i < static_cast<int>(settings.size()); ++i) {
            host->setParameter(i, settings[i]);
            model.set(i, settings[i]);
        }
        // What process adds to: a constant already in the buffers.
        const float offset = accumulate ? 0.25f : 0.0f;
        StereoBuffer source = in, out(in.left.size()), expected(in.left.size());
        std::fill(out.left.begin(), out.left.end(), offset);
        std::fill(out.right.begin(), out.right.end(), offset);
        size_t at = 0;
        for (const ModelStage& stage : stages) {
            for (const ParameterChange& change : stage.changes) {
                host->setParameter(change.index, change.value);
                model.set(change.index, change.value);
            }
            for (int length : stage.blocks)
                runBlocks(*host, model, source, at, {length}, accumulate, out, expected);
        }
        ASSERT_EQ(at, in.left.size()) << "the stages' blocks cover the signal";
        for (size_t i = 0; i < at; ++i) {
            const float wantL = accumulate ? offset + expected.left[i] : expected.left[i];
            const float wantR = accumulate ? offset + expected.right[i] : expected.right[i];
            ASSERT_EQ(out.left[i], wantL) << "left, frame " << i;
            ASSERT_EQ(out.right[i], wantR) << "right, frame " << i;
        }
    }
}
