// Mouse tools of the graph view. The view hands every mouse, key and context-menu event
// to its current tool, so each way of using the mouse (plain pointing, zooming, and the
// editing modes of the project: adding, dragging, picking, manual build) lives in a
// class of its own. A tool that is done calls Finish(); the view then goes back to the
// pointer tool once the event has been handled.
#pragma once

#include "model/Node.h"

#include <QPoint>
#include <QRect>
#include <Qt>

class CGraphView;
class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QRubberBand;

class CGraphViewTool {
public:
    explicit CGraphViewTool(CGraphView& view) : view(view) {}
    virtual ~CGraphViewTool() = default;
    CGraphViewTool(const CGraphViewTool&) = delete;
    CGraphViewTool& operator=(const CGraphViewTool&) = delete;

    // Each handler returns true when it used the event.
    virtual bool MousePress(QMouseEvent& /*event*/) { return false; }
    virtual bool MouseMove(QMouseEvent& /*event*/) { return false; }
    virtual bool MouseRelease(QMouseEvent& /*event*/) { return false; }
    virtual bool KeyPress(QKeyEvent& /*event*/) { return false; }
    // The keyboard's menu request; false lets the view show its own menu. (The right
    // button's release comes to MouseRelease, and unhandled opens the view menu.)
    virtual bool ContextMenu(QContextMenuEvent& /*event*/) { return false; }
    virtual Qt::CursorShape GetCursor() const { return Qt::ArrowCursor; }
    virtual bool IsZoomTool() const { return false; }
    // Which of the project's editing modes the tool serves; the view replaces a tool
    // whose mode the project has left (unless the tool is transient).
    enum class EKind { kPointer, kZoom, kDrag, kAdd, kPickFacility, kPickLink, kManualBuild };
    virtual EKind GetKind() const = 0;
    // A tool the view's own actions started (zoom, drag): it keeps its place until done.
    virtual bool IsTransient() const { return false; }
    bool IsFinished() const { return finished; }

protected:
    void Finish() { finished = true; }
    CGraphView& view;

private:
    bool finished = false;
};

// The tool when nothing special is under way: the left button down on a facility starts
// dragging it.
class CPointerTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
    bool MousePress(QMouseEvent& event) override;
    EKind GetKind() const override { return EKind::kPointer; }
};

// Dragging a facility: a copy of it follows the mouse (drawn inverted over the picture,
// labels left out), held inside the drawing area; the release moves the facility there.
// The mouse is captured and the cursor hidden and kept inside the drawing area meanwhile.
// A release outside the drawing area, or Esc, ends the drag without moving anything.
class CDragFacilityTool : public CGraphViewTool {
public:
    CDragFacilityTool(CGraphView& view, CNode& facility);
    ~CDragFacilityTool() override;
    bool MousePress(QMouseEvent& event) override;
    bool MouseMove(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    bool ContextMenu(QContextMenuEvent& event) override;
    Qt::CursorShape GetCursor() const override { return Qt::BlankCursor; }
    EKind GetKind() const override { return EKind::kDrag; }
    bool IsTransient() const override { return true; }

    const CNode& GetCopy() const { return copy; }
    const CNode& GetFacility() const { return facility; }
    // Where the copy goes for a view point inside the drawing area: the point, kept so
    // far from each edge that the copy's symbol stays a unit inside.
    static SPoint ClampToArea(SPoint point, const SRect& area, int32_t symbolSize);

private:
    void EndDrag();
    void KeepCursorInside();
    CNode& facility;
    CNode copy;
    QRect confinement; // the drawing area on the screen
    bool active = true;
};

// Adding: a click inside the drawing area makes a facility there and opens the facility
// dialog in add mode; OK adds it to the project, Cancel discards it. Either way adding
// ends. Esc gives up.
class CAddFacilityTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
    bool MousePress(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    Qt::CursorShape GetCursor() const override { return Qt::CrossCursor; }
    EKind GetKind() const override { return EKind::kAdd; }
};

// Edit Facility and Delete Facility: a click on a facility opens the facility dialog on it
// in the project's mode. Esc gives up.
class CPickFacilityTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
    bool MousePress(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    Qt::CursorShape GetCursor() const override { return Qt::PointingHandCursor; }
    EKind GetKind() const override { return EKind::kPickFacility; }
};

// Distance: a click on a facility picks the link's first end, a click on another one its
// second end, and the distance dialog opens for the pair. Esc gives up.
class CPickLinkTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
    bool MousePress(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    Qt::CursorShape GetCursor() const override { return Qt::PointingHandCursor; }
    EKind GetKind() const override { return EKind::kPickLink; }
};

// The manual build: each click on a facility starts, extends, takes back or closes the
// tour (the project's four steps); Esc closes it. The cursor shows whether the pointer is
// inside the drawing area.
class CManualBuildTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
    bool MousePress(QMouseEvent& event) override;
    bool MouseMove(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    Qt::CursorShape GetCursor() const override { return Qt::UpArrowCursor; }
    EKind GetKind() const override { return EKind::kManualBuild; }
    static constexpr Qt::CursorShape kOutsideCursor = Qt::ForbiddenCursor;
};

// Zoom to a dragged rectangle: the left button down starts a rubber band and its release
// shows the rectangle. Esc or the right button gives up (without a menu). A rectangle smaller than
// a few pixels is taken for a slip of the mouse and the tool keeps waiting for a real one.
class CZoomTool : public CGraphViewTool {
public:
    static constexpr int kMinimumDragPixels = 4;

    explicit CZoomTool(CGraphView& view);
    ~CZoomTool() override;
    bool MousePress(QMouseEvent& event) override;
    bool MouseMove(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    bool ContextMenu(QContextMenuEvent& event) override;
    Qt::CursorShape GetCursor() const override { return Qt::CrossCursor; }
    bool IsZoomTool() const override { return true; }
    EKind GetKind() const override { return EKind::kZoom; }
    bool IsTransient() const override { return true; }

private:
    void GiveUp();
    QRubberBand* band = nullptr;
    QPoint origin;
    bool pressed = false;
};
