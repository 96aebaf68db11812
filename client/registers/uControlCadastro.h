// TControlCadastro: the control set of a declared edit screen: one binding
// per declared field on the editor of the same name, the forced control
// kinds, and the declared rules run in order up to the first failure.
#pragma once
#include "client/framework/uControlModelo.h"
#include "client/registers/uDeclCadastro.h"

#include <map>

namespace trandor::client {

class TfForEditCadastro;

class TControlCadastro : public TControlModelo {
public:
    TControlCadastro(TfForEditCadastro* form, platform::dataset::Dataset* ds);
    TfForEditCadastro* Form() const { return form_; }
    const TDeclEdicao& Decl() const;
    // The binding of a declared field; null when there is none.
    TControlBase* B(const std::string& nome) const;
    TControlBaseTipoPessoa* TipoPessoa = nullptr;

    bool GravarDados() override;

protected:
    void SetCustomName() override;
    void CriaObjetos() override;
    void ConfiguraControles() override;
    bool Validar() override;

private:
    bool regra(const TRegra& r);
    bool jaCadastrado(const std::string& campo, bool soInclusao);
    TfForEditCadastro* form_;
    std::map<std::string, TControlBase*> b_;
};

// Exactly one active ("S") row of the principal address kind in an address
// table (the rule of every owner of addresses); its messages are shown as
// they are. A table without rows passes unless an address is required.
bool ValidaEnderecoPrincipal(platform::dataset::Dataset* enderecos, bool obrigatorio);

} // namespace trandor::client
