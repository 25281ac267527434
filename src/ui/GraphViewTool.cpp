#include "ui/GraphViewTool.h"

#include "ui/GraphView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

CZoomTool::CZoomTool(CGraphView& view)
    : CGraphViewTool(view), band(new QRubberBand(QRubberBand::Rectangle, &view)) {}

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
    band->setGeometry(QRect(origin, QSize()));
    band->show();
    return true;
}

bool CZoomTool::MouseMove(QMouseEvent& event) {
    if (!pressed)
        return false;
    band->setGeometry(QRect(origin, event.position().toPoint()).normalized());
    return true;
}

bool CZoomTool::MouseRelease(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        GiveUp();
        return true;
    }
    if (!pressed || event.button() != Qt::LeftButton)
        return pressed;
    pressed = false;
    band->hide();
    const QRect dragged = QRect(origin, event.position().toPoint()).normalized();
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

void CZoomTool::GiveUp() {
    pressed = false;
    band->hide();
    Finish();
}
