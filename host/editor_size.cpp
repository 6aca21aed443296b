/*
 * Asks the plug-in for its editor's rectangle and turns the edges into a size, leaving width and
 * height untouched on failure.
 */
#include "host/editor_size.h"

bool editorSize(PluginHost& host, int& width, int& height, std::string& error) {
    ERect* rect = nullptr;
    if (!(host.effect()->flags & effFlagsHasEditor)) {
        error = "the plug-in has no editor";
        return false;
    }
    if (!host.dispatch(effEditGetRect, 0, 0, &rect) || !rect || rect->right <= rect->left ||
        rect->bottom <= rect->top) {
        error = "the plug-in gives no size for its editor";
        return false;
    }
    // Edges 10 and 410 give 400.
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}
