/*
 * Picks a bold caption font and the largest pixel size at which every given text fits a box.
 * CaptionFont gathers candidate families (the bar's own Japanese face, or the installed names from
 * a fixed list). It measures each with LargestFittingPixelSize, which walks down sizes calling
 * FitsAt, and keeps the winner. With no candidate it falls back to the system title font, sized
 * the same way.
 */
#include "platform/caption_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include "platform/fallback_log.h"
#include "platform/fonts.h"

namespace mokulo::platform {

namespace {

constexpr int kSmallestPixelSize = 6;

// Proportional faces first: they fit the clock at a larger size than the
// fixed-pitch ones.
const char* const kCaptionFamilies[] = {
    "Yu Gothic UI",     "Meiryo UI", "MS UI Gothic", "IPAPGothic",
    "Noto Sans CJK JP", "IPAGothic", "MS Gothic",
};

// Fits when the line height and every text's advance stay within the box; an empty text list fits
// on height alone.
bool FitsAt(QFont font, int pixelSize, const QStringList& texts, QSize box) {
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    if (metrics.height() > box.height()) {
        return false;
    }
    for (const QString& text : texts) {
        if (metrics.horizontalAdvance(text) > box.width()) {
            return false;
        }
    }
    return true;
}

}  // namespace

int LargestFittingPixelSize(QFont font, const QStringList& texts, QSize box) {
    // Tries each size from the box height down to 6 and returns the first that fits, so a
    // 20-pixel-high box tries at most 15 sizes.
    for (int size = box.height(); size >= kSmallestPixelSize; --size) {
        if (FitsAt(font, size, texts, box)) {
            return size;
        }
    }
    return 0;
}

QFont CaptionFont(const QStringList& texts, QSize box) {
    const QStringList installed = QFontDatabase::families();
    QStringList candidates;
    if (CaptionTakesTheBarsOwnFace()) {
        const QString own = ChooseJapaneseUiFamily(installed);
        if (!own.isEmpty()) {
            candidates << own;
        }
    }
    if (candidates.isEmpty()) {
        for (const char* family : kCaptionFamilies) {
            if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) {
                candidates << QString::fromLatin1(family);
            }
        }
    }
    QFont best;
    int bestSize = -1;
    for (const QString& family : candidates) {
        QFont font{family};
        font.setBold(true);
        const int size = LargestFittingPixelSize(font, texts, box);
        // Strictly greater, so the earlier family keeps a tie; a family that fits nowhere still
        // scores 0 and beats the starting -1.
        if (size > bestSize) {
            best = font;
            bestSize = size;
        }
    }
    if (bestSize < 0) {
        LogFallbackOnce(
            QStringLiteral("no Japanese UI font installed: "
                           "the system's title font shows the caption"));
        best = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        best.setBold(true);
        bestSize = LargestFittingPixelSize(best, texts, box);
    }
    // A 0 from a box too small for any size still ends at the smallest size.
    best.setPixelSize(std::max(bestSize, kSmallestPixelSize));
    return best;
}

}  // namespace mokulo::platform
