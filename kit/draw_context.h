// Where views draw: a pixel surface with a pen, colours, a font and a clip rectangle.
// A frame's context also answers the pointer state that a control's drag loop reads.
#pragma once

#include "kit/color.h"
#include "kit/font.h"
#include "kit/geometry.h"
#include "kit/pixel_surface.h"

class CFrame;

enum CLineStyle { kLineSolid };

class CDrawContext {
  public:
    // Draws into surface; frame (may be null) answers the pointer state.
    CDrawContext(CFrame* frame, PixelSurface* surface);
    virtual ~CDrawContext() = default;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void moveTo(const CPoint& point) { pen = point; }
    // A line from the pen to point in the frame colour; the pen then stands at point.
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& from, const CPoint& to) {
        moveTo(from);
        lineTo(to);
    }
    CPoint getPenPosition() const { return pen; }
    void setLineStyle(CLineStyle style) { lineStyle = style; }
    // Lines are one pixel wide whatever the width asked for.
    void setLineWidth(long width) { lineWidth = width; }

    void setFrameColor(const CColor& color) { frameColor = color; }
    void setFillColor(const CColor& color) { fillColor = color; }
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    void setFont(CFont fontID, long size = 0, long style = 0);

    // The inside of rect in the fill colour.
    void fillRect(const CRect& rect);
    // The one-pixel outline just inside rect in the frame colour.
    void drawRect(const CRect& rect);
    // One line of text in the font and font colour, aligned horizontally, centred
    // vertically and cut off at rect; opaque fills rect with the fill colour first.
    void drawString(const char* string, const CRect& rect, short opaque = false,
                    CHoriTxtAlign hAlign = kCenterText);
    long getStringWidth(const char* string) const;

    void setClipRect(const CRect& clip);
    void resetClipRect() { setClipRect(surface->bounds()); }
    const CRect& getClipRect() const { return clipRect; }
    CRect& getClipRect(CRect& clip) const { return clip = clipRect; }

    // The buttons and modifiers held now, and the pointer position in frame pixels.
    long getMouseButtons() const;
    void getMouseLocation(CPoint& where) const;

    CFrame* getFrame() const { return frame; }
    PixelSurface& getSurface() { return *surface; }

    // Records that pixels inside rect may have changed; takeTouchedArea hands over the
    // area changed since the last call, which a frame then shows in its window.
    void touch(const CRect& rect);
    CRect takeTouchedArea();

  protected:
    CFrame* frame;
    PixelSurface* surface;

  private:
    CRect clipRect;
    CRect touched;
    CPoint pen;
    CLineStyle lineStyle = kLineSolid;
    long lineWidth = 1;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kBlackCColor;
    CFont font = kNormalFontSmall;
};
