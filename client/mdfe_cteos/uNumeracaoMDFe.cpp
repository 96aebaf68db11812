#include "client/mdfe_cteos/uNumeracaoMDFe.h"

#include "client/shell/uDialogos.h"
#include "client/shell/uSysManager.h"

namespace trandor::client {

TfForEditMDFeConfigNum::TfForEditMDFeConfigNum(QWidget* parent)
    : TfForEditCTeConfigNum("Configuração Numeração MDF-e",
                            "Esta é a primeira emissão de Manifesto de Documentos Fiscais Eletrônicos (MDF-e) desta "
                            "empresa no sistema.\nInforme o último número de MDF-e emitido validamente pela empresa,\n"
                            "ou comece a numeração do início.",
                            parent)
{
    setObjectName("fForEditMDFeConfigNum");
}

bool VerificaNumeracao(const std::function<bool()>& verifica, const std::function<bool(int)>& grava,
                       const std::function<std::unique_ptr<TfForEditCTeConfigNum>()>& fabrica)
{
    if (verifica())
        return true;
    bool ok = false;
    {
        auto wizard = fabrica();
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(*wizard);
        if (wizard->bConfigurou)
            ok = grava(wizard->PrimeiroNumero()) && verifica();
    }
    ExibeAvisoEspera("");
    return ok;
}

} // namespace trandor::client
