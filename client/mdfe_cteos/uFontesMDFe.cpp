#include "client/mdfe_cteos/uFontesMDFe.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

Dataset* TFontesMDFeServidor::Seguradora(int id)
{
    if (id <= 0)
        return nullptr;
    const platform::dataset::Value chave(int64_t{id});
    Dataset& s = seguradoras_;
    if (!(s.active() && s.locate({"SEGURADORA_ID"}, {chave}))) {
        const TRespostaRest r = EnviaRequisicao("GET", URLServidor + "TfSMSeguradora/Seguradora", "", RestUsuario,
                                                RestSenha);
        if (!r.ok() || r.corpo.empty())
            return nullptr;
        s.clearFields();
        platform::dataset::fromJson(s, r.corpo);
        DescartaLinhaVazia(s);
    }
    return s.active() && s.recordCount() > 0 && s.locate({"SEGURADORA_ID"}, {chave}) ? &s : nullptr;
}

} // namespace trandor::client
