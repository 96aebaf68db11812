// TfForListCadastro: the list screen of a declared register (include, edit,
// delete, exports, and picking for the lookup frames), and the registration
// of a register with the program: its data module, the main window's
// command, its lookup and its filter list.
#pragma once
#include "client/framework/uForListPadrao.h"
#include "client/registers/uDeclCadastro.h"

#include <memory>

namespace trandor::client {

class TDBGridCadastro;
class TfDmCadastro;
class TfForEditCadastro;

class TfForListCadastro : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListCadastro(const TDeclCadastro& decl, QWidget* parent = nullptr);
    ~TfForListCadastro() override;

    const TDeclCadastro& Decl;
    TfDmCadastro& Dm() const;
    TDBGridCadastro* DBGrid() const { return DBGrid_.get(); }
    // The edit screen while it is open (null otherwise).
    TfForEditCadastro* FormEdicao = nullptr;
    // The "Ações" group of registers that have one.
    TNavBarGroup* nbgAcoes = nullptr;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void Incluir() override;
    void Editar() override;
    void Deletar() override;
    void Selecionar() override;
    void AbreEdicao(int id);
    void CriaDbGrid();
    // The key of the list's current row (0 when none).
    int IdAtual() const;
    // Whether the whole list is in place (not only its first page).
    bool ListaCompleta() const;
    // The base's selection (the company list runs it after its own steps).
    void SelecionarPadrao() { TfForListPadrao::Selecionar(); }

private:
    void aplicaListaCompleta();
    void poeListaCompleta();
    // Waits for the whole list when only its first page is there, and puts it in place.
    void completaLista();
    std::unique_ptr<TDBGridCadastro> DBGrid_;
};

// Makes a declared register known to the program.
void RegistraCadastro(const TDeclCadastro& decl);
// Opens a register's list as a picker; the chosen key, or -1 when none.
int SelecionaCadastro(const TDeclCadastro& decl);
// The register's edit screen for a new record; the key saved, or -1 when none was.
int IncluiCadastro(const TDeclCadastro& decl);

} // namespace trandor::client
