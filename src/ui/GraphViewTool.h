// Mouse tools of the graph view. The view hands every mouse and key event to its current
// tool, so each way of using the mouse (plain pointing, zooming, and the editing modes of
// the project: adding, dragging, picking, manual build) lives in a class of its own.
#pragma once

#include "model/baselib/LonLat.h"

#include <QPoint>

class CGraphView;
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
    // True for the tool of a zoom rectangle.
    virtual bool IsZoomTool() const { return false; }

protected:
    CGraphView& view;
};

// The tool when nothing special is under way. Mouse editing of the project (adding,
// dragging, picking facilities and links, the manual build) is to come here or in tools
// of its own beside it.
class CPointerTool : public CGraphViewTool {
public:
    using CGraphViewTool::CGraphViewTool;
};

// Zoom to a dragged rectangle: the left button down starts a rubber band, the release
// shows the rectangle. Esc or the right button gives up. Either way the view returns to
// its pointer tool.
class CZoomTool : public CGraphViewTool {
public:
    explicit CZoomTool(CGraphView& view);
    ~CZoomTool() override;
    bool MousePress(QMouseEvent& event) override;
    bool MouseMove(QMouseEvent& event) override;
    bool MouseRelease(QMouseEvent& event) override;
    bool KeyPress(QKeyEvent& event) override;
    bool IsZoomTool() const override { return true; }

private:
    void Finish();
    QRubberBand* band = nullptr;
    QPoint origin;
    bool pressed = false;
};
