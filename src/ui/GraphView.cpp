#include "ui/GraphView.h"

#include "model/RovanDoc.h"
#include "ui/GraphViewTool.h"

#include <QImage>
#include <QPainter>

CGraphView::CGraphView(CRovanDoc* project, QWidget* parent)
    : QWidget(parent), project(project), tool(std::make_unique<CPointerTool>(*this)) {}

CGraphView::~CGraphView() = default;

void CGraphView::ToggleLabels() { drawStatus ^= kDrawLabels; update(); }
void CGraphView::ToggleLinkDistances() { drawStatus ^= kDrawLinkDistances; update(); }
void CGraphView::ToggleGrid() { gridShown = !gridShown; update(); }
void CGraphView::ToggleMap() { mapShown = !mapShown; update(); }
void CGraphView::SetMapStyle(int style) { mapStyle = style; }
void CGraphView::StartZoom() {}
bool CGraphView::IsZooming() const { return false; }
void CGraphView::ZoomTo(const SRect&) {}
void CGraphView::ZoomPrevious() {}
void CGraphView::ZoomOriginal() {}
CViewMapping CGraphView::GetMapping() const { return {}; }
void CGraphView::EditLabelSize() {}
void CGraphView::EditGridSize() {}
void CGraphView::Redraw() { update(); }
void CGraphView::CopyToClipboard() {}
void CGraphView::Render(QPainter&, const QRect&) const {}
QImage CGraphView::RenderImage(const QSize& size) const { return QImage(size, QImage::Format_RGB32); }
void CGraphView::OnUpdate(IDocumentObserver*, long, CObject*) { update(); }
void CGraphView::SetTool(std::unique_ptr<CGraphViewTool> newTool) { tool = std::move(newTool); }
CNode* CGraphView::FindFacilityAt(const SPoint&) const { return nullptr; }
QMenu* CGraphView::GetViewMenu() { return nullptr; }
void CGraphView::paintEvent(QPaintEvent*) {}
void CGraphView::resizeEvent(QResizeEvent*) {}
void CGraphView::mousePressEvent(QMouseEvent*) {}
void CGraphView::mouseMoveEvent(QMouseEvent*) {}
void CGraphView::mouseReleaseEvent(QMouseEvent*) {}
void CGraphView::keyPressEvent(QKeyEvent*) {}
void CGraphView::contextMenuEvent(QContextMenuEvent*) {}
