/*
 * Draws the project's map, grid, tours and facilities in a widget and turns mouse, wheel and key
 * input into tool actions, zooming and menus. Changes mark rectangles in eraseRegion, keepRegion
 * or overlayRegion; paintEvent brings those parts of a stored picture up to date and copies them
 * to the window. Button presses, releases and keys first match the tool to the project's edit
 * mode, then run it inside Guarded, and afterwards replace it if it has finished. Positions are
 * converted by GetMapping, which uses visibleRect while zoomed and GetOriginalRect otherwise. The
 * view observes the project, which therefore has to outlive it.
 */
#include "ui/GraphView.h"

#include "framework/Exceptions.h"
#include "framework/Format.h"
#include "model/RovanDoc.h"
#include "model/baselib/Projection.h"
#include "runs/CommandTable.h"
#include "ui/EditDistanceDialog.h"
#include "ui/FacilityCommands.h"
#include "ui/FacilityDialogs.h"
#include "ui/GraphViewTool.h"
#include "ui/MapStyleDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// The unzoomed view shows the limits and this fraction of their larger side around them.
constexpr int64_t kMarginDivisor = 50;
// The deepest zoom shows this many view units across the window's shorter side.
constexpr double kLeastVisibleUnits = 4;
// One notch of the wheel with Ctrl zooms by this factor.
constexpr double kWheelZoomFactor = 1.25;
const QColor kBackgroundColor = Qt::white;
} // namespace

// RightButtonUp and RunPopupCommand reach the dialogs through these pointers instead of calling
// them by name.
SGraphViewDialogs DefaultGraphViewDialogs() {
    return {&RunFacilityDialog, &RunEditDistanceDialog};
}

// The project must not be null: the view registers with it here, and painting and input read it
// without a test.
CGraphView::CGraphView(CRovanDoc* project, QWidget* parent)
    : QWidget(parent), project(project), tool(std::make_unique<CPointerTool>(*this)),
      dialogs(DefaultGraphViewDialogs()) {
    // The view paints every pixel itself; what it does not erase keeps the old picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button show the pointer's coordinates.
    setMouseTracking(true);
    // Without a focus policy the widget would get no focus from a click or Tab, and keyPressEvent
    // would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QStringLiteral("Tour"));
    project->AddObserver(this);
}

CGraphView::~CGraphView() {
    // A tool that ends (a drag) still reaches the view.
    pendingTool.reset();
    tool.reset();
    // Ends the notifications, so that OnUpdate is not called on a destroyed view.
    project->RemoveObserver(this);
}

// --- display switches

void CGraphView::ToggleSwitch(bool& flag) {
    // The flag is inverted first because both the erase argument and the immediate repaint below
    // work from the new state.
    flag = !flag;
    // What was switched off must be erased; what was switched on is drawn over the picture.
    InvalidateAll(!flag, true);
}

void CGraphView::ToggleLabels() {
    // The exclusive or flips this one bit and leaves the other switches in drawStatus as they are.
    drawStatus ^= kDrawLabels;
    InvalidateAll(!LabelsShown(), true);
}

void CGraphView::ToggleLinkDistances() {
    drawStatus ^= kDrawLinkDistances;
    InvalidateAll(!LinkDistancesShown(), true);
}

void CGraphView::ToggleGrid() {
    ToggleSwitch(gridShown);
}
void CGraphView::ToggleMap() {
    ToggleSwitch(mapShown);
}
void CGraphView::ToggleEdges() {
    ToggleSwitch(toursShown);
}

// Starts from a copy of the current appearance, so everything but the style is kept.
void CGraphView::SetMapStyle(int style) {
    SMapAppearance appearance = mapAppearance;
    appearance.style = style;
    SetMapAppearance(appearance);
}

// While the map is hidden the new appearance is just stored; it shows when ToggleMap next draws
// the map. An equal appearance costs no repaint.
void CGraphView::SetMapAppearance(const SMapAppearance& appearance) {
    if (appearance == mapAppearance)
        return;
    mapAppearance = appearance;
    if (mapShown)
        InvalidateAll(true);
}

void CGraphView::EditMapStyle() {
    SMapAppearance appearance = mapAppearance;
    if (EditMapAppearance(appearance, this))
        SetMapAppearance(appearance);
}

// --- zoom

void CGraphView::StartZoom() {
    SetTool(std::make_unique<CZoomTool>(*this));
}

bool CGraphView::IsZooming() const {
    return tool->IsZoomTool();
}

// The history holds the rectangle to go back to, with an empty one standing for the unzoomed view.
// Zooming from the full view to A and then to B pushes an empty rectangle and A, so ZoomPrevious
// leads back to A and then to the full view.
void CGraphView::ZoomTo(const SRect& rect) {
    if (rect.IsEmpty())
        return;
    zoomHistory.push_back(zoomed ? visibleRect : SRect{});
    visibleRect = rect;
    zoomed = true;
    InvalidateAll(true);
}

