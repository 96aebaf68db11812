// TFontesMDFe: what the MDF-e builders read besides the manifest's own rows
// and the company lookups they share with the CT-e (TFontesCTe): the
// vehicles of the road modal and the insurers. The program reads them from
// the registers' data modules (TFontesMDFeServidor); the tests give fixed
// records. Each lookup answers a dataset positioned on the row found, or
// nullptr when nothing was found.
#pragma once
#include "platform/dataset/Dataset.h"

namespace trandor::client {

using platform::dataset::Dataset;

class TFontesMDFe {
public:
    virtual ~TFontesMDFe() = default;
    virtual Dataset* Veiculo(int id) = 0;
    virtual Dataset* Seguradora(int id) = 0;
};

// The registers' modules of the vehicles and of the insurers.
class TFontesMDFeServidor : public TFontesMDFe {
public:
    Dataset* Veiculo(int id) override;
    Dataset* Seguradora(int id) override;
};

} // namespace trandor::client
