/*
 * Lists every screen's geometry converted from pixels to twips, the primary screen first and each
 * other screen once after it.
 */
#include "platform/screens.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/twips.h"

namespace mokulo::platform {

Screens ScreenAreas() {
    Screens areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&areas](const QScreen* screen) {
        const QRectF twips = PixelsToTwips(screen->geometry());
        // Pushed in the order top, left, height, width.
        areas.push_back({static_cast<float>(twips.top()), static_cast<float>(twips.left()),
                         static_cast<float>(twips.height()), static_cast<float>(twips.width())});
    };
    // With no primary screen, the list is just the screens in Qt's order.
    if (primary != nullptr) {
        add(primary);
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            add(screen);
        }
    }
    return areas;
}

}  // namespace mokulo::platform
