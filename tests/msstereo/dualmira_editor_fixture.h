// The M-S plug-in's editor opened in process on the headless window, with the views found
// by their row in its layout.
#pragma once

#include "msstereo/dualmira_editor.h"
#include "msstereo/dualmira_layout.h"
#include "msstereo/dualmira_plugin.h"
#include "tests/support/editor_fixture.h"

class DualmiraEditorTest : public EditorFixture<DualmiraEffect> {
  protected:
    DualmiraEditorTest() : EditorFixture(dualmiraPlugin) {}
};
