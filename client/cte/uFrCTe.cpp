/*
 * Builds the pages of the CT-e editor and connects their signals to handlers that keep the pages
 * in step. A change of party passes through parteMudou, which updates its address block, then the
 * origin or destination, then the taker. A change of state or tax situation goes to icms_, which
 * gets the rate through AliquotaICMS, by default a GET to the server. Instalments arrive the same
 * way through ParcelasDaCondicao and end up in dm_, held by reference, so it must outlive the
 * frame. Signals reach the handlers through ExecutaProtegido; a direct call does not have that
 * wrapper.
 */
#include "client/cte/uFrCTe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/cte/uDmCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrRegional.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using trandor::Currency;
using platform::dataset::Value;

namespace {
// Turns the editor's double into a Currency, so that amounts are compared and split in fixed
// point.
Currency DoEdit(const TCurrencyEdit* e) { return Currency::fromDouble(e->value()); }

std::shared_ptr<Dataset> Busca(const std::string& caminho) { return ConsultaServidorCTe(caminho); }

void AoMudar(TRadioGroup* g, std::function<void()> f)
{
    // Only buttons that already exist are connected, so the group must have its items by now.
    for (auto* b : g->findChildren<QRadioButton*>())
        QObject::connect(b, &QRadioButton::toggled, g, [f](bool marcado) {
            // Changing the choice toggles two buttons, the old one off and the new one on; this
            // test makes f run once. As toggled is used and not clicked, a choice made by code
            // runs f too.
            if (marcado)
                ExecutaProtegido(f, "Erro inesperado. Contate a Quorvel Sistemas");
        });
}
} // namespace

std::shared_ptr<Dataset> ConsultaServidorCTe(const std::string& caminho)
{
    const TRespostaRest r = EnviaRequisicao("GET", URLServidor + caminho, "", RestUsuario, RestSenha);
    // Checked before the body is parsed, so the text of a failed answer is never read as rows. An
    // empty body on success skips the parser and gives a dataset with nothing loaded.
    ExigeResposta(r);
    auto ds = std::make_shared<Dataset>();
    if (!r.corpo.empty())
        platform::dataset::fromJson(*ds, r.corpo);
    DescartaLinhaVazia(*ds);
    return ds;
}

void PoeLocalDaEmpresa(std::initializer_list<TfFrRegionalUF*> regioes)
{
    // The null test has to come first: it guards the query here and the use of fDmEmpresas below.
    // A query that returns false leaves the blocks as they were.
    if (!fDmEmpresas || !fDmEmpresas->ConsultarEmpresas_Detalhes(EmpresaId))
        return;
    auto& e = *fDmEmpresas->FDMemTableEnderecos;
    if (!e.active() || e.recordCount() == 0)
        return;
    e.first();
    for (auto* r : regioes) {
        r->FrUnidadesFederais->SetValor(Value(cte_campos::Int(e, "ESTADOS_ID")));
        r->FrCidades->SetValor(std::to_string(cte_campos::Int(e, "MUNICIPIOS_ID")));
    }
}

TfDmICMSAliq::TfDmICMSAliq() { FDMemTableICMSAliq = NovaTabela("FDMemTableICMSAliq"); }

void TfDmICMSAliq::Consultar_ICMSAliq(int AUF_Id_Origem, int AUF_Id_Destino)
{
    // The old rate is dropped before the request, so if Busca raises, the table does not keep the
    // rate of the previous pair of states. Controls are disabled only after the answer has
    // arrived, so that failure cannot leave them disabled.
    FDMemTableICMSAliq->close();
    FDMemTableICMSAliq->clearFields();
    auto ds = Busca("TfServerMethods/ICMSAliq/" + std::to_string(AUF_Id_Origem) + "/" + std::to_string(AUF_Id_Destino));
    FDMemTableICMSAliq->disableControls();
    FDMemTableICMSAliq->copyFrom(*ds);
    FDMemTableICMSAliq->enableControls();
}

