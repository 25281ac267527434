/*
 * Turns mouse and key events on the graph view into edits of the project and into zooming. Event
 * positions are converted to view units before facilities are looked for, and to world units only
 * when a facility is placed. Apart from the start of a facility drag, a press is merely claimed or
 * begins the zoom band, and the release does the work. The editing modes are flags in the project,
 * so the tools clear them as they end, partly through small guard objects that act on every
 * return. Finish() only sets a flag, so a handler can go on using its tool after calling it.
 */
#include "ui/GraphViewTool.h"

#include "model/RovanDoc.h"
#include "ui/FacilityDialogs.h"
#include "ui/GraphView.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

#include <memory>

namespace {
void Beep() {
    QApplication::beep();
}

bool IsLeft(const QMouseEvent& event) {
    return event.button() == Qt::LeftButton;
}

// Esc in a picking or adding mode: the mode ends and nothing is picked.
bool GiveUpOnEscape(CGraphView& view, QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape)
        return false;
    // Finish() is not called here: the view replaces the tool because the project has left its
    // mode.
    view.GetProject()->ClearEditModes();
    return true;
}
} // namespace

// ---------------------------------------------------------------- pointer and drag

bool CPointerTool::MousePress(QMouseEvent& event) {
    if (!IsLeft(event))
        return false;
    CRovanDoc& project = *view.GetProject();
    // An algorithm at a pause works on the facilities' places.
    if (project.IsAlgorithmRunning())
        return false;
    const SPoint point = view.ViewPointAt(event.position());
    if (!view.IsInside(point))
        return false;
    CNode* facility = view.FindFacilityAt(point);
    if (facility == nullptr)
        return false;
    Beep();
    // The view takes over the new tool, so nothing of this one is touched after the switch.
    view.SwitchTool(std::make_unique<CDragFacilityTool>(view, *facility));
    return true;
}

// Works on a copy of the facility, so the original keeps its place until the release. The view is
// given a pointer to that copy, which must be withdrawn before the tool goes; EndDrag does that.
CDragFacilityTool::CDragFacilityTool(CGraphView& view, CNode& facility)
    : CGraphViewTool(view), facility(facility), copy(facility) {
    view.SetDragCopy(&copy);
    view.grabMouse();
    view.setCursor(Qt::BlankCursor);
    // Zoomed in, the drawing area can reach beyond the widget, so only its visible part confines
    // the cursor. The result is in screen coordinates, as QCursor works in those.
    const QRect area = view.GetMapping().ToDevice(view.GetDrawingArea()) & view.rect();
    confinement = QRect(view.mapToGlobal(area.topLeft()), area.size());
    KeepCursorInside();
}

// Covers a tool that is dropped in the middle of a drag: without this the view would keep a
// pointer to a dead copy and the mouse would stay captured.
CDragFacilityTool::~CDragFacilityTool() {
    EndDrag();
}

// Takes back what the constructor set up, once only. A release or Esc calls it and the destructor
// calls it again; without the flag, that second call would reset the cursor and the mouse capture
// after another tool may have set them.
void CDragFacilityTool::EndDrag() {
    if (!active)
        return;
    active = false;
    view.SetDragCopy(nullptr);
    view.releaseMouse();
    view.setCursor(Qt::ArrowCursor);
}

void CDragFacilityTool::KeepCursorInside() {
    // std::clamp needs its lower bound not to exceed the upper one, which an empty rectangle does
    // not give.
    if (confinement.isEmpty())
        return;
    const QPoint at = QCursor::pos();
    // QRect's right and bottom are the last pixels inside, so both bounds are allowed places: left
    // 100 and width 50 hold x within 100 to 149.
    const QPoint held(std::clamp(at.x(), confinement.left(), confinement.right()),
                      std::clamp(at.y(), confinement.top(), confinement.bottom()));
    if (held != at)
        QCursor::setPos(held);
}

