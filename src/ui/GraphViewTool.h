// Mouse tools of the graph view. The view hands every mouse, key and context-menu event
// to its current tool, so each way of using the mouse (plain pointing, zooming, and the
// editing modes of the project: adding, dragging, picking, manual build) lives in a
// class of its own. A tool that is done calls Finish(); the view then goes back to the
// pointer tool once the event has been handled.
#pragma once

#include <QPoint>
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
    bool IsFinished() const { return finished; }

protected:
    void Finish() { finished = true; }
    CGraphView& view;

private:
    bool finished = false;
};

// The tool when nothing special is under way. Mouse editing of the project (adding,
// dragging, picking facilities and links, the manual build) is to come here or in tools
// of its own beside it.
class CPointerTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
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

private:
    void GiveUp();
    QRubberBand* band = nullptr;
    QPoint origin;
    bool pressed = false;
};
