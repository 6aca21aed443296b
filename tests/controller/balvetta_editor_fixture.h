// The controller's editor opened in process on the headless window, with the views found
// by their row in its layout.
#pragma once

#include "controller/balvetta_editor.h"
#include "controller/balvetta_layout.h"
#include "controller/balvetta_plugin.h"
#include "tests/support/editor_fixture.h"

class BalvettaEditorTest : public EditorFixture<BalvettaEffect> {
  protected:
    BalvettaEditorTest() : EditorFixture(balvettaPlugin) {}
};
