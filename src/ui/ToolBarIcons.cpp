#include "ui/ToolBarIcons.h"

#include "runs/CommandTable.h"

#include <QStringList>

using namespace CommandId;

namespace {
struct SToolBarIcon {
    int commandId;
    // Freedesktop names, tried in order; empty for the program's own pictures only.
    QStringList themeNames;
    // The program's picture in the resources (src/ui/resources/toolbar).
    const char* picture;
};

const SToolBarIcon* FindIcon(int id) {
    static const SToolBarIcon kIcons[] = {
        {kNew, {QStringLiteral("document-new")}, "document-new"},
        {kOpen, {QStringLiteral("document-open")}, "document-open"},
        {kSave, {QStringLiteral("document-save")}, "document-save"},
        {kProperties, {QStringLiteral("document-properties")}, "document-properties"},
        {kCopy, {QStringLiteral("edit-copy")}, "edit-copy"},
        {kPrintPreview, {QStringLiteral("document-print-preview")}, "document-print-preview"},
        {kPrint, {QStringLiteral("document-print")}, "document-print"},
        {kFacilityLabels, {}, "facility-labels"},
        {kLinkDistances, {}, "link-distances"},
        {kGrid, {}, "grid"},
        {kMap, {}, "map"},
        {kReportLevelDatabase, {}, "report-level-1"},
        {kReportLevelSummary, {}, "report-level-2"},
        {kReportLevelStandard, {}, "report-level-3"},
        {kReportLevelDetailed, {}, "report-level-4"},
        {kReportLevelDebug, {}, "report-level-5"},
        {kEvaluate, {}, "evaluate"},
        {kOptimalInsertion, {}, "optimal-insertion"},
        {kNeighbourExchange, {}, "neighbour-exchange"},
        {kLinKernighan, {}, "lin-kernighan"},
        {kAnnealingExchange, {}, "annealing-exchange"},
        {kRedraw, {QStringLiteral("view-refresh")}, "view-refresh"},
        {kAbort, {QStringLiteral("process-stop")}, "process-stop"},
        {kZoom, {QStringLiteral("zoom-in")}, "zoom-in"},
        // No freedesktop name means "back to the last region"; most often it shows more.
        {kZoomPrevious,
         {QStringLiteral("zoom-previous"), QStringLiteral("zoom-out")},
         "zoom-previous"},
        // The unzoomed view fits the whole project into the window.
        {kZoomOriginal,
         {QStringLiteral("zoom-fit-best"), QStringLiteral("zoom-original")},
         "zoom-fit-best"},
        {kTileVertically, {}, "tile-vertically"},
        {kTileHorizontally, {}, "tile-horizontally"},
        {kAbout, {QStringLiteral("help-about")}, "help-about"},
        {kHelpTopics,
         {QStringLiteral("help-contents"), QStringLiteral("help-browser")},
         "help-contents"},
        {kContextHelp,
         {QStringLiteral("help-contextual"), QStringLiteral("help-whatsthis")},
         "help-contextual"},
    };
    for (const SToolBarIcon& icon : kIcons)
        if (icon.commandId == id)
            return &icon;
    return nullptr;
}
} // namespace

void PrepareIconTheme() {
    if (QIcon::fallbackThemeName().isEmpty() ||
        QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QLatin1String(kFallbackIconTheme));
}

QString GetToolBarPicture(int id) {
    const SToolBarIcon* icon = FindIcon(id);
    if (icon == nullptr)
        return {};
    return QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(icon->picture));
}

namespace {
// GNOME's theme keeps its full-colour icons only as small legacy bitmaps; its symbolic
// icons are the ones drawn from vectors. It answers for a desktop that names no theme of
// its own, as the fallback.
bool PrefersSymbolicIcons() {
    const QString theme = QIcon::themeName();
    return theme.isEmpty() || theme == QLatin1String("hicolor") ||
           theme.compare(QLatin1String(kFallbackIconTheme), Qt::CaseInsensitive) == 0;
}
} // namespace

QIcon GetToolBarIcon(int id) {
    const SToolBarIcon* icon = FindIcon(id);
    if (icon == nullptr)
        return {};
    const bool symbolicFirst = PrefersSymbolicIcons();
    for (const QString& name : icon->themeNames) {
        const QString symbolic = name + QStringLiteral("-symbolic");
        for (const QString& candidate :
             {symbolicFirst ? symbolic : name, symbolicFirst ? name : symbolic})
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
    }
    return QIcon(GetToolBarPicture(id));
}
