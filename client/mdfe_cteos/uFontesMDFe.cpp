#include "client/mdfe_cteos/uFontesMDFe.h"

#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"

namespace trandor::client {

namespace {
Dataset* Acha(const char* stem, int id)
{
    if (id <= 0)
        return nullptr;
    TfDmCadastro& dm = DmCadastro(DeclCadastro(stem));
    if (!dm.Localiza(id))
        return nullptr;
    return dm.FDMemTable.get();
}
} // namespace

Dataset* TFontesMDFeServidor::Veiculo(int id) { return Acha("VeiculosAssoc", id); }
Dataset* TFontesMDFeServidor::Seguradora(int id) { return Acha("Seguradora", id); }

} // namespace trandor::client