// With an area from 0 to 100 and s = 5, x = 97 becomes 94 and x = 3 becomes 6, so results lie
// within 6 to 94. In an area too narrow for both limits the left and top ones win, being applied
// last.
SPoint CDragFacilityTool::ClampToArea(SPoint point, const SRect& area, int32_t s) {
    if (point.x >= area.right - s)
        point.x = area.right - s - 1;
    if (point.x <= area.left + s)
        point.x = area.left + s + 1;
    if (point.y >= area.bottom - s)
        point.y = area.bottom - s - 1;
    if (point.y <= area.top + s)
        point.y = area.top + s + 1;
    return point;
}

// Further presses during the drag are swallowed, so that another button starts nothing else.
bool CDragFacilityTool::MousePress(QMouseEvent& /*event*/) {
    return true;
}

bool CDragFacilityTool::MouseMove(QMouseEvent& event) {
    KeepCursorInside();
    const SPoint point = view.ViewPointAt(event.position());
    if (!view.IsInside(point))
        return true;
    const SPoint held = ClampToArea(point, view.GetDrawingArea(), copy.symbolSize);
    // Sliding along an edge often gives the same clamped point again; nothing needs repainting
    // then.
    if (held == copy.viewPoint)
        return true;
    // The old rectangle is invalidated before the copy moves and the new one after it; without the
    // first call the copy would leave a trace behind.
    view.InvalidateDragCopy(copy.symbolRect);
    copy.viewPoint = held;
    copy.SetSymbolSize(copy.symbolSize); // the rectangle follows the point
    view.InvalidateDragCopy(copy.symbolRect);
    return true;
}

bool CDragFacilityTool::MouseRelease(QMouseEvent& event) {
    // Releasing another button does not end the drag.
    if (!IsLeft(event))
        return true;
    const SPoint point = view.ViewPointAt(event.position());
    // The copy is withdrawn and the mouse and cursor given back before the move, because a refused
    // move shows a message.
    EndDrag();
    Finish();
    if (!view.IsInside(point))
        return true; // no place to move to: the facility stays
    CRovanDoc& project = *view.GetProject();
    // The distances stay as they are; a place outside the world limits is refused with
    // the facility's message and the facility stays.
    project.MoveFacility(facility, project.ViewToWorld(point));
    view.Redraw();
    return true;
}

bool CDragFacilityTool::KeyPress(QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape)
        return true;
    EndDrag();
    Finish();
    return true;
}

bool CDragFacilityTool::ContextMenu(QContextMenuEvent& /*event*/) {
    return true;
}

// ---------------------------------------------------------------- adding

bool CAddFacilityTool::MousePress(QMouseEvent& event) {
    return IsLeft(event);
}

bool CAddFacilityTool::MouseRelease(QMouseEvent& event) {
    if (!IsLeft(event))
        return false;
    const SPoint point = view.ViewPointAt(event.position());
    if (!view.IsInside(point))
        return true; // a click outside adds nothing and adding goes on
    view.setCursor(Qt::ArrowCursor);
    view.releaseMouse();
    CRovanDoc& project = *view.GetProject();
    // Ends adding on every way out from here, Cancel in the dialog included.
    struct SAddingEnd {
        CRovanDoc& project;
        ~SAddingEnd() { project.SetIsAdding(false); }
    } end{project};
    Finish();
    // The new facility belongs to this function while the dialog is open: Cancel destroys it, and
    // OK passes it on to the project through release().
    auto facility =
        std::make_unique<CNode>(project, project.ViewToWorld(point), project.GetDefaultVertexSize(),
                                0, CPRGB::FromPaletteIndex(kNewFacilityColorIndex), "", "");
    if (!view.GetDialogs().facility(&view, project, *facility, kFacilityAdd))
        return true;
    // Adding ends before the project takes the facility, not just when the guard runs at the
    // return.
    project.SetIsAdding(false);
    project.AddNewFacility(facility.release());
    return true;
}

bool CAddFacilityTool::KeyPress(QKeyEvent& event) {
    return GiveUpOnEscape(view, event);
}

// ---------------------------------------------------------------- picking

