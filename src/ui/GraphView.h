// CGraphView: the project's graph window. It draws the facilities, the tours, the link
// distances, the grid, the background map and the view limits of the project, keeps its
// own display settings and zoom, and repaints the rectangles the document's hints name.
// Mouse editing goes through the current mouse tool (GraphViewTool.h).
#pragma once

#include "ui/GraphViewDrawing.h"
#include "ui/ProjectView.h"
#include "ui/ViewMapping.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CRovanDoc;
class CNode;
class CTour;
class CGraphViewTool;
class QAction;
class QMenu;
class QPainter;

// The dialogs the mouse tools open; the tests put their own in.
struct SGraphViewDialogs {
    // The facility dialog in a mode (0 add, 1 edit, 2 delete, -1 none); true on OK.
    std::function<bool(QWidget*, CRovanDoc&, CNode&, int)> facility;
    // The distance dialog for a link; true when a distance was stored.
    std::function<bool(QWidget*, CRovanDoc&, CNode&, CNode&)> distance;
};
SGraphViewDialogs DefaultGraphViewDialogs();

class CGraphView : public QWidget, public IProjectView {
    Q_OBJECT
public:
    // Bits of the draw status.
    static constexpr unsigned kDrawLabels = 0x1;
    static constexpr unsigned kDrawLinkDistances = 0x10000;

    CGraphView(CRovanDoc* project, QWidget* parent = nullptr);
    ~CGraphView() override;

    CRovanDoc* GetProject() const { return project; }

    // --- display switches (each repaints the view)
    void ToggleLabels();
    bool LabelsShown() const { return (drawStatus & kDrawLabels) != 0; }
    void ToggleLinkDistances();
    bool LinkDistancesShown() const { return (drawStatus & kDrawLinkDistances) != 0; }
    void ToggleGrid();
    bool GridShown() const { return gridShown; }
    void ToggleMap();
    bool MapShown() const { return mapShown; }
    // The view menu's Edges switch: the tours' lines.
    void ToggleEdges();
    bool EdgesShown() const { return toursShown; }
    unsigned GetDrawStatus() const { return drawStatus; }
    int GetMapStyle() const { return mapAppearance.style; }
    void SetMapStyle(int style);
    // The map's style with the colours of every style, kept by this view.
    const SMapAppearance& GetMapAppearance() const { return mapAppearance; }
    void SetMapAppearance(const SMapAppearance& appearance);
    // "Map Style...": the dialog of styles and their colours.
    void EditMapStyle();

    // --- zoom: StartZoom lets the user drag the rectangle to show
    void StartZoom();
    bool IsZooming() const;
    // Shows the view rectangle whole and centred (the window's proportions may show more
    // around it), remembering the current one for ZoomPrevious. An empty rectangle is
    // ignored.
    void ZoomTo(const SRect& rect);
    void ZoomPrevious();
    void ZoomOriginal();
    bool CanZoomPrevious() const { return !zoomHistory.empty(); }
    bool IsZoomed() const { return zoomed; }
    // Scrolls a zoomed view by fractions of the visible width and height (positive: right
    // and down), as far as the unzoomed view reaches. The wheel scrolls this way
    // (vertically, or horizontally with Shift).
    void ScrollBy(double fractionX, double fractionY);
    // Zooms in (factor > 1) or out about a window point, which keeps showing the same view
    // point; the wheel with Ctrl zooms this way. Zooming out stops at the unzoomed view, in
    // at a few view units across. Like scrolling, it adds nothing to the zoom history.
    void ZoomAbout(const QPointF& windowPoint, double factor);
    // Moves a zoomed view by whole pixels (positive: the picture moves right and down),
    // within the reach of the unzoomed view; the middle button drags the picture this way.
    void PanBy(const QPoint& pixels);
    // The mapping of the window as it is now drawn.
    CViewMapping GetMapping() const;

    // --- editors of the project's display sizes, and the repaint command
    void EditLabelSize();
    void EditGridSize();
    void Redraw() override;

    // --- the picture for the clipboard and the printer
    void CopyToClipboard() const override;
    // The whole picture at the current zoom, filling the printer's page.
    void PrintPage(QPainter& painter, QPrinter& printer) const override;
    // Draws the whole picture at the current zoom into the target rectangle of the painter.
    void Render(QPainter& painter, const QRect& target) const;
    // The current zoom's picture as an image of the given size.
    QImage RenderImage(const QSize& size) const;

    // --- document hints
    void OnUpdate(IDocumentObserver* sender, EViewHint hint, CObject* object) override;

    // --- mouse editing
    // The active mouse tool (never null): the view hands every mouse event to it.
    CGraphViewTool& GetTool() const { return *tool; }
    void SetTool(std::unique_ptr<CGraphViewTool> newTool);
    // The facility whose symbol rectangle holds the view point, first in project order.
    CNode* FindFacilityAt(const SPoint& point) const;
    // True while a facility drag is under way: labels are then left out of the picture.
    bool IsDragging() const { return dragging; }
    void SetDragging(bool flag) { dragging = flag; }
    // The view menu ("Node &Labels" ... "&Redraw"), built on first use.
    QMenu* GetViewMenu();
    // The facility menu ("Edit", "Delete") and the link menu ("Edit").
    QMenu* GetFacilityMenu();
    QMenu* GetLinkMenu();
    // A pop-up menu's command (the registry's pop-up ids): sent to whoever listens to
    // CommandRequested, else carried out here.
    void RunPopupCommand(int id);