TfFrCTe::TfFrCTe(TfDmCTe& dm, QWidget* parent) : TfFrLayoutCtrl(parent), dm_(dm), aliq_(std::make_unique<TfDmICMSAliq>())
{
    Paginas = new QTabWidget(this);
    LayoutControlGroup_Root->addWidget(Paginas);
    // The frame's class is deduced from the member pointer passed in. The TabSheet pointer is set
    // to the same widget, which lets FinalidadeChange find the tab with indexOf.
    auto pagina = [&](auto*& frame, QWidget*& aba, const char* nome, const char* caption) {
        frame = new std::remove_reference_t<decltype(*frame)>(Paginas);
        frame->setObjectName(nome);
        aba = frame;
        Paginas->addTab(frame, QString::fromUtf8(caption));
    };
    pagina(fFrCTe_Dados, TabSheetCTe_Dados, "fFrCTe_Dados", "Dados");
    pagina(fFrCTe_Transp, TabSheetCTe_Transp, "fFrCTe_Transp", "Transporte");
    pagina(fFrCTe_Carga, TabSheetCTe_Carga, "fFrCTe_Carga", "Carga");
    pagina(fFrCTe_Documentos, TabSheetCTe_Documentos, "fFrCTe_Documentos", "Documentos");
    pagina(fFrCTe_ImpServ, TabSheetCTe_ImpServ, "fFrCTe_ImpServ", "Impostos e Serviços");
    pagina(fFrCTe_Fatura, TabSheetCTe_Fatura, "fFrCTe_Fatura", "Financeiro");
    pagina(fFrCTe_Subst, TabSheetCTe_Subst, "fFrCTe_Subst", "CTe de Substituição");
    pagina(fFrCTe_Observacoes, TabSheetCTe_Observacoes, "fFrCTe_Observacoes", "Observações");
    // Pages without a list keep their groups at the top.
    for (TfFrLayoutCtrl* p : std::initializer_list<TfFrLayoutCtrl*>{fFrCTe_Dados, fFrCTe_ImpServ, fFrCTe_Subst})
        p->LayoutControlGroup_Root->addStretch(1);

    // No row gives nullopt, which keeps "no rate found" apart from a rate of zero.
    AliquotaICMS = [this](int o, int d) -> std::optional<Currency> {
        aliq_->Consultar_ICMSAliq(o, d);
        auto& t = *aliq_->FDMemTableICMSAliq;
        if (t.recordCount() == 0)
            return std::nullopt;
        t.first();
        return cte_campos::Moeda(t, "VALOR");
    };
    // The instalments are nested in the answer: only the detail named "CondPagDet" is read, one
    // entry per row with its interval in days and its percentage. EmpresaId is read at each call,
    // not fixed here.
    ParcelasDaCondicao = [](int id) {
        std::vector<TParcelaCondPag> r;
        auto ds = Busca("TfSMCondPag/CondPag_Detalhes/" + std::to_string(EmpresaId) + "/" + std::to_string(id));
        for (const auto& l : ds->details())
            if (l.name == "CondPagDet")
                for (l.detail->first(); !l.detail->eof(); l.detail->next())
                    r.push_back({static_cast<int>(cte_campos::Int(*l.detail, "DIAS_INTERVALO")),
                                 cte_campos::Moeda(*l.detail, "PERC_AMORTIZACAO")});
        return r;
    };
    // A failure goes to TrataErro instead of leaving the constructor, so the connections below are
    // still made. The list is loaded before FrSitTributaria is connected, so filling it cannot
    // reach TributacaoChange while icms_ is null.
    try {
        CarregaSitTributaria(Busca("TfSMSitTributaria/SitTributaria/" + std::to_string(EmpresaId)));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível carregar as situações tributárias.", e);
    }

    auto* rem = fFrCTe_Dados->FrCteRemetente;
    auto* dest = fFrCTe_Dados->FrCteDestinatario;
    // The wrapped handler takes no arguments, which lets the same helper serve signals that carry
    // some, such as toggled(bool).
    auto protegido = [](std::function<void()> f) {
        return [f] { ExecutaProtegido(f, "Erro inesperado. Contate a Quorvel Sistemas"); };
    };
    AoMudar(rem->rbTemRemet, [this] { TemRemetenteChange(); });
    AoMudar(rem->rbLocalColeta, [this] { LocalColetaChange(); });
    AoMudar(dest->rbTemRemet, [this] { TemDestinatarioChange(); });
    AoMudar(dest->rbLocalColeta, [this] { LocalEntregaChange(); });
    connect(rem->FrClientes, &TfFrEditComboDataset::selecionado, this, protegido([this] { RemetenteChange(); }));
    connect(dest->FrClientes, &TfFrEditComboDataset::selecionado, this, protegido([this] { DestinatarioChange(); }));
    connect(fFrCTe_Transp->FrFinalidade, &TfFrComboDataset::valorMudou, this, protegido([this] { FinalidadeChange(); }));
    connect(fFrCTe_Transp->FrTipoTomador, &TfFrComboDataset::valorMudou, this, protegido([this] { DefineTomador(); }));
    for (auto* c : {fFrCTe_Transp->FrOrigem->FrUnidadesFederais, fFrCTe_Transp->FrDestino->FrUnidadesFederais,
                    fFrCTe_ImpServ->FrSitTributaria})
        connect(c, &TfFrComboDataset::valorMudou, this, protegido([this] { TributacaoChange(); }));
    // Called once by hand because connecting a signal does not run its handler for the state the
    // box already has.
    fFrCTe_ImpServ->cbAutoCalcPropertiesChange();
    connect(fFrCTe_ImpServ->cbAutoCalc, &QCheckBox::toggled, this, protegido([this] { AutoCalcChange(); }));
    // The value to receive carries the base (the page's own rule, connected
    // first); the ICMS block's rules are those of the family's screens.
    auto* imp = fFrCTe_ImpServ;
    icms_ = new TCalculoICMS({imp->cbAutoCalc, imp->edValReceb, imp->edValBasCalcIcms, imp->edPercRedBasCalcIcms,
                              imp->edPercAliqIcms, imp->edValIcms, imp->edValTotProd, imp->FrSitTributaria},
                             this);
    // AliquotaICMS is looked up at each call, so a function put there after construction takes
    // effect. The two states are read from the transport page at that moment too.
    icms_->AliquotaDosEstados = [this]() -> std::optional<Currency> {
        if (!AliquotaICMS)
            return std::nullopt;
        return AliquotaICMS(fFrCTe_Transp->FrOrigem->FrUnidadesFederais->GetValorToInteger(),
                            fFrCTe_Transp->FrDestino->FrUnidadesFederais->GetValorToInteger());
    };
    connect(fFrCTe_Fatura->BtGerarParc, &QPushButton::clicked, this, protegido([this] { GerarParcelas(); }));
    // editingFinished also fires when the user merely leaves the field, so this goes through the
    // check for a real change, while the button above always generates.
    connect(fFrCTe_Fatura->edValLiq, &QAbstractSpinBox::editingFinished, this,
            protegido([this] { VerificaGerarParcelas(); }));
}

