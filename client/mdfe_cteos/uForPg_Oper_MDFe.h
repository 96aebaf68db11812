// The screens of the payment of the transport operation: the list of the
// company's events (TfForListPg_Oper_MDFe: include, edit or view, delete,
// transmit, print), the event editor (TfForEditPg_Oper_MDFe) with its
// payment groups, and the declared editors of a payment group (with its
// components and instalments on two tabs), of a component and of an
// instalment. Everything is written into the tables of TfDmPg_Oper_MDFe and
// travels to the server when the event editor saves.
#pragma once
#include <functional>
#include <optional>
#include <memory>
#include <optional>
#include <string>

#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"

class QLineEdit;
class QSpinBox;

class QToolButton;

namespace trandor::client {

class TDBGridCTeDecl;
class TDateEdit;
class TTimeEdit;
class TfDmPg_Oper_MDFe;
class TfFrListPadrao;
struct TDeclEdicao;

const TDeclEdicao& DeclPg_Oper_InfPag();
const TDeclEdicao& DeclPg_Oper_Comp();
const TDeclEdicao& DeclPg_Oper_InfPrazo();

// The checks of the event before it is saved, in order; the first failure's
// message, or none.
std::optional<std::string> ValidaPg_Oper_MDFe(platform::dataset::Dataset& evento,
                                              platform::dataset::Dataset& grupos);

class TfForEditPg_Oper_MDFe : public TfForEditPadrao {
    Q_OBJECT
public:
    explicit TfForEditPg_Oper_MDFe(TfDmPg_Oper_MDFe* dm = nullptr, QWidget* parent = nullptr);
    ~TfForEditPg_Oper_MDFe() override;

    TDateEdit* Ed_Data_Emissao = nullptr;
    TTimeEdit* Ed_Hora_Emissao = nullptr;
    QSpinBox *Ed_NumeroMDFe = nullptr, *Ed_Qtd_Viagens = nullptr, *Ed_Nro_Viagens = nullptr;
    QLineEdit *Ed_Protocolo = nullptr, *Ed_Chave_Acesso = nullptr;
    QToolButton* BtProcuraDoc = nullptr;
    TfFrListPadrao* Fr_List_Pg_Oper_InfPag = nullptr;
    // The manifest picker (the MDF-e list by default; tests put their own):
    // the chosen manifest's id, or nullopt.
    std::function<std::optional<int>()> EscolheManifesto;

    // Fills number, protocol and key from the chosen manifest's stored authorised record.
    void BtProcuraDocClick();

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void Incluir() override;
    void Modificar(int AID) override;
    void Carregar(int AID) override;
    void Gravar() override;
    void SetaValorDefault() override;

private:
    bool escreve();
    TfDmPg_Oper_MDFe* dm_ = nullptr;
    std::unique_ptr<TDBGridCTeDecl> grade_;
};

class TfForListPg_Oper_MDFe : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListPg_Oper_MDFe(TfDmPg_Oper_MDFe* dm = nullptr, QWidget* parent = nullptr);
    ~TfForListPg_Oper_MDFe() override;

    TNavBarGroup* nbgEvento = nullptr;
    TNavBarItem *nbiEmitir = nullptr, *nbiImpEvento = nullptr;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void ApplicationEventsIdle() override;
    void Incluir() override;
    void Editar() override;
    void Deletar() override;
    void AbreEdicao(int id);
    std::string LetraAtual() const;
    int IdAtual() const;

private:
    TfDmPg_Oper_MDFe* dm_ = nullptr;
    std::unique_ptr<TDBGridCTeDecl> grade_;
};

} // namespace trandor::client