    // --- what the mouse tools use
    // The view point under a window point, rounded to whole view units, and unrounded.
    SPoint ViewPointAt(const QPointF& windowPoint) const;
    QPointF ExactViewPointAt(const QPointF& windowPoint) const;
    // The drawing area (view units): mouse editing happens inside it, edges included.
    SRect GetDrawingArea() const;
    bool IsInside(const SPoint& point) const;
    // Replaces the tool once the event being handled is done.
    void SwitchTool(std::unique_ptr<CGraphViewTool> newTool);
    // Puts in the tool of the project's editing mode (adding, picking a facility or a
    // link, the manual build); a zoom or drag under way keeps its tool.
    void SyncToolWithProject();
    const SGraphViewDialogs& GetDialogs() const { return dialogs; }
    void SetDialogs(SGraphViewDialogs newDialogs) { dialogs = std::move(newDialogs); }
    // The copy a drag shows over the picture, or null; InvalidateDragCopy shows again what
    // lies under a rectangle of it without drawing the picture anew.
    void SetDragCopy(const CNode* copy);
    void InvalidateDragCopy(const SRect& symbolRect);
    // Paints at once what is invalidated.
    void RepaintPending();
    // The window region the last paint drew the picture in (the rest it only showed again).
    const QRegion& GetLastDrawnRegion() const { return lastDrawnRegion; }
    // How many times the view has painted.
    int64_t GetPaintCount() const { return paintCount; }

    // The link rule of the right button: a link a-b is hit by a view point in the box of
    // its ends that lies at most tolerance from the line through them; a horizontal link's
    // box reaches tolerance above and below, a vertical one's left and right.
    static bool IsLinkHit(const SPoint& a, const SPoint& b, const QPointF& point,
                          double tolerance = kLinkTolerance);
    static constexpr double kLinkTolerance = 25.0;
    // The first link of the current tour (of two facilities or more, the link from the last
    // back to the first included) that the view point hits.
    bool FindLinkAt(const QPointF& point, CNode*& from, CNode*& to) const;

signals:
    // The view menu's Print command, for the window that owns printing.
    void PrintRequested();
    // The world coordinates under the mouse pointer, as the status bar shows them; empty
    // when the pointer leaves the view.
    void PointerMoved(const QString& position);
    // A pop-up menu's command, for the window that dispatches commands.
    void CommandRequested(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Invalidates the device rectangle that covers a view rectangle.
    void InvalidateViewRect(const SRect& rect, bool erase);
    void InvalidateDeviceRect(const QRect& rect, bool erase);
    // Invalidates the window; with repaintNow the picture is drawn before returning.
    void InvalidateAll(bool erase, bool repaintNow = false);
    // The limits with a margin, so that the outline and the symbols on it show whole.
    SRect GetOriginalRect() const;
    SGraphPictureOptions GetPictureOptions() const;
    void ToggleSwitch(bool& flag);
    void PrintPicture();
    void UpdateViewMenu();
    // After every event the tool handled: a tool that finished gives way to the pointer.
    void RetireFinishedTool();
    // The right button's release: picks a facility or a link and opens its menu, or the
    // view menu; with Ctrl, picks the ends of a link for the distance dialog.
    void RightButtonUp(QMouseEvent& event);
    // Runs an event's action; a refusal ends it quietly, a failure is shown.
    void Guarded(const std::function<void()>& action);
    void PopupAt(QMenu* menu, const QPoint& globalPosition);
    // The visible rectangle moved by whole view units, kept within the unzoomed view's
    // reach along each axis where it fits.
    SRect ShiftedWithinBounds(const SRect& rect, int64_t dx, int64_t dy) const;
    // Shows the whole window's rectangle of view units, or the unzoomed view when that
    // rectangle covers it.
    void ShowWindowRect(double left, double top, double right, double bottom);
    QString FormatPointerPosition(const QPointF& windowPoint) const;

    CRovanDoc* project;
    unsigned drawStatus = 0;
    bool gridShown = false;
    bool mapShown = false;
    bool toursShown = true;
    SMapAppearance mapAppearance; // style 0 at first showing
    bool dragging = false;
    bool zoomed = false;
    SRect visibleRect;
    // A middle-button drag: where it started and the visible rectangle then.
    bool panning = false;
    QPoint panOrigin;
    SRect panStartRect;
    // Earlier visible rectangles; an empty one stands for the unzoomed view.
    std::vector<SRect> zoomHistory;
    std::unique_ptr<CGraphViewTool> tool;
    std::unique_ptr<CGraphViewTool> pendingTool;
    SGraphViewDialogs dialogs;
    const CNode* dragCopy = nullptr;
    // Invalidated only to show again the picture under the drag copy.
    QRegion overlayRegion;
    QRegion lastDrawnRegion;
    int64_t paintCount = 0;
    QMenu* facilityMenu = nullptr;
    int busyDepth = 0;
    QMenu* linkMenu = nullptr;
    // What was invalidated since the last paint, with and without erasing. Parts of a paint
    // that were only invalidated without erasing are drawn over the old picture.
    QRegion eraseRegion;
    QRegion keepRegion;
    QImage picture;
    mutable CGraphPictureDrawer drawer;
    QMenu* viewMenu = nullptr;
    struct SViewMenuActions {
        QAction *labels, *linkDistances, *grid, *map, *edges, *zoom, *zoomPrevious, *zoomOriginal;
    } menuActions{};
};
