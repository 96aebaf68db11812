// TfForListTitulos: the list of receivable or payable titles (the nature's
// TfForListTitulosReceber / TfForListTitulosPagar): due-date, counterpart,
// cost-centre and history filters, the quick title, the full editor, the
// multiple-title generator, manual and automatic settlement, undoing
// settlements and, for receivables, the remittance and return of bank slips.
// TDBGridTitulos paints settled rows lime green and renegotiated ones grey.
#pragma once
#include "client/finance/uTitulos.h"
#include "client/framework/uForListPadrao.h"
#include "client/registers/uDBGridCadastro.h"

#include <memory>

namespace trandor::client {

class TfFrDataIniFin;
class TfFrCbSelecao;

class TDBGridTitulos : public TDBGridCadastro {
public:
    using TDBGridCadastro::TDBGridCadastro;
    std::optional<std::pair<QColor, QColor>> ColunaGetContentStyle(int linha) override;
};

class TfForListTitulos : public TfForListPadrao {
    Q_OBJECT
public:
    explicit TfForListTitulos(const TPerfilTitulos& perfil, QWidget* parent = nullptr);
    ~TfForListTitulos() override;

    const TPerfilTitulos& Perfil;
    TfFrDataIniFin* FrDataVenc = nullptr;
    TfFrCbSelecao *FrCb_CliFor = nullptr, *FrCb_CentroCusto = nullptr, *FrCb_HistPad = nullptr;
    TNavBarItem* nbiIncMultiplos = nullptr;
    TNavBarGroup *nbgTit = nullptr, *nbgCobranca = nullptr;
    TNavBarItem *nbiGeradorMultiplos = nullptr, *nbiBaixar = nullptr, *nbiBaixarAuto = nullptr,
                *nbiExcBaixar = nullptr, *nbiRemessa = nullptr, *nbiRetorno = nullptr;
    // The editor a kind of action opens, while it is open.
    QDialog* FormAcao = nullptr;

    void On_Create() override;
    void Show() override;
    void On_Close() override;
    void On_Destroy() override;
    void Incluir() override;
    void IncluirRapido() override;
    void Editar() override;
    void Deletar() override;

    // Loads the list with the filters as they are.
    void Bt_FiltrarClick();
    // The enabling of the title items by the current row's situation.
    void HabilitaItens();
    // 0 quick title, 1 full include, 2 edit, 3 generator, 4 settlement,
    // 5 automatic settlement, 6 undo settlements; then the list reloads.
    void ExecutaAcao(int tipo, int ATitulo_Id);
    void Remessa();
    void Retorno();
    int IdAtual() const;

private:
    std::unique_ptr<TDBGridTitulos> grid_;
    QTimer* ocioso_ = nullptr;
};

// The list that is open (the remittance works on its selection); null when none.
TfForListTitulos* ListaTitulosAberta(const TPerfilTitulos& p);

} // namespace trandor::client
