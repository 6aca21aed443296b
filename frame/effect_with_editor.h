// The layer that main creates over a plug-in's core class: it owns the editor and passes
// every parameter change on to it so that the controls follow.
#pragma once

#include <new>

#include "frame/plugin_entry.h"

template <class Core>
class EffectWithEditor : public Core {
  public:
    explicit EffectWithEditor(audioMasterCallback audioMaster) : Core(audioMaster) {
        this->setUniqueID(this->description.uniqueID);
    }

    void setParameter(VstInt32 index, float value) override {
        Core::setParameter(index, value);
        if (this->editor) this->editor->setParameter(index, value);
    }

  protected:
    // The editor registers itself with the effect; a failed allocation disables the library.
    template <class Editor>
    void createEditor() {
        if (!new (std::nothrow) Editor(this)) outOfMemory = true;
    }
};
