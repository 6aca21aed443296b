// A plug-in's editor test: the editor opened in process on the headless window through
// the plug-in's record, with its effect as the plug-in's own class.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/plugin_editor.h"

template <class Effect>
class EditorFixture : public testing::Test, public PluginEditor {
  protected:
    explicit EditorFixture(const Plugin& plugin,
                           const InProcessHostAnswers& answers = InProcessHostAnswers())
        : PluginEditor(plugin, answers) {}

    Effect& effect() { return static_cast<Effect&>(host.effect()); }
};