void CGraphView::ZoomPrevious() {
    if (zoomHistory.empty())
        return;
    visibleRect = zoomHistory.back();
    zoomHistory.pop_back();
    zoomed = !visibleRect.IsEmpty();
    InvalidateAll(true);
}

void CGraphView::ZoomOriginal() {
    if (!zoomed)
        return;
    // Returning to the full view is a step of its own in the history, so ZoomPrevious can undo it.
    zoomHistory.push_back(visibleRect);
    visibleRect = SRect{};
    zoomed = false;
    InvalidateAll(true);
}

// Limits a shift so that the rectangle does not move further out of the original view. With bounds
// 0 to 1000 and a rectangle from 700 to 900, a wanted shift of 300 is cut to 100 and the result is
// 800 to 1000.
SRect CGraphView::ShiftedWithinBounds(const SRect& rect, int64_t dx, int64_t dy) const {
    const SRect bounds = GetOriginalRect();
    // The shift along one axis that keeps [low, high] inside [lowBound, highBound].
    auto shift = [](int32_t low, int32_t high, int32_t lowBound, int32_t highBound,
                    int64_t wanted) {
        // The comparison with 0 keeps least <= 0 <= most, as std::clamp needs ordered limits. A
        // rectangle that already sticks out on one side cannot be pushed further that way, but may
        // come back.
        const int64_t most = std::max<int64_t>(0, static_cast<int64_t>(highBound) - high);
        const int64_t least = std::min<int64_t>(0, static_cast<int64_t>(lowBound) - low);
        return std::clamp(wanted, least, most);
    };
    dx = shift(rect.left, rect.right, bounds.left, bounds.right, dx);
    dy = shift(rect.top, rect.bottom, bounds.top, bounds.bottom, dy);
    return {static_cast<int32_t>(rect.left + dx), static_cast<int32_t>(rect.top + dy),
            static_cast<int32_t>(rect.right + dx), static_cast<int32_t>(rect.bottom + dy)};
}

// The fractions are parts of the visible width and height; positive values move the visible
// rectangle right and down. The full view has nothing to scroll to.
void CGraphView::ScrollBy(double fractionX, double fractionY) {
    if (!zoomed)
        return;
    const double width = static_cast<double>(visibleRect.right) - visibleRect.left;
    const double height = static_cast<double>(visibleRect.bottom) - visibleRect.top;
    const SRect shifted = ShiftedWithinBounds(visibleRect, std::llround(width * fractionX),
                                              std::llround(height * fractionY));
    if (shifted == visibleRect)
        return;
    visibleRect = shifted;
    InvalidateAll(true);
}

// Changes the scale while the point under windowPoint stays put. Written as a negated comparison,
// the test refuses a NaN factor along with zero and negative ones.
void CGraphView::ZoomAbout(const QPointF& windowPoint, double factor) {
    if (!(factor > 0) || width() <= 0 || height() <= 0)
        return;
    const CViewMapping mapping = GetMapping();
    double scale = mapping.GetScale() * factor;
    if (factor > 1) {
        // The scale is in pixels per view unit: a window of 800 x 600 stops at 600 / 4 = 150.
        // Taking the larger of this and the present scale keeps a zoom in from turning into a zoom
        // out when the view is already deeper.
        const double deepest = std::min(width(), height()) / kLeastVisibleUnits;
        scale = std::min(scale, std::max(deepest, mapping.GetScale()));
    }
    // The view point under the window point stays there.
    const QPointF fixed = mapping.ToViewPoint(windowPoint);
    // Solves fixed = left + windowPoint / scale for the corner. With the fixed point at 500, the
    // pointer at pixel 100 and a scale of 2, the left edge becomes 450.
    const double left = fixed.x() - windowPoint.x() / scale;
    const double top = fixed.y() - windowPoint.y() / scale;
    ShowWindowRect(left, top, left + width() / scale, top + height() / scale);
}

// Shows a computed rectangle without touching zoomHistory, so wheel steps do not pile up for
// ZoomPrevious. A rectangle that covers the whole original view ends the zoom, which is how
// zooming out comes to a stop.
void CGraphView::ShowWindowRect(double left, double top, double right, double bottom) {
    const SRect original = GetOriginalRect();
    if (left <= original.left && top <= original.top && right >= original.right &&
        bottom >= original.bottom) {
        if (zoomed) {
            zoomed = false;
            visibleRect = SRect{};
            InvalidateAll(true);
        }
        return;
    }
    // Half the 32-bit range on either side keeps right - left within 32 bits: 1073741823 +
    // 1073741824 = 2147483647.
    auto unit = [](double value) {
        return static_cast<int32_t>(
            std::clamp<double>(std::round(value), INT32_MIN / 2, INT32_MAX / 2));
    };
    const SRect shown = {unit(left), unit(top), unit(right), unit(bottom)};
    // Rounding to whole units can collapse a tiny rectangle or reproduce the one on show; neither
    // changes the view.
    if (shown.IsEmpty() || (zoomed && shown == visibleRect))
        return;
    visibleRect = shown;
    zoomed = true;
    InvalidateAll(true);
}