bool CPickFacilityTool::MousePress(QMouseEvent& event) {
    return IsLeft(event);
}

bool CPickFacilityTool::MouseRelease(QMouseEvent& event) {
    if (!IsLeft(event))
        return false;
    const SPoint point = view.ViewPointAt(event.position());
    if (!view.IsInside(point))
        return true;
    CNode* facility = view.FindFacilityAt(point);
    // A click on empty ground keeps the mode, so the user can try again.
    if (facility == nullptr)
        return true;
    Beep();
    CRovanDoc& project = *view.GetProject();
    // Read before any flag is cleared; editing wins if both flags are set.
    const int mode = project.IsEditing()    ? kFacilityEdit
                     : project.IsDeleting() ? kFacilityDelete
                                            : kFacilityNone;
    // These modes end before the dialog opens, while the editing and deleting flags stay set until
    // it has closed and the guard runs.
    project.SetIsAdding(false);
    project.SetIsFindingNode(false);
    project.SetIsFindingLinkFromObject(false);
    project.SetIsFindingLinkToObject(false);
    // The mode serves this one pick: a later by-label command starts from none.
    struct SModeEnd {
        CRovanDoc& project;
        ~SModeEnd() {
            project.SetIsEditing(false);
            project.SetIsDeleting(false);
        }
    } end{project};
    Finish();
    view.GetDialogs().facility(&view, project, *facility, mode);
    return true;
}

bool CPickFacilityTool::KeyPress(QKeyEvent& event) {
    return GiveUpOnEscape(view, event);
}

bool CPickLinkTool::MousePress(QMouseEvent& event) {
    return IsLeft(event);
}

// One tool serves both clicks, and the project's flags tell which end is awaited. The first click
// stores an end and switches the flags without finishing the tool; the second stores the other
// end, finishes and opens the dialog.
bool CPickLinkTool::MouseRelease(QMouseEvent& event) {
    if (!IsLeft(event))
        return false;
    const SPoint point = view.ViewPointAt(event.position());
    if (!view.IsInside(point))
        return true;
    CRovanDoc& project = *view.GetProject();
    for (CNode* facility : project.facilities) {
        const SRect& box = facility->symbolRect;
        // The right and bottom edges are outside: a box from 10 to 20 holds 10 but not 20, so
        // symbols that merely touch never both match.
        if (point.x < box.left || point.x >= box.right || point.y < box.top ||
            point.y >= box.bottom)
            continue;
        if (project.IsFindingLinkFromObject()) {
            Beep();
            project.linkFromObject = facility;
            project.SetIsFindingLinkFromObject(false);
            project.SetIsFindingLinkToObject(true);
            // Returning here keeps one click from supplying both ends.
            return true;
        }
        if (project.IsFindingLinkToObject()) {
            // A link runs between two facilities: the first end is passed over.
            auto* from = dynamic_cast<CNode*>(project.linkFromObject);
            // The search goes on after the first end, so another facility overlapping it can still
            // be picked at this point.
            if (from == nullptr || from == facility)
                continue;
            Beep();
            project.SetIsFindingLinkToObject(false);
            project.SetIsFindingLink(false);
            project.linkToObject = facility;
            Finish();
            view.GetDialogs().distance(&view, project, *from, *facility);
            return true;
        }
    }
    return true;
}

bool CPickLinkTool::KeyPress(QKeyEvent& event) {
    return GiveUpOnEscape(view, event);
}

// ---------------------------------------------------------------- the manual build

bool CManualBuildTool::MousePress(QMouseEvent& event) {
    return IsLeft(event);
}

// The move is reported as unused, so the view still handles it after the cursor is set.
bool CManualBuildTool::MouseMove(QMouseEvent& event) {
    view.setCursor(view.IsInside(view.ViewPointAt(event.position())) ? GetCursor()
                                                                     : kOutsideCursor);
    return false;
}

