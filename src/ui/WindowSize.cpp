/*
 * Gives the main window its size at start, keeps it for the next session and works out the width a
 * caption needs. Restoring prefers the saved geometry and falls back to a fitted size. Saving and
 * restoring meet in one settings key, which QSettings looks up under the organisation and
 * application names, so these must be set before.
 */
#include "ui/WindowSize.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {
constexpr const char* kGeometryKey = "MainWindow/Geometry";
// The share of the available area a window may take, leaving room for its frame.
constexpr double kLargestShare = 0.9;
// Title bar heights beside the caption: the icon and the three buttons, with margins.
constexpr int kRoomBesideCaption = 6;

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// An unknown screen area counts as fitting, since there is nothing to judge by.
bool Fits(const QRect& frame, const QRect& available) {
    return available.isEmpty() || available.contains(frame);
}
} // namespace

QSize FitWindowSize(const QSize& preferred, const QSize& available) {
    if (available.isEmpty())
        return preferred;
    // On 1280 x 800 this allows 1152 x 720, so a preferred 1100 x 760 becomes 1100 x 720.
    const QSize largest(static_cast<int>(available.width() * kLargestShare),
                        static_cast<int>(available.height() * kLargestShare));
    return preferred.boundedTo(largest);
}

void RestoreWindowSize(QWidget& window) {
    const QRect available = AvailableArea(window);
    const QByteArray saved = QSettings().value(QLatin1String(kGeometryKey)).toByteArray();
    // The order matters: Fits looks at the geometry that restoreGeometry has just applied. If it
    // does not fit, the lines below replace it.
    if (!saved.isEmpty() && window.restoreGeometry(saved) && Fits(window.geometry(), available))
        return;
    window.resize(FitWindowSize(kPreferredWindowSize, available.size()));
    if (!available.isEmpty()) {
        QRect placed(QPoint(), window.size());
        placed.moveCenter(available.center());
        window.move(placed.topLeft());
    }
}

void SaveWindowSize(const QWidget& window) {
    QSettings().setValue(QLatin1String(kGeometryKey), window.saveGeometry());
}

int CaptionWidth(const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) +
           kRoomBesideCaption * titleBar;
}

void KeepCaptionWhole(QWidget& window) {
    // Only ever raises the minimum. The width is measured from the current title, so set the title
    // first.
    window.setMinimumWidth(std::max(window.minimumWidth(), CaptionWidth(window)));
}