// The picture follows the pointer, so the visible rectangle moves the opposite way: 10 pixels to
// the right at scale 2 shift it 5 units to the left.
void CGraphView::PanBy(const QPoint& pixels) {
    if (!zoomed)
        return;
    const double scale = GetMapping().GetScale();
    const SRect shifted = ShiftedWithinBounds(visibleRect, -std::llround(pixels.x() / scale),
                                              -std::llround(pixels.y() / scale));
    if (shifted == visibleRect)
        return;
    visibleRect = shifted;
    InvalidateAll(true);
}

// Limits of 10000 x 4000 get a margin of 10000 / 50 = 200 on all four sides. The margin is at
// least 1, so limits that shrink to a point still give a rectangle with an extent. The sums are
// made in 64 bits and clamped back.
SRect CGraphView::GetOriginalRect() const {
    const SRect& limits = project->GetLogicalViewLimits();
    const int64_t width = static_cast<int64_t>(limits.right) - limits.left;
    const int64_t height = static_cast<int64_t>(limits.bottom) - limits.top;
    const int64_t margin = std::max<int64_t>(1, std::max(width, height) / kMarginDivisor);
    auto clamp = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    return {clamp(limits.left - margin), clamp(limits.top - margin), clamp(limits.right + margin),
            clamp(limits.bottom + margin)};
}

// Built anew on each call, since it depends on the widget's present size as well as on the zoom.
CViewMapping CGraphView::GetMapping() const {
    return CViewMapping(zoomed ? visibleRect : GetOriginalRect(), rect());
}

// --- editors and repaint

void CGraphView::EditLabelSize() {
    if (!project->labelSizeParam.Edit(project->Host()))
        return;
    // The size belongs to the project and not to this view, so the project is marked as modified
    // and its views are told. OnUpdate answers this hint with a null object by repainting
    // everything.
    project->SetModifiedFlag();
    project->UpdateAllViews(nullptr, EViewHint::kRepaintGraph, nullptr);
}

void CGraphView::EditGridSize() {
    if (!project->gridSizeParam.Edit(project->Host()))
        return;
    project->SetModifiedFlag();
    project->UpdateAllViews(nullptr, EViewHint::kRepaintGraph, nullptr);
}

void CGraphView::Redraw() {
    InvalidateAll(true, true);
}

// --- picture

SGraphPictureOptions CGraphView::GetPictureOptions() const {
    SGraphPictureOptions options;
    options.labels = LabelsShown();
    options.linkDistances = LinkDistancesShown();
    options.grid = gridShown;
    options.map = mapShown;
    options.tours = toursShown;
    options.dragging = dragging;
    options.mapAppearance = mapAppearance;
    return options;
}

// Draws straight into the given painter, independent of the stored picture, so images and print
// pages can have their own size. The clip is intersected with the caller's, and restore gives the
// caller its settings back.
void CGraphView::Render(QPainter& painter, const QRect& target) const {
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, kBackgroundColor);
    const CViewMapping mapping(zoomed ? visibleRect : GetOriginalRect(), target);
    drawer.Draw(painter, *project, GetPictureOptions(), mapping, target);
    painter.restore();
}

QImage CGraphView::RenderImage(const QSize& size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackgroundColor);
    QPainter painter(&image);
    Render(painter, QRect(QPoint(0, 0), size));
    return image;
}

// Renders afresh at the widget's size instead of copying the stored picture; the symbol being
// dragged is painted only in paintEvent and does not appear.
void CGraphView::CopyToClipboard() const {
    QApplication::clipboard()->setImage(RenderImage(size()));
}

void CGraphView::PrintPage(QPainter& painter, QPrinter& printer) const {
    // Only the size of the printable area is used: a printer's painter has its origin at that
    // area's corner unless full-page mode is set.
    const QRect page(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    Render(painter, page);
}

void CGraphView::PrintPicture() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    Render(painter, painter.viewport());
}