TfFrCTe::~TfFrCTe() = default;

void TfFrCTe::CarregaSitTributaria(std::shared_ptr<Dataset> situacoes)
{
    auto* f = fFrCTe_ImpServ->FrSitTributaria;
    // The dataset and both field names must be in place before Listar: the combo shows CODIGO and
    // its value is ST_ID.
    f->DataSet = std::move(situacoes);
    f->CampoExibicao = "CODIGO";
    f->CampoValor = "ST_ID";
    f->Listar();
}

// ---------------------------------------------------------------- parties

void TfFrCTe::CopiaEnderecoCliente(TfFrCTe_Remetente* parte)
{
    auto* c = parte->FrClientes;
    // Without a chosen client and a row to read, the address block stays as it is and is not
    // blanked.
    if (c->GetValorToInteger() <= 0 || !c->DataSet || c->DataSet->recordCount() == 0)
        return;
    auto* e = parte->FrEndereco;
    e->edCEP->setText(QString::fromStdString(c->ValorField("E_CEP")));
    e->edLogradouro->setText(QString::fromStdString(c->ValorField("E_LOGRADOURO")));
    e->edNumero->setText(QString::fromStdString(c->ValorField("E_NUMERO")));
    e->edComplemento->setText(QString::fromStdString(c->ValorField("E_COMPLEMENTO")));
    e->edBairro->setText(QString::fromStdString(c->ValorField("E_BAIRRO")));
    e->FrRegional->FrPaises->SetValor(c->ValorField("E_PAISES_ID"));
    // The client's row gives the state as a caption, not an id as for country and city, hence the
    // different call.
    e->FrRegional->FrUnidadesFederais->SetIndexByCaption(c->ValorField("E_UF"));
    e->FrRegional->FrCidades->SetValor(c->ValorField("E_MUNICIPIOS_ID"));
}

void TfFrCTe::parteMudou(TfFrCTe_Remetente* parte, TfFrRegionalUF* regiao)
{
    // With no client, the address and the region keep their contents, but DefineTomador still
    // runs, since the taker may have been this party.
    CopiaEnderecoCliente(parte);
    auto* c = parte->FrClientes;
    if (c->GetValorToInteger() > 0 && c->DataSet && c->DataSet->recordCount() > 0) {
        regiao->FrUnidadesFederais->SetIndexByCaption(c->ValorField("E_UF"));
        regiao->FrCidades->SetValor(c->ValorField("E_MUNICIPIOS_ID"));
    }
    DefineTomador();
}

void TfFrCTe::RemetenteChange() { parteMudou(fFrCTe_Dados->FrCteRemetente, fFrCTe_Transp->FrOrigem); }
void TfFrCTe::DestinatarioChange() { parteMudou(fFrCTe_Dados->FrCteDestinatario, fFrCTe_Transp->FrDestino); }

// The party's own address (item 0) fills the address block and locks it; "Outro Local" opens it.
void TfFrCTe::localMudou(TfFrCTe_Remetente* parte)
{
    // Choosing another place only unlocks the block: the address already there stays as a starting
    // point. Going back to item 0 locks it and copies the client's address over any edits.
    const bool proprio = parte->rbLocalColeta->ItemIndex() == 0;
    parte->FrEndereco->EnableAll(!proprio);
    if (proprio)
        CopiaEnderecoCliente(parte);
}

