#include "ui/GraphViewTool.h"

#include "ui/GraphView.h"

CZoomTool::CZoomTool(CGraphView& view) : CGraphViewTool(view) {}
CZoomTool::~CZoomTool() = default;
bool CZoomTool::MousePress(QMouseEvent&) { return false; }
bool CZoomTool::MouseMove(QMouseEvent&) { return false; }
bool CZoomTool::MouseRelease(QMouseEvent&) { return false; }
bool CZoomTool::KeyPress(QKeyEvent&) { return false; }
void CZoomTool::Finish() {}