void CGraphView::paintEvent(QPaintEvent* event) {
    // The picture is kept in an image of its own: what is not erased keeps the old
    // picture whatever the window system does, and the painter draws faster into it than
    // into most window surfaces.
    const qreal ratio = devicePixelRatioF();
    // The picture is kept in device pixels: a widget of 800 x 600 at ratio 1.5 needs 1200 x 900. A
    // resize or a screen with another ratio therefore leads to a new image.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QRegion erase = eraseRegion;
    bool fresh = false;
    if (picture.size() != pixels) {
        picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        // A new QImage has undefined pixels, so nothing in it can be kept.
        erase = rect();
        fresh = true;
    }
    const QRegion& region = event->region();
    // What was invalidated only to show the picture again under the drag copy needs no
    // drawing, unless the picture itself is new.
    const QRegion showOnly = fresh ? QRegion() : overlayRegion - eraseRegion - keepRegion;
    const QRegion draw = region - showOnly;
    // Erase all but what was invalidated only without erasing; a paint the window system
    // asks for (first showing, resizing) therefore erases.
    erase += draw - keepRegion;
    erase &= draw;
    // The requests are cleared before drawing, so whatever is invalidated from here on counts for
    // the next paint.
    eraseRegion = QRegion();
    keepRegion = QRegion();
    overlayRegion = QRegion();
    lastDrawnRegion = draw;
    ++paintCount;
    if (!draw.isEmpty()) {
        QPainter painter(&picture);
        // Draw is handed just the bounding rectangle, which can be larger than the region; the
        // clip protects the pixels between its parts, which were not erased.
        painter.setClipRegion(draw);
        for (const QRect& rect : erase)
            painter.fillRect(rect, kBackgroundColor);
        drawer.Draw(painter, *project, GetPictureOptions(), GetMapping(), draw.boundingRect());
    }
    QPainter painter(this);
    // The target is in widget units but the source in image pixels: at ratio 1.5 the rectangle at
    // (10, 10) of size 20 x 20 is read from (15, 15) with size 30 x 30.
    for (const QRect& rect : region)
        painter.drawImage(rect, picture,
                          QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio));
    if (dragCopy != nullptr) {
        // Inverting: the copy shows over every colour, and the picture under it stays.
        painter.setClipRegion(region);
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        drawer.DrawSymbol(painter, *dragCopy, GetMapping());
    }
}

// --- document hints

void CGraphView::OnUpdate(IDocumentObserver* /*sender*/, EViewHint hint, CObject* object) {
    if (hint == EViewHint::kPaintPending) {
        // Paint the invalidated rectangles now, while an algorithm keeps the event loop busy.
        RepaintPending();
        return;
    }
    if (hint != EViewHint::kEverything && hint != EViewHint::kRepaintGraph &&
        hint != EViewHint::kEraseAndRepaintGraph)
        return;

    // Without an object the whole view is erased and redrawn, whichever of the three hints came.
    if (object == nullptr) {
        InvalidateAll(true);
        return;
    }
    // For a single object only this hint erases; the other two draw over what is there. The
    // rectangle is the one the object has at the time of the call, and objects other than
    // facilities and tours are ignored.
    const bool erase = hint == EViewHint::kEraseAndRepaintGraph;
    if (const auto* facility = dynamic_cast<const CNode*>(object))
        InvalidateViewRect(facility->symbolRect, erase);
    else if (const auto* tour = dynamic_cast<const CTour*>(object))
        InvalidateViewRect(tour->boundingRect, erase);
}

// Uses repaint, which paints before it returns, where update would wait for the event loop. A
// hidden view keeps its regions for a later paint.
void CGraphView::RepaintPending() {
    const QRegion pending = eraseRegion + keepRegion + overlayRegion;
    if (!pending.isEmpty() && isVisible())
        repaint(pending);
}

void CGraphView::InvalidateViewRect(const SRect& viewRect, bool erase) {
    if (viewRect.IsEmpty())
        return;
    // The outline drawn on the rectangle's edge reaches a pixel further, or half its width
    // when its pen is wider than a pixel.
    const CViewMapping mapping = GetMapping();
    // At scale 1 the margin is 1 pixel; at scale 3 it is 1 + ceil(1.5) = 3.
    const double scale = mapping.GetScale();
    const int margin = 1 + (scale >= 1.5 ? static_cast<int>(std::ceil(scale / 2)) : 0);
    InvalidateDeviceRect(mapping.ToDevice(viewRect).adjusted(-margin, -margin, margin, margin),
                         erase);
}

// The chosen region tells paintEvent whether to clear the spot before drawing. Where a spot gets
// into both, erasing wins, because paintEvent starts from eraseRegion.
void CGraphView::InvalidateDeviceRect(const QRect& deviceRect, bool erase) {
    const QRect visible = deviceRect & rect();
    if (visible.isEmpty())
        return;
    (erase ? eraseRegion : keepRegion) += visible;
    update(visible);
}

// With repaintNow the view is painted before the call returns; otherwise the request is merged
// with others until the event loop runs.
void CGraphView::InvalidateAll(bool erase, bool repaintNow) {
    (erase ? eraseRegion : keepRegion) += rect();
    if (repaintNow)
        repaint();
    else
        update();
}

// --- mouse tools

void CGraphView::SetTool(std::unique_ptr<CGraphViewTool> newTool) {
    // Destroys the current tool at once, so a tool must not bring this about from its own
    // handlers; SwitchTool is the way from there.
    tool = std::move(newTool);
    setCursor(tool->GetCursor());
}

// Parks the new tool until RetireFinishedTool runs after the handler, while the tool that asked
// for the change is still alive.
void CGraphView::SwitchTool(std::unique_ptr<CGraphViewTool> newTool) {
    pendingTool = std::move(newTool);
}

