#pragma once

// Inside the layer only: the windows that show a drag outline, one an edge.

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>

class TDragOutlineEdges
{
public:
    TDragOutlineEdges();

    // Shows the ring of the thickness along the inside of bounds (screen); hides it when empty.
    void Place(const QRect& bounds, int thickness);
    // The edge window that shows at the screen point, or none where what lies below shows.
    QWidget* EdgeAt(QPoint screen) const;

private:
    class Edge : public QWidget
    {
    public:
        Edge();

    protected:
        void paintEvent(QPaintEvent*) override;
    };

    // Top, bottom, left, right.
    std::array<Edge, 4> edges;
};
