// The M-S plug-in's editor opened in process on the headless window, with the views
// found by their place in the editor's drawing order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "msstereo/dualmira_bitmaps.h"
#include "msstereo/dualmira_editor.h"
#include "msstereo/dualmira_layout.h"
#include "msstereo/dualmira_plugin.h"
#include "tests/support/editor_fixture.h"

// The about panel comes after every row of the layout.
constexpr int kDualmiraAboutRow = kDualmiraEditorRows;

class DualmiraEditorTest : public EditorFixture<DualmiraEffect> {
  protected:
    DualmiraEditorTest() : EditorFixture(dualmiraBitmaps, dualmiraPlugin.create, 0) {}
};
