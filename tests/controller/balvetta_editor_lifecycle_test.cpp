// Opening and closing the controller's editor again and again leaves no view or bitmap
// behind. Run under AddressSanitizer, with its leak check, by scripts/test.
#include "tests/controller/balvetta_editor_fixture.h"

namespace {

TEST_F(BalvettaEditorTest, OpeningAndClosingLeavesNothingBehind) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();  // the background, held for good
    for (int i = 0; i < 1000; ++i) {
        open();
        if (i % 100 == 0) {
            EXPECT_EQ(CView::instances(), views + kViewCount);
            click(CPoint(147, 292));  // closing with the panel shown leaves nothing either
        }
        close();
        ASSERT_EQ(CView::instances(), views) << "after close " << i;
        ASSERT_EQ(CBitmap::instances(), bitmaps) << "after close " << i;
    }
    open();
    EXPECT_EQ(view<AboutView>(kAboutPanel)->getValue(), 0.0f) << "every open starts hidden";
}

TEST_F(BalvettaEditorTest, OpeningTwiceWithoutClosingLeavesOneEditor) {
    const long views = CView::instances();
    const long bitmaps = CBitmap::instances();
    host.dispatch(effEditOpen);
    host.dispatch(effEditOpen);  // a host that forgot it had opened the editor
    EXPECT_EQ(CView::instances(), views + kViewCount);
    host.dispatch(effEditClose);
    EXPECT_EQ(CView::instances(), views);
    EXPECT_EQ(CBitmap::instances(), bitmaps);
}

}  // namespace