// A tool that was asked for takes precedence over the return to the pointer tool. Call it only
// when no method of the current tool is running.
void CGraphView::RetireFinishedTool() {
    if (pendingTool)
        SetTool(std::move(pendingTool));
    else if (tool->IsFinished())
        SetTool(std::make_unique<CPointerTool>(*this));
}

// Picks the tool that fits the project's edit mode. When several modes are on, the first test that
// holds decides: manual build, then link, facility and add. A transient tool is left to finish
// first.
void CGraphView::SyncToolWithProject() {
    RetireFinishedTool();
    if (tool->IsTransient())
        return;
    using EKind = CGraphViewTool::EKind;
    EKind wanted = EKind::kPointer;
    if (project->isBuildingManually)
        wanted = EKind::kManualBuild;
    else if (project->IsFindingLink())
        wanted = EKind::kPickLink;
    else if (project->IsFindingNode())
        wanted = EKind::kPickFacility;
    else if (project->IsAdding())
        wanted = EKind::kAdd;
    // A tool of the right kind stays, together with any state it has gathered.
    if (tool->GetKind() == wanted)
        return;
    switch (wanted) {
    case EKind::kManualBuild:
        SetTool(std::make_unique<CManualBuildTool>(*this));
        break;
    case EKind::kPickLink:
        SetTool(std::make_unique<CPickLinkTool>(*this));
        break;
    case EKind::kPickFacility:
        SetTool(std::make_unique<CPickFacilityTool>(*this));
        break;
    case EKind::kAdd:
        SetTool(std::make_unique<CAddFacilityTool>(*this));
        break;
    default:
        SetTool(std::make_unique<CPointerTool>(*this));
        break;
    }
}

// Runs an action that may open dialogs or throw. Exceptions end here because Qt does not support
// letting them pass through its event handling. The counter allows nested calls, and its
// destructor lowers it on a throw as well.
void CGraphView::Guarded(const std::function<void()>& action) {
    // A dialog or a pause of the manual build runs an event loop of its own: the view
    // takes no mouse or key events until the action is done.
    struct SBusy {
        int& depth;
        explicit SBusy(int& depth) : depth(depth) { ++depth; }
        ~SBusy() { --depth; }
    } busy(busyDepth);
    try {
        action();
    } catch (const CUserException&) {
        // The refusal has been shown.
    } catch (const std::exception& error) {
        project->Host().DisplayErrorMessage(Format("The command failed: %s", error.what()));
    }
}

SPoint CGraphView::ViewPointAt(const QPointF& windowPoint) const {
    return GetMapping().ToView(windowPoint);
}

// Keeps the fraction that ViewPointAt gives up; FindLinkAt needs it to measure a distance to a
// line.
QPointF CGraphView::ExactViewPointAt(const QPointF& windowPoint) const {
    return GetMapping().ToViewPoint(windowPoint);
}

SRect CGraphView::GetDrawingArea() const {
    return project->GetLogicalViewLimits();
}

// All four edges count as inside. The margin that GetOriginalRect adds lies outside, so a right
// click there gets the view menu.
bool CGraphView::IsInside(const SPoint& point) const {
    const SRect area = GetDrawingArea();
    return point.x >= area.left && point.x <= area.right && point.y >= area.top &&
           point.y <= area.bottom;
}

// The view keeps the pointer without owning it and paints from it, so the copy has to stay alive
// until another one or null is set. The old place is invalidated from the copy's rectangle before
// the pointer changes.
void CGraphView::SetDragCopy(const CNode* copy) {
    if (dragCopy != nullptr)
        InvalidateDragCopy(dragCopy->symbolRect);
    dragCopy = copy;
    dragging = copy != nullptr;
    if (copy != nullptr)
        InvalidateDragCopy(copy->symbolRect);
}

// Marks the place in overlayRegion, which makes paintEvent copy the stored picture there again
// without redrawing it. A copy that is moved in place needs this for its old rectangle too, or its
// traces stay.
void CGraphView::InvalidateDragCopy(const SRect& symbolRect) {
    const CViewMapping mapping = GetMapping();
    const double scale = mapping.GetScale();
    const int margin = 2 + (scale >= 1.5 ? static_cast<int>(std::ceil(scale / 2)) : 0);
    const QRect device =
        mapping.ToDevice(symbolRect).adjusted(-margin, -margin, margin, margin) & rect();
    if (device.isEmpty())
        return;
    overlayRegion += device;
    update(device);
}

// The right and bottom edges are excluded, so of two boxes that touch, one gets the point. Where
// boxes overlap, the first facility in the project's list is returned.
CNode* CGraphView::FindFacilityAt(const SPoint& point) const {
    for (CNode* facility : project->facilities) {
        const SRect& box = facility->symbolRect;
        if (point.x >= box.left && point.x < box.right && point.y >= box.top &&
            point.y < box.bottom)
            return facility;
    }
    return nullptr;
}

