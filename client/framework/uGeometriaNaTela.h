// Where a window goes to fit the free area of its screen: its size (as large
// as it wants, never larger than the area less the window manager's frame)
// and the place of its frame (the whole frame, title bar included, inside the
// area). The base forms use it each time they are shown.
#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace trandor::client {

struct TGeometriaNaTela {
    QSize tamanho;     // of the window, without its frame
    QPoint posicao;    // of the frame's top-left corner
};

// `posicao` where the frame is now (or where the window was asked to go),
// `tamanho` its size now, `desejado` what its content asks, `moldura` the
// frame's width and height.
TGeometriaNaTela GeometriaNaTela(const QRect& livre, const QPoint& posicao, const QSize& tamanho,
                                 const QSize& desejado, const QSize& moldura);

} // namespace trandor::client
