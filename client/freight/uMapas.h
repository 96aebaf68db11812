// TfMapas: a plain form holding the map control inside a group box; the route
// map builds on it.
#pragma once
#include <QDialog>

class QGroupBox;
class QVBoxLayout;

namespace platform::mapa {
class MapaControle;
}

namespace trandor::client {

class TfMapas : public QDialog {
    Q_OBJECT
public:
    explicit TfMapas(QWidget* parent = nullptr);

    QVBoxLayout* LayoutForm = nullptr;
    QGroupBox* cxGroupBox1 = nullptr;
    platform::mapa::MapaControle* dxMapControl1 = nullptr;
};

} // namespace trandor::client
