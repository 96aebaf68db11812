// TfFrCTe: the body of the CT-e edit screen: eight pages (Dados, Transporte,
// Carga, Documentos, Impostos e Serviços, Financeiro, CTe de Substituição,
// Observações) and the behaviour that crosses them: the sender or recipient
// fills its address and the transport's origin or destination; the taker
// follows the taker type; the finality enables or disables pages; the ICMS
// is computed from the tax situation and the interstate rate; the invoice's
// duplicates are generated from the payment condition.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/cte/uCalculoICMS.h"
#include "client/cte/uFrCTe_Paginas.h"
#include "client/cte/uRegrasFrCTe.h"
#include "client/shell/uDmPadrao.h"

class QTabWidget;

namespace trandor::client {

class TfDmCTe;

// The rows a GET of the server answers (path below the REST base), as a
// dataset; raises when the request fails.
std::shared_ptr<Dataset> ConsultaServidorCTe(const std::string& caminho);

// Puts the state and city of the working company's first address into each
// block (left as they are when the company has no address).
void PoeLocalDaEmpresa(std::initializer_list<TfFrRegionalUF*> regioes);

// The ICMS rate between two states (TfServerMethods.ICMSAliq).
class TfDmICMSAliq : public TfDmPadrao {
public:
    TfDmICMSAliq();
    std::string NomeClasse() const override { return "TfDmICMSAliq"; }
    std::shared_ptr<Dataset> FDMemTableICMSAliq;
    // Raises when the request fails.
    void Consultar_ICMSAliq(int AUF_Id_Origem, int AUF_Id_Destino);
};

class TfFrCTe : public TfFrLayoutCtrl {
    Q_OBJECT
public:
    TfFrCTe(TfDmCTe& dm, QWidget* parent = nullptr);
    ~TfFrCTe() override;

    QTabWidget* Paginas = nullptr;
    QWidget *TabSheetCTe_Dados = nullptr, *TabSheetCTe_Transp = nullptr, *TabSheetCTe_Carga = nullptr,
            *TabSheetCTe_Documentos = nullptr, *TabSheetCTe_ImpServ = nullptr, *TabSheetCTe_Fatura = nullptr,
            *TabSheetCTe_Subst = nullptr, *TabSheetCTe_Observacoes = nullptr;
    TfFrCTe_Dados* fFrCTe_Dados = nullptr;
    TfFrCTe_Transp* fFrCTe_Transp = nullptr;
    TfFrCTe_Carga* fFrCTe_Carga = nullptr;
    TfFrCTe_Documentos* fFrCTe_Documentos = nullptr;
    TfFrCTe_ImpServ* fFrCTe_ImpServ = nullptr;
    TfFrCTe_Fatura* fFrCTe_Fatura = nullptr;
    TfFrCTe_Subst* fFrCTe_Subst = nullptr;
    TfFrCTe_Observacoes* fFrCTe_Observacoes = nullptr;

    // Where the frame reads the instalments of a payment condition and the
    // ICMS rate of two states (the server's unless a test sets others).
    std::function<std::vector<TParcelaCondPag>(int condPagId)> ParcelasDaCondicao;
    std::function<std::optional<trandor::Currency>(int ufOrigem, int ufDestino)> AliquotaICMS;
    // The tax situations (ST_ID, CODIGO, ICMS_PERC_RED_BAS_CALC, PERC_CALC_TRIB) of the lookup.
    void CarregaSitTributaria(std::shared_ptr<Dataset> situacoes);

    void CopiaEnderecoCliente(TfFrCTe_Remetente* parte);
    void RemetenteChange();
    void DestinatarioChange();
    void LocalColetaChange();
    void LocalEntregaChange();
    void TemRemetenteChange();
    void TemDestinatarioChange();
    void FinalidadeChange();
    void DefineTomador();
    // "Cálculo automático" ticked or unticked: the ICMS editors read-only or not.
    void AutoCalcChange();
    // A state or the tax situation changed: the ICMS block as TCalculoICMS
    // says (with the box ticked, computed again with the rate of the states).
    void TributacaoChange();
    // A stored CT-e being put on the screen: the loaded values stay as the
    // document holds them (nothing is recomputed meanwhile).
    void SetCarregando(bool carregando);
    TCalculoICMS& CalculoICMS() const { return *icms_; }
    void VerificaGerarParcelas();
    void GerarParcelas();

private:
    void parteMudou(TfFrCTe_Remetente* parte, TfFrRegionalUF* regiao);
    void localMudou(TfFrCTe_Remetente* parte);
    TfDmCTe& dm_;
    std::unique_ptr<TfDmICMSAliq> aliq_;
    TCalculoICMS* icms_ = nullptr;
};

} // namespace trandor::client
