// TfFrListDetalhe: the sub-list of detail rows inside an owner's edit screen
// (addresses, contacts, instalments): its grid, and "Incluir" / "Editar"
// opening the detail row's editor, "Deletar" deleting the selected rows.
#pragma once
#include "client/framework/uFrListPadrao.h"
#include "client/registers/uDeclCadastro.h"

#include <memory>

namespace trandor::client {

class TDBGridCadastro;
class TfForEditCadastro;

class TfFrListDetalhe : public TfFrListPadrao {
    Q_OBJECT
public:
    // `metodoExcluir`: the server method that deletes a stored row when the
    // owner being edited is saved ("CancelEnderecos"); empty: none.
    TfFrListDetalhe(TfForEditCadastro* dono, const TDeclEdicao& edicao, const TDeclGrade& grade,
                    std::string detalhe, std::string metodoExcluir);
    ~TfFrListDetalhe() override;

    platform::dataset::Dataset* Tabela() const;
    // The detail editor while it is open.
    TfForEditCadastro* FormEdicao = nullptr;
    // "Deletar": the selected rows (a stored one leaves the server with the
    // owner's save), or only the current row and on the client only.
    bool ExclusaoMultipla = true;
    // New rows get the first free negative key, else 0.
    bool ChaveNegativa = true;

    void Incluir() override;
    void Editar() override;
    void Deletar() override;
    void AbreEdicao(bool editar);
    void CriaGrade();

private:
    TfForEditCadastro* dono_;
    const TDeclEdicao& edicao_;
    const TDeclGrade& grade_;
    std::string detalhe_, metodo_;
    std::unique_ptr<TDBGridCadastro> grid_;
};

// Places a detail sub-list in a group of the owner's screen.
TfFrListDetalhe* MontaListaDetalhe(TfForEditCadastro& dono, const QString& grupo, const TDeclEdicao& edicao,
                                   const TDeclGrade& grade, const std::string& detalhe,
                                   const std::string& metodoExcluir, const std::string& nome);

} // namespace trandor::client
