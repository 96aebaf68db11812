/*
 * Builds a dialog in which one group box is filled by the map control; the layout and the group
 * box are public members, so a derived form can place its own parts around the map.
 */
#include "client/freight/uMapas.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/mapa/MapaControle.h"

namespace trandor::client {

TfMapas::TfMapas(QWidget* parent) : QDialog(parent)
{
    setObjectName("fMapas");
    setWindowTitle("Mapas");
    resize(1100, 700);
    LayoutForm = new QVBoxLayout(this);
    cxGroupBox1 = new QGroupBox(this);
    cxGroupBox1->setObjectName("cxGroupBox1");
    auto* l = new QVBoxLayout(cxGroupBox1);
    l->setContentsMargins(2, 2, 2, 2);
    dxMapControl1 = new platform::mapa::MapaControle(cxGroupBox1);
    dxMapControl1->setObjectName("dxMapControl1");
    l->addWidget(dxMapControl1);
    LayoutForm->addWidget(cxGroupBox1, 1);
}

} // namespace trandor::client
