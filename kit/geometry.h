// Points and rectangles in pixels. A rectangle includes its left and top edges and
// excludes its right and bottom edges, so its width is right - left.
#pragma once

struct CPoint {
    CPoint() = default;
    constexpr CPoint(long x, long y) : h(x), v(y) {}

    CPoint& operator()(long x, long y) {
        h = x;
        v = y;
        return *this;
    }
    CPoint& offset(long x, long y) {
        h += x;
        v += y;
        return *this;
    }
    bool isInside(const struct CRect& rect) const;
    bool operator==(const CPoint& other) const { return h == other.h && v == other.v; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }

    long h = 0;
    long v = 0;
};

struct CRect {
    CRect() = default;
    constexpr CRect(long l, long t, long r, long b) : left(l), top(t), right(r), bottom(b) {}

    CRect& operator()(long l, long t, long r, long b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
        return *this;
    }
    long width() const { return right - left; }
    long height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(long x, long y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
        return *this;
    }
    // Keeps the size and puts the top-left corner at (x, y).
    CRect& moveTo(long x, long y) { return offset(x - left, y - top); }
    // Shrinks this rectangle to its overlap with other (empty when they do not meet).
    CRect& bound(const CRect& other);
    // Grows this rectangle to cover other as well; an empty one is replaced.
    CRect& unite(const CRect& other);
    bool pointInside(const CPoint& where) const {
        return where.h >= left && where.h < right && where.v >= top && where.v < bottom;
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }

    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

inline bool CPoint::isInside(const CRect& rect) const {
    return rect.pointInside(*this);
}

inline CRect& CRect::bound(const CRect& other) {
    if (left < other.left) left = other.left;
    if (top < other.top) top = other.top;
    if (right > other.right) right = other.right;
    if (bottom > other.bottom) bottom = other.bottom;
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    return *this;
}

inline CRect& CRect::unite(const CRect& other) {
    if (other.isEmpty()) return *this;
    if (isEmpty()) return *this = other;
    if (other.left < left) left = other.left;
    if (other.top < top) top = other.top;
    if (other.right > right) right = other.right;
    if (other.bottom > bottom) bottom = other.bottom;
    return *this;
}
