/*
 * Drives an effect's editor through the host's dispatcher and reads its picture back from the
 * headless window. The open flag follows the editor's answer to effEditOpen, so effEditClose is
 * sent at most once, whether by close() or by the destructor.
 */
#include "tools/snapshot/editor_session.h"

// The cast is unchecked: the effect must have an editor derived from AEffGUIEditor.
EditorSession::EditorSession(InProcessHost& effectHost)
    : host(effectHost), guiEditor(static_cast<AEffGUIEditor*>(effectHost.effect().getEditor())) {
    open = host.dispatch(effEditOpen) != 0;
    idle();
}

EditorSession::~EditorSession() {
    close();
}

void EditorSession::close() {
    if (open) host.dispatch(effEditClose);
    open = false;
}

HeadlessWindow& EditorSession::window() const {
    return *static_cast<HeadlessWindow*>(frame().getPlatformWindow());
}

RgbImage EditorSession::screen() const {
    return imageOf(window().screen());
}

RgbImage imageOf(const PixelSurface& surface) {
    RgbImage image(static_cast<int>(surface.width()), static_cast<int>(surface.height()));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = surface.pixel(x, y);
            uint8_t* q = image.at(x, y);
            // Pixels hold red in bits 16 to 23, then green, then blue: 0x336699 gives 33 66 99,
            // and higher bits are dropped.
            q[0] = static_cast<uint8_t>(p >> 16);
            q[1] = static_cast<uint8_t>(p >> 8);
            q[2] = static_cast<uint8_t>(p);
        }
    }
    return image;
}
