/*
 * Answers an effect's host calls from the one shared testHostAnswers, so hostAnswering has to run
 * before the effect is made, and a later call also changes what effects already holding the
 * callback are told.
 */
#include "tests/support/direct_host.h"

TestHostAnswers testHostAnswers;

VstIntPtr VSTCALLBACK testHostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*,
                                       float) {
    switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetOutputLatency:
            return testHostAnswers.outputLatency;
        case audioMasterGetBlockSize:
            return testHostAnswers.blockSize;
        default:
            return 0;
    }
}

audioMasterCallback hostAnswering(VstIntPtr outputLatency, VstIntPtr blockSize) {
    testHostAnswers.outputLatency = outputLatency;
    testHostAnswers.blockSize = blockSize;
    return testHostCallback;
}
