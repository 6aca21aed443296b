// The enhancer's editor opened in process on the headless window, with the views found
// by their place in the editor's drawing order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "enhancer/spatiora_bitmaps.h"
#include "enhancer/spatiora_editor.h"
#include "enhancer/spatiora_layout.h"
#include "enhancer/spatiora_plugin.h"
#include "tests/support/editor_fixture.h"

// The about panel comes after every row of the layout.
constexpr int kSpatioraAboutRow = kSpatioraEditorRows;

class SpatioraEditorTest : public EditorFixture<SpatioraEffect> {
  protected:
    SpatioraEditorTest() : EditorFixture(spatioraBitmaps, spatioraPlugin.create, 0) {}
    SpatioraEditor& editor() { return static_cast<SpatioraEditor&>(*effect().getEditor()); }
};
