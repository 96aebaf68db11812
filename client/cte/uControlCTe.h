// TControlCTe: the control set of the CT-e record: binds the CT-e fields to
// the edit screen's controls (or, in quick entry, to the wizard's), loads
// and validates them in a fixed order and writes them back with the taker,
// the fixed values of quick entry, the invoice and the other places.
#pragma once
#include "client/framework/uControlModelo.h"

namespace trandor::client {

class TControlCTe : public TControlModelo {
public:
    TControlCTe(QWidget* AOwner, platform::dataset::Dataset* ds) : TControlModelo(AOwner, ds) {}
};

} // namespace trandor::client
