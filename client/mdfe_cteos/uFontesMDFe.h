// TFontesMDFe: what the MDF-e builders read besides the manifest's own rows
// and the lookups they share with the CT-e family (TFontesCTe: company,
// configuration, items, vehicles, clock): the insurers. The program reads
// them from the server (TFontesMDFeServidor); the tests give fixed records.
// A lookup answers a dataset positioned on the row found, or nullptr.
#pragma once
#include "platform/dataset/Dataset.h"

namespace trandor::client {

using platform::dataset::Dataset;

class TFontesMDFe {
public:
    virtual ~TFontesMDFe() = default;
    virtual Dataset* Seguradora(int id) = 0;
};

// The insurers' register of the server.
class TFontesMDFeServidor : public TFontesMDFe {
public:
    Dataset* Seguradora(int id) override;

private:
    Dataset seguradoras_{"FDMemTableSeguradora"};
};

} // namespace trandor::client