// Tests whether a point lies within the tolerance of a link. A horizontal or vertical link has a
// bounding box without thickness, so the box is widened across the link and decides alone.
bool CGraphView::IsLinkHit(const SPoint& a, const SPoint& b, const QPointF& point,
                           double tolerance) {
    double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const double x = point.x(), y = point.y();
    if (a.y == b.y) {
        top -= tolerance;
        bottom += tolerance;
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    if (a.x == b.x) {
        left -= tolerance;
        right += tolerance;
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    if (x < left || x > right || y < top || y > bottom)
        return false;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // The cross product divided by the link's length is the distance from its line. For a link
    // from (0, 0) to (30, 40) and the point (18, 20) it is |30 * 20 - 40 * 18| / 50 = 2.4. The
    // length is not zero here, as equal ends have returned above.
    const double cross = dx * (y - a.y) - dy * (x - a.x);
    return std::abs(cross) / std::hypot(dx, dy) <= tolerance;
}

// Looks for a link of the current tour under the point and returns the first hit in tour order.
// The ends are written only on a hit, and a tour of fewer than two facilities has no links.
bool CGraphView::FindLinkAt(const QPointF& point, CNode*& from, CNode*& to) const {
    const CTour* tour = project->GetCurrentTour();
    if (tour == nullptr || tour->facilityCount < 2)
        return false;
    const std::vector<CNode*> order = tour->ToVector();
    for (size_t i = 0; i < order.size(); ++i) {
        CNode* a = order[i];
        // The remainder closes the tour: with three facilities the pairs are 0-1, 1-2 and 2-0.
        CNode* b = order[(i + 1) % order.size()];
        if (IsLinkHit(a->viewPoint, b->viewPoint, point)) {
            from = a;
            to = b;
            return true;
        }
    }
    return false;
}

void CGraphView::mousePressEvent(QMouseEvent* event) {
    if (busyDepth > 0) {
        event->ignore();
        return;
    }
    // The middle button drags the picture whatever the tool.
    if (event->button() == Qt::MiddleButton) {
        panning = true;
        panOrigin = event->position().toPoint();
        panStartRect = visibleRect;
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    // The project's mode may have been changed from elsewhere since the last event, so the tool is
    // matched before it sees the press.
    SyncToolWithProject();
    bool handled = false;
    Guarded([&] { handled = tool->MousePress(*event); });
    if (!handled)
        QWidget::mousePressEvent(event);
    // The handler has returned, so its tool may be destroyed now.
    RetireFinishedTool();
}

void CGraphView::mouseMoveEvent(QMouseEvent* event) {
    if (busyDepth > 0) {
        event->ignore();
        return;
    }
    emit PointerMoved(FormatPointerPosition(event->position()));
    if (panning) {
        // From where the drag started, so that rounding does not add up.
        if (zoomed) {
            visibleRect = panStartRect;
            PanBy(event->position().toPoint() - panOrigin);
        }
        return;
    }
    bool handled = false;
    Guarded([&] { handled = tool->MouseMove(*event); });
    if (!handled)
        QWidget::mouseMoveEvent(event);
    RetireFinishedTool();
}

void CGraphView::mouseReleaseEvent(QMouseEvent* event) {
    if (busyDepth > 0) {
        event->ignore();
        return;
    }
    if (panning && event->button() == Qt::MiddleButton) {
        panning = false;
        setCursor(tool->GetCursor());
        return;
    }
    SyncToolWithProject();
    bool handled = false;
    Guarded([&] { handled = tool->MouseRelease(*event); });
    RetireFinishedTool();
    if (handled) {
        // The action may have started or ended an edit mode; matching again gives the pointer the
        // right cursor without waiting for another click.
        SyncToolWithProject();
        return;
    }
    // Menus open when the right button comes up, as the mouse tools pick what lies under
    // the click on that release; nothing picked, the view menu opens.
    if (event->button() == Qt::RightButton) {
        Guarded([&] { RightButtonUp(*event); });
        SyncToolWithProject();
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}

// Chooses the menu by what lies under the click: a facility comes before a link, and the view menu
// is left for the rest. With Ctrl a facility opens no menu but serves as an end of a link.
void CGraphView::RightButtonUp(QMouseEvent& event) {
    const QPoint global = event.globalPosition().toPoint();
    const SPoint point = ViewPointAt(event.position());
    if (!IsInside(point)) {
        PopupAt(GetViewMenu(), global);
        return;
    }
    if (CNode* facility = FindFacilityAt(point)) {
        QApplication::beep();
        if ((event.modifiers() & Qt::ControlModifier) != 0) {
            // Picking a link's ends changes no facility, but its dialog edits a distance:
            // not while an algorithm works on the matrix.
            if (project->IsAlgorithmRunning())
                return;
            // The second Ctrl click supplies the other end. Clicking the first facility again is
            // ignored, and the view goes on waiting.
            if (project->IsFindingLinkToObject()) {
                if (project->linkFromObject == facility)
                    return;
                auto* from = dynamic_cast<CNode*>(project->linkFromObject);
                // The picking mode ends before the dialog opens, so neither a cancelled nor a
                // throwing dialog can leave it switched on.
                project->SetIsFindingLinkToObject(false);
                project->SetIsFindingLink(false);
                project->linkToObject = facility;
                if (from != nullptr)
                    dialogs.distance(this, *project, *from, *facility);
                return;
            }
            if (tool->IsZoomTool())
                SetTool(std::make_unique<CPointerTool>(*this));
            // The first Ctrl click ends other edit modes, remembers this facility and sets both
            // flags; the second flag is what sends the next Ctrl click into the branch above.
            project->ClearEditModes();
            project->linkFromObject = facility;
            project->SetIsFindingLink(true);
            project->SetIsFindingLinkToObject(true);
            return;
        }
        if (tool->IsZoomTool())
            SetTool(std::make_unique<CPointerTool>(*this));
        project->ClearEditModes();
        // The menu entries carry only a command number, so the picked facility reaches the command
        // through the project.
        project->linkFromObject = facility;
        project->selectedObject = facility;
        PopupAt(GetFacilityMenu(), global);
        return;
    }
    CNode* from = nullptr;
    CNode* to = nullptr;
    if (FindLinkAt(ExactViewPointAt(event.position()), from, to)) {
        project->linkFromObject = from;
        project->linkToObject = to;
        PopupAt(GetLinkMenu(), global);
        return;
    }
    PopupAt(GetViewMenu(), global);
}

// Refreshes the entries just before they show. Entries of the view menu have no command number,
// read as 0, and keep the state UpdateViewMenu gave them. popup returns at once, so the chosen
// command runs after the mouse handler has finished.
void CGraphView::PopupAt(QMenu* menu, const QPoint& globalPosition) {
    if (menu == viewMenu)
        UpdateViewMenu();
    for (QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        if (const SCommandInfo* command = id != 0 ? FindCommand(id) : nullptr)
            action->setEnabled(IsCommandEnabled(*command, *project));
    }
    menu->popup(globalPosition);
}

// Whoever is connected to CommandRequested carries the command out; with no listener the view runs
// the three popup commands itself, under Guarded.
void CGraphView::RunPopupCommand(int id) {
    if (isSignalConnected(QMetaMethod::fromSignal(&CGraphView::CommandRequested))) {
        emit CommandRequested(id);
        return;
    }
    Guarded([&] {
        switch (id) {
        case CommandId::kEditFacilityPopup:
            EditSelectedFacility(this, *project, dialogs.facility);
            break;
        case CommandId::kDeleteFacilityPopup:
            DeleteSelectedFacility(this, *project, dialogs.facility);
            break;
        case CommandId::kEditLinkPopup:
            EditPickedLink(this, *project, dialogs.distance);
            break;
        default:
            break;
        }
    });
}

void CGraphView::keyPressEvent(QKeyEvent* event) {
    if (busyDepth > 0) {
        event->ignore();
        return;
    }
    SyncToolWithProject();
    bool handled = false;
    Guarded([&] { handled = tool->KeyPress(*event); });
    if (!handled)
        QWidget::keyPressEvent(event);
    RetireFinishedTool();
    // A key can change the edit mode, so the tool is matched once more after the event.
    SyncToolWithProject();
}

// Qt reports 120 for one notch. With Ctrl, half a notch zooms by 1.25 to the power 0.5, about
// 1.118.
void CGraphView::wheelEvent(QWheelEvent* event) {
    const QPoint notches = event->angleDelta();
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        // Up zooms in; a touchpad's smaller steps zoom by a part of a notch.
        const int delta = notches.y() != 0 ? notches.y() : notches.x();
        ZoomAbout(event->position(), std::pow(kWheelZoomFactor, delta / 120.0));
        event->accept();
        return;
    }
    // One notch of the wheel scrolls a tenth of the window.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) != 0 || notches.y() == 0;
    // The sign is turned because a positive delta means rolling up, towards the top. One notch
    // down, -120, gives 1 step, and ScrollBy moves the view down by 0.1 of its height.
    const double steps =
        -(sideways ? (notches.x() != 0 ? notches.x() : notches.y()) : notches.y()) / 120.0;
    if (sideways)
        ScrollBy(steps / 10, 0);
    else
        ScrollBy(0, steps / 10);
    event->accept();
}

void CGraphView::leaveEvent(QEvent* event) {
    // The empty text tells listeners that there is no position to show any more.
    emit PointerMoved(QString());
    QWidget::leaveEvent(event);
}

QString CGraphView::FormatPointerPosition(const QPointF& windowPoint) const {
    const CLonLatPoint world = project->ViewToWorld(GetMapping().ToView(windowPoint));
    if (IsGeographicProjection(project->GetMapProjectionType()))
        return QStringLiteral("Longitude %1, Latitude %2")
            .arg(CLonLatPoint::DegMinSecToFracDeg(world.x), 0, 'f', 4)
            .arg(CLonLatPoint::DegMinSecToFracDeg(world.y), 0, 'f', 4);
    return QStringLiteral("X %1, Y %2").arg(world.x).arg(world.y);
}

void CGraphView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button's menus open on its release (mouseReleaseEvent); this is the
    // keyboard's menu request.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    // The current tool may take the request for itself; the view menu opens only if it does not.
    const bool handled = tool->ContextMenu(*event);
    RetireFinishedTool();
    if (!handled)
        PopupAt(GetViewMenu(), event->globalPos());
}

// --- the view menu

QMenu* CGraphView::GetViewMenu() {
    // The menu is built on first use and then reused. As a child of the view it is deleted along
    // with it.
    if (viewMenu != nullptr) {
        UpdateViewMenu();
        return viewMenu;
    }
    viewMenu = new QMenu(this);
    auto checkable = [this](const char* text, void (CGraphView::*toggle)()) {
        QAction* action = viewMenu->addAction(QString::fromUtf8(text), this, toggle);
        action->setCheckable(true);
        return action;
    };
    menuActions.labels = checkable("Node &Labels", &CGraphView::ToggleLabels);
    menuActions.linkDistances = checkable("E&dge Labels", &CGraphView::ToggleLinkDistances);
    menuActions.grid = checkable("&Grid", &CGraphView::ToggleGrid);
    menuActions.map = checkable("&Map", &CGraphView::ToggleMap);
    viewMenu->addSeparator();
    // The entry called Edges switches the tours, while Edge Labels above switches the link
    // distances.
    menuActions.edges = checkable("&Edges", &CGraphView::ToggleEdges);
    viewMenu->addAction(QStringLiteral("Label &Size..."), this, &CGraphView::EditLabelSize);
    viewMenu->addSeparator();
    menuActions.zoom = viewMenu->addAction(QStringLiteral("&Zoom"), this, &CGraphView::StartZoom);
    menuActions.zoomPrevious =
        viewMenu->addAction(QStringLiteral("Zoom &Previous"), this, &CGraphView::ZoomPrevious);
    menuActions.zoomOriginal =
        viewMenu->addAction(QStringLiteral("Zoom &Original"), this, &CGraphView::ZoomOriginal);
    viewMenu->addSeparator();
    viewMenu->addAction(QStringLiteral("&Print...\tCtrl+P"), this, [this] {
        // The window that owns printing prints when it listens; otherwise the view does.
        if (isSignalConnected(QMetaMethod::fromSignal(&CGraphView::PrintRequested)))
            emit PrintRequested();
        else
            PrintPicture();
    });
    viewMenu->addAction(QStringLiteral("&Copy\tCtrl+C"), this, &CGraphView::CopyToClipboard);
    viewMenu->addAction(QStringLiteral("&Redraw\tCtrl+R"), this, &CGraphView::Redraw);
    UpdateViewMenu();
    return viewMenu;
}

QMenu* CGraphView::GetFacilityMenu() {
    if (facilityMenu != nullptr)
        return facilityMenu;
    facilityMenu = new QMenu(this);
    // The number stored as the action's data is what PopupAt uses to enable or disable the entry.
    // Both commands must be in the command table, as the result of FindCommand is used without a
    // test.
    for (int id : {CommandId::kEditFacilityPopup, CommandId::kDeleteFacilityPopup}) {
        const SCommandInfo* command = FindCommand(id);
        QAction* action = facilityMenu->addAction(QString::fromUtf8(command->text), this,
                                                  [this, id] { RunPopupCommand(id); });
        action->setData(id);
        action->setStatusTip(QString::fromUtf8(command->prompt));
    }
    return facilityMenu;
}

QMenu* CGraphView::GetLinkMenu() {
    if (linkMenu != nullptr)
        return linkMenu;
    linkMenu = new QMenu(this);
    const SCommandInfo* command = FindCommand(CommandId::kEditLinkPopup);
    QAction* action = linkMenu->addAction(QString::fromUtf8(command->text), this,
                                          [this] { RunPopupCommand(CommandId::kEditLinkPopup); });
    action->setData(CommandId::kEditLinkPopup);
    action->setStatusTip(QString::fromUtf8(command->prompt));
    return linkMenu;
}

// Needs the actions GetViewMenu creates, so it must not run before the menu exists. Setting a
// check mark does not trigger the action, so no switch is toggled here.
void CGraphView::UpdateViewMenu() {
    menuActions.labels->setChecked(LabelsShown());
    menuActions.linkDistances->setChecked(LinkDistancesShown());
    menuActions.grid->setChecked(gridShown);
    menuActions.map->setChecked(mapShown);
    menuActions.edges->setChecked(toursShown);
    menuActions.zoomPrevious->setEnabled(CanZoomPrevious());
    menuActions.zoomOriginal->setEnabled(zoomed);
}
