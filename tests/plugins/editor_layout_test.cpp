// Every plug-in's editor is what its layout table says: the host's rectangle, the frame and
// each view in drawing order with its class, place, tag and settings, the about panel
// centred over them, every bitmap the layout names in the library, and the captions' words.
#include <gtest/gtest.h>

#include <string>

#include "frame/layout_editor.h"
#include "tests/plugins/pack_plugins.h"
#include "tests/support/plugin_editor.h"

namespace {

// The parameter is a pointer to one plug-in's description, so each test builds its own
// PluginEditor from it and no editor state passes between cases.
class PluginLayout : public testing::TestWithParam<const Plugin*> {};

// The rectangle is asked for without opening the editor first, so the size has to be available
// from the layout alone.
TEST_P(PluginLayout, TheHostsRectangleIsTheEditorsSize) {
    PluginEditor editor(*GetParam());
    ERect* rect = nullptr;
    // A failure ends the test here, because rect would still be null and is dereferenced below.
    ASSERT_EQ(editor.host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, editor.layout().width);
    EXPECT_EQ(rect->bottom, editor.layout().height);
}

// The views a kind of row makes, and what each holds of its row.
void expectView(PluginEditor& editor, int row) {
    // The same row number picks the table entry and the view made from it, so the table's order
    // must match the order of the frame's views.
    const LayoutView& placed = editor.layout().views[row];
    SCOPED_TRACE(testing::Message() << "row " << row);
    CControl* control = editor.view<CControl>(row);
    // This ends only the check of this row; the caller's loop goes on to the next one.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->getViewSize(), placed.rect);
    switch (placed.kind) {
        case LayoutKind::kCaption: {
            // Leaving the switch skips just the word; the bounds checks at the end still apply to
            // such a caption.
            if (placed.follows >= 0) break;  // its word is the editor's choice
            char word[256] = {};
            // The buffer starts zeroed, so a number without a word leaves it empty and fails the
            // next check.
            editor.layout().captionToString(static_cast<float>(placed.index), word);
            EXPECT_NE(word[0], 0) << "a caption of a word the table has";
            EXPECT_EQ(editor.textOf(row), word);
            break;
        }
        case LayoutKind::kValueDisplay:
            editor.view<CParamDisplay>(row);
            break;
        case LayoutKind::kMeter:
            editor.view<CVuMeter>(row);
            EXPECT_EQ(control->getValue(), 0.5f) << "a centre-zero meter starts at the centre";
            break;
        case LayoutKind::kSlider:
        case LayoutKind::kVerticalSlider: {
            const bool vertical = placed.kind == LayoutKind::kVerticalSlider;
            // The two branches have different pointer types, so each is cast to the common base
            // that the shared checks below use.
            auto* slider = vertical ? static_cast<CSlider*>(editor.view<CVerticalSlider>(row))
                                    : static_cast<CSlider*>(editor.view<CHorizontalSlider>(row));
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->getTag(), placed.index);
            EXPECT_EQ(slider->getDefaultValue(), placed.defaultValue);
            // Value 1 at the start of the travel, 0 at its end, the rectangle's end less the
            // handle; across the travel the handle sits at its offset.
            const CRect top = slider->handleRect(1.0f), bottom = slider->handleRect(0.0f);
            if (vertical) {
                EXPECT_EQ(top.top, placed.travelStart);
                EXPECT_EQ(bottom.bottom, placed.rect.bottom);
                EXPECT_EQ(top.left, placed.rect.left + placed.handleOffset.h);
            } else {
                EXPECT_EQ(top.left, placed.travelStart);
                EXPECT_EQ(bottom.right, placed.rect.right);
                EXPECT_EQ(top.top, placed.rect.top + placed.handleOffset.v);
            }
            break;
        }
        case LayoutKind::kButton:
            editor.view<COnOffButton>(row);
            EXPECT_EQ(control->getTag(), placed.index);
            break;
        case LayoutKind::kOwnView:
            // A negative index means the row claims no tag, so there is nothing to compare.
            if (placed.index >= 0) {
                EXPECT_EQ(control->getTag(), placed.index);
            }
            break;
    }
    // Inside the frame; value displays may reach beyond its right edge, which clips them.
    EXPECT_GE(placed.rect.left, 0);
    EXPECT_GE(placed.rect.top, 0);
    EXPECT_LE(placed.rect.bottom, editor.layout().height);
    if (placed.kind != LayoutKind::kValueDisplay) {
        EXPECT_LE(placed.rect.right, editor.layout().width);
    }
}

TEST_P(PluginLayout, EveryViewIsWhereAndWhatItsRowSays) {
    PluginEditor editor(*GetParam());
    const EditorLayout& layout = editor.layout();
    // Checked before opening, since the editor has room for no more than this many views.
    ASSERT_LE(layout.viewCount, LayoutEditor::kMaxViews);
    editor.open();
    EXPECT_EQ(editor.session->frame().getWidth(), layout.width);
    EXPECT_EQ(editor.session->frame().getHeight(), layout.height);
    // The extra view is the about panel, which has no row in the table. A wrong count ends the
    // test before any row is looked up.
    ASSERT_EQ(editor.session->frame().getNbViews(), layout.viewCount + 1);
    for (int row = 0; row < layout.viewCount; ++row) expectView(editor, row);

    auto* about = editor.view<AboutView>(editor.aboutRow());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getViewSize(), layout.about.hotZone);
    EXPECT_EQ(about->getTag(), layout.about.tag);
    // Parameter tags run from 0 to parameterCount - 1, so with 9 parameters the panel's tag must
    // be 9 or more.
    EXPECT_GE(about->getTag(), layout.parameterCount) << "no parameter's tag";
    EXPECT_EQ(about->getValue(), 0.0f) << "shown only when pressed";
}

