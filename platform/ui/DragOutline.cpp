/*
 * Shows a rectangular outline with four thin frameless windows, each painting its own part of a
 * checkered pattern. TDragOutline remembers the rectangle and passes it to TDragOutlineEdges,
 * which works out the four strips and moves, shows or hides the windows.
 */
#include "platform/ui/DragOutline.h"

#include "platform/ui/DragOutlineEdges.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <algorithm>

TDragOutlineEdges::Edge::Edge()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput | Qt::WindowStaysOnTopHint)
{
    // Showing an edge must not take the activation from the window being dragged.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TDragOutlineEdges::Edge::paintEvent(QPaintEvent*)
{
    // Dark where the screen's column and row add up to an even number, light elsewhere.
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::white);
    tile.setPixel(0, 0, qRgb(0, 0, 0));
    tile.setPixel(1, 1, qRgb(0, 0, 0));
    QPainter painter(this);
    // Shifts the tile by the parity of the window's position so that neighbouring edges match. At
    // (3, 2) the sum is odd and the origin moves by one, making the window's first pixel light.
    painter.setBrushOrigin(QPoint((x() + y()) & 1, 0));
    painter.fillRect(rect(), QBrush(tile));
}

TDragOutlineEdges::TDragOutlineEdges() = default;

void TDragOutlineEdges::Place(const QRect& bounds, int thickness)
{
    if (bounds.isEmpty()) {
        for (Edge& edge : edges)
            edge.hide();
        return;
    }
    // Never more than half across, so that the edges do not overlap.
    const int across = std::clamp(thickness, 1, std::max(1, std::min(bounds.width(), bounds.height()) / 2));
    // The side strips fill only the gap between top and bottom. A 40 by 6 rectangle with thickness
    // 4 gets across = 3 and between = 0, so the sides are empty and are hidden below.
    const int between = std::max(0, bounds.height() - 2 * across);
    const std::array<QRect, 4> places = {
        QRect(bounds.left(), bounds.top(), bounds.width(), across),
        QRect(bounds.left(), bounds.bottom() + 1 - across, bounds.width(), across),
        QRect(bounds.left(), bounds.top() + across, across, between),
        QRect(bounds.right() + 1 - across, bounds.top() + across, across, between)};
    for (size_t i = 0; i < edges.size(); ++i) {
        edges[i].setGeometry(places[i]);
        edges[i].setVisible(!places[i].isEmpty());
    }
}

QWidget* TDragOutlineEdges::EdgeAt(QPoint screen) const
{
    for (const Edge& edge : edges)
        if (edge.isVisible() && edge.geometry().contains(screen))
            return const_cast<Edge*>(&edge);
    return nullptr;
}

TDragOutline::TDragOutline() : edges(std::make_unique<TDragOutlineEdges>()) {}

TDragOutline::~TDragOutline() = default;

void TDragOutline::Move(const TRect& Bounds, int Thickness)
{
    // Any rectangle without area is stored as the empty one, matching the hidden state that Place
    // gives it.
    bounds = Bounds.Width() > 0 && Bounds.Height() > 0 ? Bounds : TRect{};
    edges->Place(QRect(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height()), Thickness);
}
