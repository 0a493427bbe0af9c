#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cmath>

// The windows keep their places and sizes in twips, as the placement file and
// the layout rules count them. Qt works in logical pixels and applies the
// screen's own scaling on top, so the fixed 96-dpi ratio holds here: 1440
// twips per logical inch, 15 twips per logical pixel. Twips to pixels rounds
// to the nearest pixel (halves away from zero); pixels to twips is exact.
namespace mokulo::platform {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline constexpr double PixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * kTwipsPerPixel;
}

inline QPoint TwipsToPixels(const QPointF& twips) {
    return {TwipsToPixels(twips.x()), TwipsToPixels(twips.y())};
}

inline QPointF PixelsToTwips(const QPoint& pixels) {
    return {PixelsToTwips(pixels.x()), PixelsToTwips(pixels.y())};
}

inline QSize TwipsToPixels(const QSizeF& twips) {
    return {TwipsToPixels(twips.width()), TwipsToPixels(twips.height())};
}

inline QSizeF PixelsToTwips(const QSize& pixels) {
    return {PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height())};
}

// Left, top, width and height are rounded each on its own, so a rectangle
// keeps the size its twips give wherever it stands.
inline QRect TwipsToPixels(const QRectF& twips) {
    return {TwipsToPixels(twips.topLeft()), TwipsToPixels(twips.size())};
}

inline QRectF PixelsToTwips(const QRect& pixels) {
    return {PixelsToTwips(pixels.topLeft()), PixelsToTwips(pixels.size())};
}

}  // namespace mokulo::platform
