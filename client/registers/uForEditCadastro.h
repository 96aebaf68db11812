// TfForEditCadastro: the edit screen of a declared register row, or of a
// detail row (an address, a contact, an instalment) inside its owner's
// screen. The editors are made from the declaration, grouped as declared;
// the control set binds them to the row and runs the declared rules.
#pragma once
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uForEditPadrao.h"
#include "client/registers/uDeclCadastro.h"
#include "platform/dataset/Dataset.h"

#include <map>
#include <memory>

class QGroupBox;
class QFormLayout;
class QTabWidget;

namespace trandor::client {

class TControlCadastro;
class TfDmCadastro;

class TfForEditCadastro : public TfForEditPadrao {
    Q_OBJECT
public:
    // A register's row (dm given) or a detail row of `tabela` (dm null).
    TfForEditCadastro(const TDeclEdicao& decl, TfDmCadastro* dm, platform::dataset::Dataset* tabela,
                      QWidget* parent = nullptr);
    ~TfForEditCadastro() override;

    const TDeclEdicao& Decl;
    TfDmCadastro* Dm = nullptr;
    platform::dataset::Dataset* Tabela = nullptr;
    // Detail rows: new rows get the first free negative key (else 0).
    bool ChaveNegativa = true;
    // A detail row's screen: the data module of the register being edited,
    // whose detail tables the screen's own sub-lists show (a wallet's number
    // ranges inside an account).
    TfDmCadastro* DmDoDono = nullptr;

    QWidget* Editor(const std::string& nome) const;
    template <class W>
    W* Ed(const std::string& nome) const
    {
        return qobject_cast<W*>(Editor(nome));
    }
    // Makes a widget known by name (frames of the register's own hook).
    void RegistraEditor(const std::string& nome, QWidget* w);
    // The layout of a group ("Dados", or "Aba|Grupo" for a group on a tab page), made on first use.
    QFormLayout* Grupo(const QString& nome);
    QGroupBox* CaixaGrupo(const QString& nome);
    // A tab page's layout, made on first use.
    QWidget* Aba(const QString& nome);
    QTabWidget* Abas = nullptr;

    TControlCadastro* Control() const { return Control_.get(); }

    void On_Create() override;
    void On_Close() override;
    void Show() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;

private:
    void montaEditores();
    std::unique_ptr<TControlCadastro> Control_;
    std::map<std::string, QWidget*> editores_;
    std::map<QString, QGroupBox*> grupos_;
    std::map<QString, QWidget*> abas_;
    bool antesDeDados_ = false;
};

} // namespace trandor::client

namespace trandor::client {
class TfFrEnderecos;
// Places the address frame (postal code with its lookup, street, number,
// complement, district, country, federal unit, city) in a group and makes
// its editors known as edCEP, edLogradouro, edNumero, edComplemento,
// edBairro, FrPaises, FrUnidadesFederais and FrCidades.
TfFrEnderecos* MontaFrEndereco(TfForEditCadastro& f, const QString& grupo);
} // namespace trandor::client
