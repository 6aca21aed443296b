// A plug-in's effect as a host gets it: the core effect class with its editor, which this
// layer owns and passes every parameter change on to, so that the controls follow. Each
// plug-in names its pairing (BalvettaEffectWithEditor and the others, beside its editor).
#pragma once

#include <new>

#include "frame/plugin.h"

template <class Core, class Editor>
class EffectWithEditor : public Core {
  public:
    // The editor registers itself with the effect; a failed allocation disables the library.
    explicit EffectWithEditor(audioMasterCallback audioMaster) : Core(audioMaster) {
        this->setUniqueID(this->description.uniqueID);
        if (!new (std::nothrow) Editor(this)) outOfMemory = true;
    }

    void setParameter(VstInt32 index, float value) override {
        Core::setParameter(index, value);
        if (this->editor) this->editor->setParameter(index, value);
    }
};