void TfFrCTe::LocalColetaChange() { localMudou(fFrCTe_Dados->FrCteRemetente); }
void TfFrCTe::LocalEntregaChange() { localMudou(fFrCTe_Dados->FrCteDestinatario); }

namespace {
void TemParte(TfFrCTe_Remetente* p)
{
    // Only item 0 means there is a party. Any other choice disables the lookup and clears its
    // client; returning to item 0 enables it again but does not bring the client back.
    const bool tem = p->rbTemRemet->ItemIndex() == 0;
    p->FrClientes->setEnabled(tem);
    if (!tem)
        p->FrClientes->SetValor("");
}
} // namespace

void TfFrCTe::TemRemetenteChange() { TemParte(fFrCTe_Dados->FrCteRemetente); }
void TfFrCTe::TemDestinatarioChange() { TemParte(fFrCTe_Dados->FrCteDestinatario); }

void TfFrCTe::FinalidadeChange()
{
    // The rule works on the text shown in the combo, not on its id. A page that does not apply is
    // disabled but keeps its tab and its data.
    const auto p = PaginasPorFinalidade(fFrCTe_Transp->FrFinalidade->GetValor_Texto());
    Paginas->setTabEnabled(Paginas->indexOf(TabSheetCTe_Subst), p.substituicao);
    Paginas->setTabEnabled(Paginas->indexOf(TabSheetCTe_Carga), p.carga);
}

void TfFrCTe::DefineTomador()
{
    auto* t = fFrCTe_Transp;
    // Counted from the first valid item, so leading entries that are not types do not shift it:
    // with the first valid item at 1, index 5 gives 4 and opens the taker for input.
    const int posicao = t->FrTipoTomador->cbDataSet->currentIndex() - t->FrTipoTomador->GetPrimeiroItemValido();
    t->FrTomador->setEnabled(posicao == 4);
    const int tipo = t->FrTipoTomador->GetValorToInteger();
    // With no type chosen the taker has just been disabled, but its value stays.
    if (tipo <= 0)
        return;
    // Stays -1 when the type's id is not found in the items table.
    int codigo = -1;
    if (DmItemsCombo().Localiza(tipo))
        codigo = cte_campos::CodigoOuZero(cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CTE_LEGENDA"));
    const auto toma = TomadorPorCodigo(codigo, fFrCTe_Dados->FrCteRemetente->FrClientes->GetValorToInteger(),
                                       t->FrExpedidor->GetValorToInteger(), t->FrRecebedor->GetValorToInteger(),
                                       fFrCTe_Dados->FrCteDestinatario->FrClientes->GetValorToInteger());
    // No taker for the code, or a party without a client (id 0), empties the lookup.
    t->FrTomador->SetValor(toma && *toma > 0 ? std::to_string(*toma) : std::string());
}

// ---------------------------------------------------------------- taxes

void TfFrCTe::AutoCalcChange() { fFrCTe_ImpServ->cbAutoCalcPropertiesChange(); }

void TfFrCTe::TributacaoChange() { icms_->TributacaoMudou(); }

void TfFrCTe::SetCarregando(bool carregando) { icms_->SetCarregando(carregando); }

// ---------------------------------------------------------------- duplicates

void TfFrCTe::VerificaGerarParcelas()
{
    // Compares the stored invoice with the screen; when condition and net value both match, the
    // duplicates stay untouched. With condition 3 and 500,00 stored, leaving the field at 500,00
    // does nothing, while 600,00 generates them again.
    auto& fat = *dm_.FDMemTableCteFat;
    const int cond = fFrCTe_Fatura->FrCondPag->GetValorToInteger();
    if (cte_campos::Int(fat, "CONDPAG_ID") == cond &&
        cte_campos::Moeda(fat, "VALOR_LIQ") == DoEdit(fFrCTe_Fatura->edValLiq))
        return;
    GerarParcelas();
}

void TfFrCTe::GerarParcelas()
{
    const trandor::Date hoje = trandor::Date::today();
    const Currency total = DoEdit(fFrCTe_Fatura->edValLiq);
    const int cond = fFrCTe_Fatura->FrCondPag->GetValorToInteger();
    std::vector<TParcelaCondPag> parcelas;
    // Without a condition the list stays empty, and GeraParcelas is still called with the total
    // and today's date.
    if (cond > 0 && ParcelasDaCondicao)
        parcelas = ParcelasDaCondicao(cond);
    // Replaces the duplicates last, so an error while fetching the instalments leaves the present
    // ones in place.
    dm_.SubstituiDuplicatas(GeraParcelas(total, parcelas, hoje));
}

} // namespace trandor::client
