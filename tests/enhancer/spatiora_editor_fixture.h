// The enhancer's editor opened in process on the headless window, with the views found
// by their row in its layout.
#pragma once

#include "enhancer/spatiora_editor.h"
#include "enhancer/spatiora_layout.h"
#include "enhancer/spatiora_plugin.h"
#include "tests/support/editor_fixture.h"

class SpatioraEditorTest : public EditorFixture<SpatioraEffect> {
  protected:
    SpatioraEditorTest() : EditorFixture(spatioraPlugin) {}
};
