#include "ui/ToolBarIcons.h"

#include "model/CommandTable.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

using namespace CommandId;

namespace {
constexpr int kWidth = 16;
constexpr int kHeight = 15;

QIcon Glyph(const QString& text, QColor color, bool frame = false) {
    QPixmap pixmap(kWidth * 2, kHeight * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (frame) {
        painter.setPen(QPen(QColor(110, 110, 110), 1));
        painter.setBrush(QColor(238, 236, 226));
        painter.drawRoundedRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1), 2, 2);
    }
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(text.size() > 1 ? 8 : 11);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, kWidth, kHeight), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

QIcon Abort() {
    QPixmap pixmap(kWidth * 2, kHeight * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1, 0.5, 14, 14));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(5, 4.5), QPointF(11, 10.5));
    painter.drawLine(QPointF(11, 4.5), QPointF(5, 10.5));
    return QIcon(pixmap);
}
} // namespace

QIcon GetToolBarIcon(int id, const QStyle* style) {
    const QColor blue(20, 60, 160);
    const QColor green(20, 120, 40);
    switch (id) {
    case kNew:
        return style->standardIcon(QStyle::SP_FileIcon);
    case kOpen:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case kSave:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case kProperties:
        return style->standardIcon(QStyle::SP_FileDialogInfoView);
    case kCopy:
        return Glyph(QStringLiteral("C"), blue, true);
    case kPrintPreview:
        return Glyph(QStringLiteral("Pv"), blue, true);
    case kPrint:
        return Glyph(QStringLiteral("P"), blue, true);
    case kFacilityLabels:
        return Glyph(QStringLiteral("L"), green);
    case kLinkDistances:
        return Glyph(QStringLiteral("D"), green);
    case kGrid:
        return Glyph(QStringLiteral("#"), green);
    case kMap:
        return Glyph(QStringLiteral("M"), green);
    case kReportLevelDatabase:
        return Glyph(QStringLiteral("1"), QColor(120, 40, 120), true);
    case kReportLevelSummary:
        return Glyph(QStringLiteral("2"), QColor(120, 40, 120), true);
    case kReportLevelStandard:
        return Glyph(QStringLiteral("3"), QColor(120, 40, 120), true);
    case kReportLevelDetailed:
        return Glyph(QStringLiteral("4"), QColor(120, 40, 120), true);
    case kReportLevelDebug:
        return Glyph(QStringLiteral("5"), QColor(120, 40, 120), true);
    case kEvaluate:
        return Glyph(QStringLiteral("E"), QColor(130, 60, 0));
    case kRedraw:
        return style->standardIcon(QStyle::SP_BrowserReload);
    case kAbort:
        return Abort();
    case kZoom:
        return Glyph(QStringLiteral("Z"), blue);
    case kZoomPrevious:
        return Glyph(QStringLiteral("Z<"), blue);
    case kZoomOriginal:
        return Glyph(QStringLiteral("Z1"), blue);
    case kTileVertically:
        return Glyph(QStringLiteral("||"), Qt::darkGray, true);
    case kTileHorizontally:
        return Glyph(QStringLiteral("="), Qt::darkGray, true);
    case kAbout:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case kHelpTopics:
        return style->standardIcon(QStyle::SP_DialogHelpButton);
    case kContextHelp:
        return Glyph(QStringLiteral("?"), blue);
    default:
        return {};
    }
}
