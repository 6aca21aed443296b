// The about panel of every editor: a press on the product name along the editor's
// bottom edge shows a grey panel in the middle of the editor with four lines (product
// and version, copyright, web address, technology credit); a press on the panel hides it.
#pragma once

#include "kit/splash_screen.h"

class AboutView : public CSplashScreen {
  public:
    // hotZone takes the press that shows panel in toDisplay (copied from offset in the
    // bitmap); the first line starts at textOffset from toDisplay's top-left corner.
    // productLine is the plug-in's own first line, such as "Kiv Balvetta v 1.0".
    AboutView(const CRect& hotZone, CControlListener* listener, long tag, CBitmap* panel,
              const CRect& toDisplay, const CPoint& offset, const CPoint& textOffset,
              const char* productLine);
    ~AboutView() override;

    void draw(CDrawContext* context) override;

  private:
    CPoint textOffset;
    const char* productLine;
};

// The fixed lines of the panel.
extern const char* const aboutCopyrightLine;
extern const char* const aboutWebAddress;
extern const char* const aboutTechnologyLine;
