/*
 * Turns an editor's layout table into background artwork, so that the painted seats, tracks and
 * meters follow the positions in the table. Each painter walks all the views and acts on those of
 * its own kind, which makes a table without such views harmless. The canvas passed in is painted
 * in place, and later calls cover earlier ones.
 */
#include "tools/artwork/layout_artwork.h"

#include "tools/artwork/pack_style.h"

// The casts drop fractions, so 10.7 becomes 10.
Box boxOf(const CRect& rect) {
    return Box{static_cast<int>(rect.left), static_cast<int>(rect.top),
               static_cast<int>(rect.right), static_cast<int>(rect.bottom)};
}

void seatButtons(Canvas& background, Lettering& lettering, const EditorLayout& layout) {
    for (int row = 0; row < layout.viewCount; ++row) {
        const LayoutView& view = layout.views[row];
        // A null caption marks a view without a seat.
        if (view.caption) pack::buttonSeat(background, lettering, boxOf(view.rect), view.caption);
    }
}

void trackSliders(Canvas& background, const EditorLayout& layout, const Canvas& handle) {
    for (int row = 0; row < layout.viewCount; ++row) {
        const LayoutView& view = layout.views[row];
        const int start = static_cast<int>(view.travelStart);
        if (view.kind == LayoutKind::kSlider) {
            // The last left edge at which the handle still fits: a slider ending at 200 with a
            // handle 22 wide gives 178.
            const int end = static_cast<int>(view.rect.right) - handle.width();
            // The last argument is the handle's middle row, its vertical offset plus half its
            // height, so the track runs behind the handle's centre.
            pack::horizontalTrack(background, boxOf(view.rect), start, end, handle.width(),
                                  static_cast<int>(view.handleOffset.v) + handle.height() / 2);
        } else if (view.kind == LayoutKind::kVerticalSlider) {
            // The slider paints the background from its back offset, which may lie below its
            // own top; the track is drawn as far lower.
            const int shift = static_cast<int>(view.backOffset.v - view.rect.top);
            const Box rect = boxOf(view.rect);
            // Here the travel ends at the last top edge at which the handle fits.
            const int end = rect.bottom - handle.height();
            pack::verticalTrack(background,
                                Box{rect.left, rect.top + shift, rect.right, rect.bottom - shift},
                                start + shift, end + shift, handle.height(), handle.width() / 2);
        }
    }
}

void pasteMeters(Canvas& background, const EditorLayout& layout, const Canvas& unlitBar) {
    for (int row = 0; row < layout.viewCount; ++row) {
        const LayoutView& view = layout.views[row];
        if (view.kind == LayoutKind::kMeter)
            background.paste(unlitBar, static_cast<int>(view.rect.left),
                             static_cast<int>(view.rect.top));
    }
}

void titleStrip(Canvas& background, Lettering& lettering, const EditorLayout& layout, int top,
                const std::string& name, const std::string& kind) {
    const Box hotZone = boxOf(layout.about.hotZone);
    // The title is centred across the hot zone and placed 10 pixels below its top, whatever top
    // the strip has.
    pack::titleStrip(background, lettering, top, hotZone.centreX(), hotZone.top + 10, name, kind);
}

std::vector<DisplayPlacement> displaysOf(const EditorLayout& layout) {
    std::vector<DisplayPlacement> displays;
    for (int row = 0; row < layout.viewCount; ++row) {
        const LayoutView& view = layout.views[row];
        // Each such view yields its box and the offset into the background that belongs to it, in
        // table order.
        if (view.kind == LayoutKind::kCaption || view.kind == LayoutKind::kValueDisplay)
            displays.push_back({boxOf(view.rect), static_cast<int>(view.backOffset.h),
                                static_cast<int>(view.backOffset.v)});
    }
    return displays;
}