TEST_P(PluginLayout, TheAboutPanelShowsInTheMiddleOfTheEditor) {
    PluginEditor editor(*GetParam());
    const EditorLayout& layout = editor.layout();
    editor.open();
    editor.click(editor.centreOf(editor.aboutRow()));
    const LibraryBitmap panel(layout.about.bitmap);
    ASSERT_TRUE(panel->isLoaded());
    // Integer division drops the half pixel: a 401 wide editor and a 200 wide panel give 201 / 2 =
    // 100, leaving the odd pixel on the right.
    const long left = (layout.width - panel->getWidth()) / 2;
    const long top = (layout.height - panel->getHeight()) / 2;
    // The click changes the view's own rectangle from the hot zone, expected while closed, to the
    // centred panel.
    EXPECT_EQ(editor.view<AboutView>(editor.aboutRow())->getViewSize(),
              CRect(left, top, left + panel->getWidth(), top + panel->getHeight()));
}

// What a view draws from is a bitmap of the library that the editor loads.
TEST_P(PluginLayout, EveryBitmapTheLayoutNamesIsTheLibrarys) {
    PluginEditor editor(*GetParam());
    const EditorLayout& layout = editor.layout();
    // Looks an id up in the layout's own load list. That is a separate question from whether the
    // library holds the bitmap, which isLoaded answers.
    const auto loads = [&](long id) {
        for (int i = 0; i < layout.bitmapCount; ++i)
            if (layout.bitmaps[i] == id) return true;
        return false;
    };
    ASSERT_LE(layout.bitmapCount, LayoutEditor::kMaxBitmaps);
    EXPECT_TRUE(LibraryBitmap(layout.background)->isLoaded());
    for (int i = 0; i < layout.bitmapCount; ++i)
        EXPECT_TRUE(LibraryBitmap(layout.bitmaps[i])->isLoaded()) << layout.bitmaps[i];
    EXPECT_TRUE(loads(layout.about.bitmap));
    for (int row = 0; row < layout.viewCount; ++row) {
        const LayoutView& placed = layout.views[row];
        // An id of 0 marks an unused slot and is skipped.
        for (long id : placed.bitmaps)
            if (id != 0) {
                EXPECT_TRUE(loads(id)) << "row " << row << ", bitmap " << id;
            }
        // A button 20 high needs a bitmap 40 high; another height would shift the second state's
        // picture.
        if (placed.kind == LayoutKind::kButton) {
            // Two states stacked, each the button's size.
            const LibraryBitmap states(placed.bitmaps[0]);
            EXPECT_EQ(states->getWidth(), placed.rect.width()) << "row " << row;
            EXPECT_EQ(states->getHeight(), 2 * placed.rect.height()) << "row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pack, PluginLayout, testing::ValuesIn(packPlugins),
                         libraryOf<testing::TestParamInfo<const Plugin*>>);

// The words of each plug-in's captions by their number.
struct CaptionCase {
    // The number is a float, as captionToString takes it, so the table can also try fractions and
    // negatives.
    const Plugin* plugin;
    float value;
    const char* text;
};

// Fractions are cut toward zero: 2.9 gives the word of 2, and -0.5 still gives a word where -1
// gives none. The first number past each plug-in's last word gives an empty text.
const CaptionCase captionCases[] = {
    {&spatioraPlugin, 2.0f, "depth"},  {&spatioraPlugin, 2.9f, "depth"},
    {&spatioraPlugin, -0.5f, "S"},     {&spatioraPlugin, -1.0f, ""},
    {&spatioraPlugin, 5.0f, "width"},  {&spatioraPlugin, 6.0f, ""},
    {&lumaphasePlugin, 0.0f, "L"},     {&lumaphasePlugin, 3.0f, "M"},
    {&lumaphasePlugin, 4.0f, "level"}, {&lumaphasePlugin, 5.0f, ""},
    {&balvettaPlugin, 2.0f, "L"},      {&balvettaPlugin, 6.0f, "balan"},
    {&balvettaPlugin, 7.0f, "stabil"}, {&balvettaPlugin, 8.0f, "center"},
    {&balvettaPlugin, 9.0f, ""},       {&dualmiraPlugin, 3.0f, "freq"},
    {&dualmiraPlugin, 4.0f, "emph"},   {&dualmiraPlugin, 5.0f, ""},
};

// Calls the layout's function directly, with no editor opened. Clearing the buffer for each case
// keeps an earlier word from standing in for a missing one.
TEST(PluginCaptions, EachPluginsWordsByTheirNumber) {
    for (const CaptionCase& c : captionCases) {
        char text[256] = {};
        c.plugin->layout->captionToString(c.value, text);
        EXPECT_STREQ(text, c.text) << c.plugin->library << " " << c.value;
    }
}

}  // namespace