// reportFields[0] holds the tour's first facility, reportFacilityA the latest and reportFacilityB
// the one before it. Clicking P, then Q, starts at P and appends Q with A = Q and B = P; another
// click on Q takes it back, while a click on P closes the tour.
bool CManualBuildTool::MouseRelease(QMouseEvent& event) {
    if (!IsLeft(event))
        return false;
    const SPoint point = view.ViewPointAt(event.position());
    CRovanDoc& project = *view.GetProject();
    if (!view.IsInside(point) || !project.isBuildingManually)
        return true;
    for (CNode* facility : project.facilities) {
        const SRect& box = facility->symbolRect;
        if (point.x < box.left || point.x >= box.right || point.y < box.top ||
            point.y >= box.bottom)
            continue;
        CNode* first = project.reportFields[0];
        if (first == nullptr) {
            Beep();
            project.reportFacilityA = project.reportFacilityB = project.reportFields[0] = facility;
            project.StartManualTour();
            return true;
        }
        // Tested before the closing case: while the first facility is also the latest, a click on
        // it takes it back instead of closing the tour.
        if (facility == project.reportFacilityA) {
            Beep();
            project.RemoveLastManualFacility();
            return true;
        }
        if (facility->tourVisits <= 0 || facility == first) {
            Beep();
            // The project's steps take no arguments, so both fields are moved on before the call,
            // B first because it needs the old A.
            project.reportFacilityB = project.reportFacilityA;
            project.reportFacilityA = facility;
            if (facility->tourVisits <= 0)
                project.AppendManualFacility();
            else
                project.FinishManualTour();
            return true;
        }
        // On the tour, neither first nor last: passed over.
    }
    return true;
}

bool CManualBuildTool::KeyPress(QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape && view.GetProject()->isBuildingManually)
        view.GetProject()->FinishManualTour();
    return false; // the key goes on as usual
}

// ---------------------------------------------------------------- zoom

CZoomTool::CZoomTool(CGraphView& view)
    : CGraphViewTool(view), band(new QRubberBand(QRubberBand::Rectangle, &view)) {}

// The band is a child of the view and would otherwise stay there, hidden, until the view itself
// goes.
CZoomTool::~CZoomTool() {
    delete band;
}

bool CZoomTool::MousePress(QMouseEvent& event) {
    if (event.button() == Qt::RightButton)
        return true; // gives up on the release
    if (event.button() != Qt::LeftButton)
        return false;
    origin = event.position().toPoint();
    pressed = true;
    // Starts without a size, so the rectangle of an earlier drag that was too small does not show
    // again.
    band->setGeometry(QRect(origin, QSize()));
    band->show();
    return true;
}

bool CZoomTool::MouseMove(QMouseEvent& event) {
    if (!pressed)
        return false;
    // Dragging up or to the left gives a negative size, which normalized() turns round.
    band->setGeometry(QRect(origin, event.position().toPoint()).normalized());
    return true;
}

bool CZoomTool::MouseRelease(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        GiveUp();
        return true;
    }
    // Another button's release is swallowed during a drag and left to the view otherwise.
    if (!pressed || event.button() != Qt::LeftButton)
        return pressed;
    pressed = false;
    band->hide();
    const QRect dragged = QRect(origin, event.position().toPoint()).normalized();
    // QRect counts both corner pixels: dragging right from x = 10 to 12 is 3 wide and refused, to
    // 13 is 4 and enough. Both sides must pass, and as Finish() has not been called the tool stays
    // ready.
    if (dragged.width() < kMinimumDragPixels || dragged.height() < kMinimumDragPixels)
        return true;
    Finish();
    view.ZoomTo(view.GetMapping().ToView(dragged));
    return true;
}

bool CZoomTool::KeyPress(QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape)
        return false;
    GiveUp();
    return true;
}

bool CZoomTool::ContextMenu(QContextMenuEvent& /*event*/) {
    // No menu while a zoom rectangle is awaited.
    return true;
}

// Also serves when no drag has begun, as hiding a hidden band does nothing.
void CZoomTool::GiveUp() {
    pressed = false;
    band->hide();
    Finish();
}
