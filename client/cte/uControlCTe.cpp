/*
 * Binds the fields of a CT-e to the controls of the edit screen or of the quick entry, validates
 * them and writes them to the tables of the data module. CriaObjetos must come first, as it fills
 * b_, the map that the other steps read through B; SetControles then attaches the controls and
 * ConfiguraControles sets their modes. Validar runs the page checks in order and stops at the
 * first that fails. GravarDados writes the fields, then completes what depends on other fields,
 * and last saves the invoice and the two pickup or delivery places. Most steps ask InclusaoRapida
 * which of the two screens is in use.
 */
#include "client/cte/uControlCTe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "client/cte/uAssistenteCTe.h"
#include "client/cte/uChavesCTe.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uFrCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uFrEnderecos.h"
#include "client/framework/uFrPessoa_J_F.h"
#include "client/framework/uFrRegional.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"

namespace trandor::client {

namespace {

// The CT-e fields in the order they are loaded and saved, with the caption
// their messages start with.
struct TCampoCTe {
    // The field name is also the key of b_ and of the two control maps below, so the three must be
    // spelled alike.
    const char* campo;
    const char* caption;
};
// B finds a field only if it is listed here, and its callers use the pointer without testing it.
// Taking out an entry that a validation or the save still names would make them follow a null
// pointer.
const TCampoCTe kCampos[] = {
    {"IND_REMET", "Modo Remetente"},
    {"CLI_REMETENTE_ID", "Remetente"},
    {"IND_LOC_DIF_REMET", "Local de Coleta do Remetente"},
    {"IND_DESTIN", "Modo Destinatário"},
    {"CLI_DESTINATARIO_ID", "Destinatário"},
    {"IND_LOC_DIF_DESTIN", "Local de Coleta do Destinatário"},
    {"ORCAMENTOS_ID", "Orçamentos"},
    {"AMBIENTE", "Ambiente"},
    {"FIN_EMISSAO", "Finalidade da Emissão"},
    {"FINALIDADE_ID", "Finalidade da Emissão"},
    {"IND_CTE_GLOBALIZADO_ID", "Indicador de CTe Globalizado"},
    {"UF_ORIG_ID", "UF de Origem para efeito de cálculo do frete"},
    {"MUNICIPIOS_ID_ORIGEM", "Município de Origem para efeito de cálculo do frete"},
    {"UF_DEST_ID", "UF de Destino para efeito de cálculo do frete"},
    {"MUNICIPIOS_ID_DESTINO", "Município de Destino para efeito de cálculo do frete"},
    {"NATOP_ID", "Natureza de Operação"},
    {"SERIE", "Série do CT-e"},
    {"ITEMSCOMBO_ID_TIPO_SERVICO", "Tipo do Serviço"},
    {"CLI_EXPEDIDOR_ID", "Expedidor"},
    {"CLI_RECEBEDOR_ID", "Recebedor"},
    {"ITEMSCOMBO_ID_TIPO_TOMADOR", "Tipo do Tomador"},
    {"CLI_TOMADOR_ID", "Tomador"},
    {"ITEMSCOMBO_ID_TIPO_DATA_ENT", "Tipo da Data de Previsão de Entrega"},
    {"DATA_ENT_INICIAL", "Data Inicial da Previsão para Entrega"},
    {"DATA_ENT_FINAL", "Data Final da Previsão para Entrega"},
    {"ITEMSCOMBO_ID_TIPO_HORA_ENT", "Tipo da Hora de Previsão de Entrega"},
    {"HORA_ENT_INICIAL", "Hora Inicial da Previsão para a Entrega"},
    {"HORA_ENT_FINAL", "Hora Final da Previsão para a Entrega"},
    {"CARAC_SERV", "Características Adicionais do Serviço"},
    {"CARAC_TRANS", "Características Adicionais do Transporte"},
    {"PROD_PRED", "Produto Predominante"},
    {"OUT_CARAC_PROD", "Outras Características do Produto"},
    {"VAL_CARGA", "Valor da Carga"},
    {"PESO_CARGA", "Peso da Carga"},
    {"VAL_TOTPREST", "Valor da Prestação do Serviço"},
    {"VAL_RECEB", "Valor a Receber"},
    {"ST_ID", "Situação Tributária"},
    {"VAL_TOTTRIB", "Valor Total dos Tributos"},
    {"VAL_CRED", "Valor do Crédito Presumido"},
    {"VAL_ICMS", "Valor do ICMS"},
    {"PERC_ALIQUOTA_ICMS", "Percentual da Alíquota do ICMS"},
    {"PERC_RED_BC", "Percentual da Redução da Base de Cálculo"},
    {"VAL_BASE_CALC_ICMS", "Valor da Base de Cálculo do ICMS"},
    {"INF_ADFISCO", "Informações Adicionais ao Fisco"},
    {"CENTRO_CUSTO_ID", "Centro de Custos"},
    {"CHAVE_ORIGINAL", "Chave de Acesso do CT-e a ser Substituído (Original)"},
    {"CHAVE_ANULACAO", "Chave de Acesso do CT-e de Anulação"},
    {"ITEMSCOMBO_ID_TIPO_DOC_SUBS", "Tipo de Documento de Substituição"},
    {"CHAVE_TOMADOR_CTE", "Chave de Acesso do CT-e emitido pelo Tomador"},
    {"CHAVE_TOMADOR_NFE", "Chave de Acesso da NF-e emitida pelo Tomador"},
    {"TIPO_PESSOA", "Tipo de Pessoa (Emissor da NF)"},
    {"ITEMSCOMBO_ID_MODELO_NF", "Modelo do Documento Fiscal"},
    {"VALOR_NF_SUBS", "Valor do Documento Fiscal."},
    {"SUBSERIE_NF_SUBS", "Subserie do Documento Fiscal"},
    {"DATA_NF_SUBS", "Data de Emissão do Documento Fiscal"},
    {"SERIE_NF_SUBS", "Serie do Documento Fiscal"},
    {"NUMERO_NF_SUBS", "Número do Documento Fiscal"},
    {"OBSERV_GERAL", "Observações Gerais"},
    {"SEGURADORA_ID", "Seguradora"},
    {"DATA_EMISS", "Data"},
    {"HORA_EMISS", "Hora"},
};

// The controls of the edit screen by CT-e field.
std::map<std::string, QWidget*> ControlesDaTela(TfFrCTe& f)
{
    auto* d = f.fFrCTe_Dados;
    auto* t = f.fFrCTe_Transp;
    auto* c = f.fFrCTe_Carga;
    auto* i = f.fFrCTe_ImpServ;
    auto* s = f.fFrCTe_Subst;
    // FIN_EMISSAO and FINALIDADE_ID are two fields bound to one control, so a choice in
    // FrFinalidade serves both. A name here that is not in kCampos is never looked up and binds
    // nothing.
    return {
        {"IND_REMET", d->FrCteRemetente->rbTemRemet},
        {"CLI_REMETENTE_ID", d->FrCteRemetente->FrClientes},
        {"IND_LOC_DIF_REMET", d->FrCteRemetente->rbLocalColeta},
        {"IND_DESTIN", d->FrCteDestinatario->rbTemRemet},
        {"CLI_DESTINATARIO_ID", d->FrCteDestinatario->FrClientes},
        {"IND_LOC_DIF_DESTIN", d->FrCteDestinatario->rbLocalColeta},
        {"ORCAMENTOS_ID", d->FrOrcamentos},
        {"AMBIENTE", t->FrAmbiente},
        {"FIN_EMISSAO", t->FrFinalidade},
        {"FINALIDADE_ID", t->FrFinalidade},
        {"IND_CTE_GLOBALIZADO_ID", t->FrIndCteGlobalizado},
        {"UF_ORIG_ID", t->FrOrigem->FrUnidadesFederais},
        {"MUNICIPIOS_ID_ORIGEM", t->FrOrigem->FrCidades},
        {"UF_DEST_ID", t->FrDestino->FrUnidadesFederais},
        {"MUNICIPIOS_ID_DESTINO", t->FrDestino->FrCidades},
        {"NATOP_ID", t->FrCfop},
        {"SERIE", t->edSerie},
        {"ITEMSCOMBO_ID_TIPO_SERVICO", t->FrTipoServ},
        {"CLI_EXPEDIDOR_ID", t->FrExpedidor},
        {"CLI_RECEBEDOR_ID", t->FrRecebedor},
        {"ITEMSCOMBO_ID_TIPO_TOMADOR", t->FrTipoTomador},
        {"CLI_TOMADOR_ID", t->FrTomador},
        {"ITEMSCOMBO_ID_TIPO_DATA_ENT", t->FrTipoDataPrevEnt},
        {"DATA_ENT_INICIAL", t->edDataEntIni},
        {"DATA_ENT_FINAL", t->edDataEntFin},
        {"ITEMSCOMBO_ID_TIPO_HORA_ENT", t->FrTipoHoraPrevEnt},
        {"HORA_ENT_INICIAL", t->edHoraEntIni},
        {"HORA_ENT_FINAL", t->edHoraEntFin},
        {"CARAC_SERV", t->memoCaracAdicServ},
        {"CARAC_TRANS", t->memoCaractAdicionalTransp},
        {"PROD_PRED", c->edProdPredom},
        {"OUT_CARAC_PROD", c->edProdOutCarac},
        {"VAL_CARGA", c->edValCarga},
        {"PESO_CARGA", c->edPesoCarga},
        {"VAL_TOTPREST", i->edValTotPrestServ},
        {"VAL_RECEB", i->edValReceb},
        {"ST_ID", i->FrSitTributaria},
        {"VAL_TOTTRIB", i->edValTotProd},
        {"VAL_CRED", i->edValCredOutPres},
        {"VAL_ICMS", i->edValIcms},
        {"PERC_ALIQUOTA_ICMS", i->edPercAliqIcms},
        {"PERC_RED_BC", i->edPercRedBasCalcIcms},
        {"VAL_BASE_CALC_ICMS", i->edValBasCalcIcms},
        {"INF_ADFISCO", i->memoInfo},
        {"CENTRO_CUSTO_ID", f.fFrCTe_Fatura->FrCentro_Custos},
        {"CHAVE_ORIGINAL", s->edChaveOrig},
        {"CHAVE_ANULACAO", s->edChaveAnulacao},
        {"ITEMSCOMBO_ID_TIPO_DOC_SUBS", s->FrTipoDocSubst},
        {"CHAVE_TOMADOR_CTE", s->edChaveTomCte},
        {"CHAVE_TOMADOR_NFE", s->edChaveTomNfe},
        {"TIPO_PESSOA", s->FrTipoPessoa->cbTipoPessoa},
        {"ITEMSCOMBO_ID_MODELO_NF", s->FrModeloNf},
        {"VALOR_NF_SUBS", s->edValNf},
        {"SUBSERIE_NF_SUBS", s->edSubSerie},
        {"DATA_NF_SUBS", s->edDataEmiss},
        {"SERIE_NF_SUBS", s->edSerie},
        {"NUMERO_NF_SUBS", s->edNum},
        {"OBSERV_GERAL", f.fFrCTe_Observacoes->memoObservGeral},
        {"SEGURADORA_ID", c->FrSeguradora},
        {"DATA_EMISS", t->Ed_Data},
        {"HORA_EMISS", t->Ed_Hora},
    };
}

// The wizard's controls by CT-e field (the fields it does not show have none).
std::map<std::string, QWidget*> ControlesDoAssistente(TfForEditCTe_Rapid& w)
{
    // Fields left out here get no control in the quick entry. The required ones among the items
    // and indicators are given fixed values by TControlCTe::GravarDados.
    return {
        {"CLI_REMETENTE_ID", w.FrRemetente},
        {"CLI_DESTINATARIO_ID", w.FrDestinatario},
        {"AMBIENTE", w.FrAmbiente},
        {"UF_ORIG_ID", w.FrOrigem->FrUnidadesFederais},
        {"MUNICIPIOS_ID_ORIGEM", w.FrOrigem->FrCidades},
        {"UF_DEST_ID", w.FrDestino->FrUnidadesFederais},
        {"MUNICIPIOS_ID_DESTINO", w.FrDestino->FrCidades},
        {"NATOP_ID", w.FrCfop},
        {"SERIE", w.edSerie},
        {"CLI_EXPEDIDOR_ID", w.FrExpedidor},
        {"CLI_RECEBEDOR_ID", w.FrRecebedor},
        {"ITEMSCOMBO_ID_TIPO_TOMADOR", w.FrTipoTomador},
        {"CLI_TOMADOR_ID", w.FrTomador},
        {"PROD_PRED", w.edProdPredom},
        {"OUT_CARAC_PROD", w.edProdOutCarac},
        {"VAL_CARGA", w.edValCarga},
        {"VAL_TOTPREST", w.edValTotPrestServ},
        {"VAL_RECEB", w.edValReceb},
        {"ST_ID", w.FrSitTributaria},
        {"VAL_TOTTRIB", w.edValTotProd},
        {"VAL_CRED", w.edValCredOutPres},
        {"VAL_ICMS", w.edValIcms},
        {"PERC_ALIQUOTA_ICMS", w.edPercAliqIcms},
        {"PERC_RED_BC", w.edPercRedBasCalcIcms},
        {"VAL_BASE_CALC_ICMS", w.edValBasCalcIcms},
        {"INF_ADFISCO", w.memoInfo},
        {"SEGURADORA_ID", w.FrSeguradora},
        {"DATA_EMISS", w.Ed_Data},
        {"HORA_EMISS", w.Ed_Hora},
    };
}

// The caption of a generic item; empty when the item is not found.
std::optional<std::string> CaptionDoItem(int id)
{
    // Localiza leaves the items table on the row found, and the caption is read from that row. The
    // call therefore moves the table's cursor, and the text must be taken before another lookup.
    if (id <= 0 || !DmItemsCombo().Localiza(id))
        return std::nullopt;
    return cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CAPTION");
}

// Works as CaptionDoItem does but reads CTE_LEGENDA, and gives an empty string for an item that is
// not found, so the caller can't tell it from an item with a blank code.
std::string CodigoDoItem(int id)
{
    if (id <= 0 || !DmItemsCombo().Localiza(id))
        return {};
    return cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CTE_LEGENDA");
}

// A null, closed or empty table counts as having no rows, so callers need no test of their own
// before asking.
bool TemLinhas(const std::shared_ptr<Dataset>& t) { return t && t->active() && t->recordCount() > 0; }

} // namespace

// ---------------------------------------------------------------- invoice and other places

void TControlCTeFat::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    Id->FFieldName = "FATURA_ID";
    // In the quick entry there may be no edit screen; the fields are still created, with a null
    // control, so that the set has the same fields in both modes.
    auto* f = fr_ ? fr_->fFrCTe_Fatura : nullptr;
    auto ctl = [&](QWidget* w) { return f ? w : nullptr; };
    Campo("NUM_FATURA", "NUM_FATURA", ctl(f ? f->edNumFat : nullptr));
    Campo("VALOR_ORIG", "VALOR_ORIG", ctl(f ? f->edValOrig : nullptr));
    Campo("VALOR_DESC", "VALOR_DESC", ctl(f ? f->edValDesc : nullptr));
    Campo("VALOR_LIQ", "VALOR_LIQ", ctl(f ? f->edValLiq : nullptr));
    Campo("CONDPAG_ID", "CONDPAG_ID", ctl(f ? f->FrCondPag : nullptr));
    // the quick entry asks the payment form alone
    QWidget* forma = f ? f->FrFormaPag : (fForEditCTe_Rapid ? fForEditCTe_Rapid->FrFormaPag : nullptr);
    Campo("ITEMSCOMBO_ID_FORMA_PGTO", "ITEMSCOMBO_ID_FORMA_PGTO", forma);
}

bool TControlCTeFat::GravarDados()
{
    try {
        // Posted by an earlier save that did not go through: open it again.
        if (FDataset->active() && !FDataset->isEmpty() && FDataset->state() == platform::dataset::State::Browse)
            FDataset->edit();
        return TControlModelo::GravarDados();
    } catch (...) {
        // An exception becomes false, and TControlCTe::GravarDados then leaves the invoice row
        // unposted.
        return false;
    }
}

void TControlCTeLocalDif::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    Id->FFieldName = "LOCALDIF_ID";
    TfFrEnderecos* e = nullptr;
    // 'R' takes the address of the sender's frame; any other letter takes the recipient's. Without
    // the screen the fields exist with no control.
    if (fr_)
        e = (origem_ == 'R' ? fr_->fFrCTe_Dados->FrCteRemetente : fr_->fFrCTe_Dados->FrCteDestinatario)->FrEndereco;
    // Has no control because the user doesn't choose it: GravarDados writes the letter of this set
    // into it.
    Campo("ORIGEM_LOCAL", "ORIGEM_LOCAL");
    Campo("CEP", "CEP", e ? e->edCEP : nullptr);
    Campo("ENDER", "ENDER", e ? e->edLogradouro : nullptr);
    Campo("NUMERO", "NUMERO", e ? e->edNumero : nullptr);
    Campo("COMPL", "COMPL", e ? e->edComplemento : nullptr);
    Campo("BAIRRO", "BAIRRO", e ? e->edBairro : nullptr);
    Campo("PAISES_ID", "PAISES_ID", e ? e->FrRegional->FrPaises : nullptr);
    Campo("ESTADOS_ID", "ESTADOS_ID", e ? e->FrRegional->FrUnidadesFederais : nullptr);
    Campo("MUNICIPIOS_ID", "MUNICIPIOS_ID", e ? e->FrRegional->FrCidades : nullptr);
}

// The one row of the place exists before it is written.
bool TControlCTeLocalDif::PreparaGravacao()
{
    // An empty table first gets a row with a provisional key from ProximoIdNegativo and the id of
    // the CT-e it belongs to. That row is posted, then opened again, so new and existing rows both
    // leave here ready for writing. A row already in edit is not reopened.
    auto& t = *FDataset;
    if (t.recordCount() == 0) {
        t.append();
        t.fieldByName("LOCALDIF_ID").setInteger(ProximoIdNegativo(t, "LOCALDIF_ID"));
        t.fieldByName("CONHECIMENTO_ID").setInteger(conhecimentoId_);
        t.post();
    }
    t.first();
    if (t.state() == platform::dataset::State::Browse)
        t.edit();
    return true;
}

bool TControlCTeLocalDif::GravarDados()
{
    try {
        if (!TControlModelo::GravarDados())
            return false;
        // Written after the fields of the screen, while the row is still open; posting is left to
        // the caller.
        FDataset->fieldByName("ORIGEM_LOCAL").setString(std::string(1, origem_));
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- the CT-e

int RetornaAmbienteCTe() { return fClientModule->GetfServerMethodsClient()->RetornaAmbiente(EmpresaId); }

// Saves, then offers to emit what was saved. The emission needs the id that the save left in
// Id_Retorno, so it is offered only when that is above zero. Answering no still gives true, since
// the CT-e is saved. When UltimaFalhaAvisada says that the user has already been told of the
// failure, no second message is shown.
bool GravaCTeEOfereceEmissao(TfDmCTe& dm, bool calculoAutomatico)
{
    try {
        if (!dm.Gravar()) {
            if (!dm.UltimaFalhaAvisada)
                MensagemErro("Não foi possível gravar dados");
            return false;
        }
        MensagemInformacao("Dado gravado com sucesso");
        const int id = dm.Id_Retorno;
        if (id > 0 && MensagemConfirmacao("Deseja emitir o CT-e?", mbSim | mbNao) == mrYes)
            dm.EmitirCTe(id, calculoAutomatico);
        return true;
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados", &e);
        return false;
    }
}

TControlCTe::TControlCTe(QWidget* AOwner, platform::dataset::Dataset* ds, TfDmCTe& dm, TfFrCTe* tela)
    : TControlModelo(AOwner, ds), dm_(dm), tela_(tela)
{
    // The lookups that need the server are function members with these defaults, so a caller can
    // put others in their place. They run only when a load or a validation asks for them.
    RetornaAmbiente = [] { return RetornaAmbienteCTe(); };
    LocalizaSitTributaria = [](int stId) {
        auto ds = ConsultaServidorCTe("TfSMSitTributaria/SitTributaria/" + std::to_string(EmpresaId));
        return ds->locate({"ST_ID"}, {platform::dataset::Value(int64_t{stId})});
    };
    LocalizaOrcamento = [](int id) -> std::optional<TOrcamento> {
        // The quotes are fetched at each call, so the check sees them as the server holds them
        // then. An id not in the list gives no quote, which ValidaOrcamento lets pass.
        auto ds = ConsultaServidorCTe("TfSMOrcamentos/Orcamentos/" + std::to_string(EmpresaId));
        if (!ds->locate({"ORCAMENTOS_ID"}, {platform::dataset::Value(int64_t{id})}))
            return std::nullopt;
        return TOrcamento{static_cast<int>(cte_campos::Int(*ds, "QUEM_PAGA")),
                          static_cast<int>(cte_campos::Int(*ds, "CLIENTES_ID")),
                          cte_campos::Moeda(*ds, "VALOR_LIQUIDO").raw()};
    };
    // Read once, here: the table must already be on the row of its CT-e, because both place sets
    // keep this id for the row they may create.
    const int64_t id = cte_campos::Int(*ds, "CONHECIMENTO_ID");
    ControlCTeFat = Criar<TControlCTeFat>(tela_, dm_.FDMemTableCteFat.get());
    ControlCTeLocalDifR = Criar<TControlCTeLocalDif>(tela_, dm_.FDMemTableCTeLocalDifR.get(), 'R', id);
    ControlCTeLocalDifD = Criar<TControlCTeLocalDif>(tela_, dm_.FDMemTableCTeLocalDifD.get(), 'D', id);
}

TControlCTe::~TControlCTe() = default;

// The mode is not stored: it is whether the quick entry exists at the moment of the call. While it
// does, it takes precedence over the edit screen.
bool TControlCTe::InclusaoRapida() const { return fForEditCTe_Rapid != nullptr; }

// Gives null for a name that is not in kCampos. A listed field is found even when it has no
// control.
TControlBase* TControlCTe::B(const std::string& campo) const
{
    auto it = b_.find(campo);
    return it == b_.end() ? nullptr : it->second;
}

void TControlCTe::CriaObjetos()
{
    TControlModelo::CriaObjetos();
    Id->FFieldName = "CONHECIMENTO_ID";
    for (const auto& c : kCampos) {
        // This field is a group: the person type with a CNPJ and a CPF under it. The two are not
        // in b_, so B("CNPJ") gives null and they are reached only through this object.
        if (std::string_view(c.campo) == "TIPO_PESSOA") {
            auto p = std::make_unique<TControlBaseTipoPessoa>(FDataset, aControlBase);
            p->FFieldName = c.campo;
            p->FCaption = QString::fromUtf8(c.caption);
            p->CNPJ()->FFieldName = "CNPJ";
            p->CNPJ()->FCaption = "CNPJ";
            p->CPF()->FFieldName = "CPF";
            p->CPF()->FCaption = "CPF";
            // Guarda takes over the object; b_ keeps a plain pointer that owns nothing.
            b_[c.campo] = Guarda(std::move(p));
            continue;
        }
        b_[c.campo] = Campo(c.campo, QString::fromUtf8(c.caption));
    }
}

void TControlCTe::SetControles()
{
    std::map<std::string, QWidget*> ctl;
    if (InclusaoRapida())
        ctl = ControlesDoAssistente(*fForEditCTe_Rapid);
    else if (tela_)
        ctl = ControlesDaTela(*tela_);
    for (auto& [campo, b] : b_) {
        // A field that the current screen does not show is passed over and stays without a
        // control, which later steps test with ControlOk.
        auto it = ctl.find(campo);
        if (it == ctl.end())
            continue;
        b->SetControl(it->second);
        if (campo == "TIPO_PESSOA" && tela_ && !InclusaoRapida()) {
            // The cast holds because CriaObjetos creates this entry, and no other, as a
            // TControlBaseTipoPessoa. CNPJ and CPF then share one edit box, edCNPJ, and so depend
            // on the person type chosen beside it.
            auto* p = static_cast<TControlBaseTipoPessoa*>(b);
            p->CNPJ()->SetControl(tela_->fFrCTe_Subst->FrTipoPessoa->edCNPJ);
            p->CPF()->SetControl(tela_->fFrCTe_Subst->FrTipoPessoa->edCNPJ);
        }
    }
}

// Needs the controls already attached, since a mode is set only where ControlOk holds. The quick
// entry shows none of these four indicators, so there it changes nothing.
void TControlCTe::ConfiguraControles()
{
    // "Com Remetente" / "Com Destinatário" store "S"; "Outro Local" stores "S".
    for (const char* c : {"IND_REMET", "IND_DESTIN"})
        if (B(c)->ControlOk())
            B(c)->SetCtrlMode(cmRg_Padrao3);
    for (const char* c : {"IND_LOC_DIF_REMET", "IND_LOC_DIF_DESTIN"})
        if (B(c)->ControlOk())
            B(c)->SetCtrlMode(cmRg_Padrao5);
}

void TControlCTe::CarregarDados()
{
    TControlModelo::CarregarDados();
    // A CT-e with no environment yet shows the one that RetornaAmbiente gives. The value goes to
    // the control alone; the field receives it when the record is saved.
    if (cte_campos::Int(*FDataset, "AMBIENTE") == 0 && RetornaAmbiente)
        B("AMBIENTE")->SetCtrlValue(platform::dataset::Value(int64_t{RetornaAmbiente()}));
    // The rows of a place are loaded only when the indicator is "S" and there is a row. With "N"
    // and a row still in the table, the address stays off the screen.
    if (cte_campos::Maiusculas(cte_campos::Txt(*FDataset, "IND_LOC_DIF_REMET")) == "S" &&
        TemLinhas(dm_.FDMemTableCTeLocalDifR))
        ControlCTeLocalDifR->CarregarDados();
    if (cte_campos::Maiusculas(cte_campos::Txt(*FDataset, "IND_LOC_DIF_DESTIN")) == "S" &&
        TemLinhas(dm_.FDMemTableCTeLocalDifD))
        ControlCTeLocalDifD->CarregarDados();
    if (TemLinhas(dm_.FDMemTableCteFat))
        ControlCTeFat->CarregarDados();
}

// ---------------------------------------------------------------- validation

void TControlCTe::raiz(QWidget* pagina, QWidget* paginaRapida)
{
    // Tells the validator which page the next checks belong to. Both general roots are cleared so
    // that one set elsewhere does not remain. With neither the quick entry nor a screen, the page
    // values keep what they had, which is why Validar clears them first.
    Validador->CtrlRaizG = nullptr;
    Validador->CtrlRaiz = nullptr;
    if (InclusaoRapida()) {
        Validador->WizControlP = fForEditCTe_Rapid->WzCTe;
        Validador->CtrlRaizP = paginaRapida;
    } else if (tela_) {
        Validador->WizControlP = tela_->Paginas;
        Validador->CtrlRaizP = pagina;
    }
}

bool TControlCTe::validaParte(const char* modo, const char* local, const char* cliente)
{
    auto& v = *Validador;
    // The quick entry has no mode or place indicator, so there the client itself is required.
    if (InclusaoRapida())
        return v.ValidaEditCombo(B(cliente));
    if (!v.ValidaTextoEssencial(B(modo)) || !v.ValidaTextoEssencial(B(local)))
        return false;
    // The client is required only for "S" with "N", a party present at its own address. With "S"
    // and "S" another place is given, and with "N" there is no party, so both pass without a
    // client.
    if (cte_campos::Maiusculas(B(modo)->CtrlValueToStr()) == "S" &&
        cte_campos::Maiusculas(B(local)->CtrlValueToStr()) == "N")
        return v.ValidaEditCombo(B(cliente));
    return true;
}

bool TControlCTe::ValidaRemetente()
{
    raiz(tela_ ? tela_->TabSheetCTe_Dados : nullptr, InclusaoRapida() ? fForEditCTe_Rapid->PageTransp : nullptr);
    return validaParte("IND_REMET", "IND_LOC_DIF_REMET", "CLI_REMETENTE_ID");
}

bool TControlCTe::ValidaDestinatario()
{
    raiz(tela_ ? tela_->TabSheetCTe_Dados : nullptr, InclusaoRapida() ? fForEditCTe_Rapid->PageTransp : nullptr);
    return validaParte("IND_DESTIN", "IND_LOC_DIF_DESTIN", "CLI_DESTINATARIO_ID");
}

bool TControlCTe::ValidaTransporte()
{
    raiz(tela_ ? tela_->TabSheetCTe_Transp : nullptr, InclusaoRapida() ? fForEditCTe_Rapid->PageTransp : nullptr);
    auto& v = *Validador;
    // The tests stop at the first failure, so the user is told of one field at a time, in the
    // order of this list.
    if (!v.ValidaUF(B("UF_ORIG_ID")) || !v.ValidaMunicipio(B("MUNICIPIOS_ID_ORIGEM")) ||
        !v.ValidaUF(B("UF_DEST_ID")) || !v.ValidaMunicipio(B("MUNICIPIOS_ID_DESTINO")))
        return false;
    // The quick entry shows neither the delivery forecast nor the globalized indicator.
    // GravarDados fills their item fields with fixed values, so nothing is asked here.
    if (!InclusaoRapida()) {
        if (!v.ValidaDataPrevEntrega(B("ITEMSCOMBO_ID_TIPO_DATA_ENT"), B("DATA_ENT_INICIAL"), B("DATA_ENT_FINAL")) ||
            !v.ValidaHoraPrevEntrega(B("ITEMSCOMBO_ID_TIPO_HORA_ENT"), B("HORA_ENT_INICIAL"), B("HORA_ENT_FINAL")) ||
            !v.ValidaItemCombo(B("IND_CTE_GLOBALIZADO_ID")))
            return false;
    }
    if (!v.ValidaItemCombo(B("ITEMSCOMBO_ID_TIPO_TOMADOR")))
        return false;
    // The taker is asked for only when the type is this exact caption. For the types that name a
    // party of the CT-e it may stay blank, and GravarDados fills it in. If the caption in the
    // items list changes, this requirement stops applying.
    if (CaptionDoItem(B("ITEMSCOMBO_ID_TIPO_TOMADOR")->CtrlValueToInt()) ==
            "Outros (informar os dados cadastrais do tomador do serviço)" &&
        !v.ValidaEditCombo(B("CLI_TOMADOR_ID")))
        return false;
    // The operation nature and the series are required in both modes.
    return v.ValidaEditCombo(B("NATOP_ID")) && v.ValidaTextoEssencial(B("SERIE"));
}

bool TControlCTe::ValidaCarga()
{
    raiz(tela_ ? tela_->TabSheetCTe_Carga : nullptr, InclusaoRapida() ? fForEditCTe_Rapid->PageCarga : nullptr);
    // On the edit screen only a "CT-e Normal" must carry cargo; any other finality passes at once.
    // The quick entry saves that same finality as a fixed value, so there the cargo is always
    // checked.
    if (!InclusaoRapida() &&
        !(tela_ && tela_->fFrCTe_Transp->FrFinalidade->GetValor_Texto() == "CT-e Normal"))
        return true;
    if (!Validador->ValidaTextoEssencial(B("PROD_PRED")))
        return false;
    // The quantities are rows of their own table, not a field, so the message goes straight to the
    // validator.
    if (!TemLinhas(dm_.FDMemTableCTeQuantCarga)) {
        Validador->GerarMsg("Quantidade de Carga Mínimo de 1 registro requerido");
        return false;
    }
    return true;
}

bool TControlCTe::ValidaDocumentos()
{
    raiz(tela_ ? tela_->TabSheetCTe_Documentos : nullptr,
         InclusaoRapida() ? fForEditCTe_Rapid->PageDocumentos : nullptr);
    const auto servico = CaptionDoItem(B("ITEMSCOMBO_ID_TIPO_SERVICO")->CtrlValueToInt());
    // An unknown service type, or an intermediate redispatch, does not require documents. The keys
    // are still checked, since any rows that were entered must be right.
    if (!servico || *servico == "Redespacho intermediário")
        return ValidaChaves();
    // One row in any of the three lists is enough: electronic documents, paper invoices or others.
    if (!(TemLinhas(dm_.FDMemTableCTeInfDocNFe) || TemLinhas(dm_.FDMemTableCTeInfDocNF) ||
          TemLinhas(dm_.FDMemTableCTeInfDocOutros))) {
        Validador->GerarMsg("Documentos de Transporte Mínimo de 1 registro requerido");
        return false;
    }
    return ValidaChaves();
}

// The keys of the documents carried (and, for a substitute CT-e, of its
// substitution page): every one the key of the document it stands for.
bool TControlCTe::ValidaChaves()
{
    // In the quick entry this stays at its defaults: finality 0 and blank keys. ConfereChavesCTe
    // then expects NF-e keys in the document list and does not look at the substitution keys.
    TChavesCTe cab;
    if (!InclusaoRapida()) {
        cab.finalidade = cte_campos::CodigoOuZero(CodigoDoItem(B("FINALIDADE_ID")->CtrlValueToInt()));
        cab.chaveOriginal = B("CHAVE_ORIGINAL")->CtrlValueToStr();
        cab.chaveAnulacao = B("CHAVE_ANULACAO")->CtrlValueToStr();
        cab.tipoDocSubst = CaptionDoItem(B("ITEMSCOMBO_ID_TIPO_DOC_SUBS")->CtrlValueToInt()).value_or("");
        cab.chaveTomadorCTe = B("CHAVE_TOMADOR_CTE")->CtrlValueToStr();
        cab.chaveTomadorNFe = B("CHAVE_TOMADOR_NFE")->CtrlValueToStr();
    }
    const auto recusadas = ConfereChavesCTe(cab, dm_.FDMemTableCTeInfDocNFe.get(), dm_.FDMemTableCTeDocAnt.get(),
                                            dm_.FDMemTableCTeDocAntNFe.get());
    if (recusadas.empty())
        return true;
    // ConfereChavesCTe puts the refusals of the documents first. When the first line already
    // starts with this text, all of them are of the substitution page, so the validator is pointed
    // there. The text must match the one used in uChavesCTe.cpp.
    if (tela_ && !InclusaoRapida() && recusadas.front().rfind("CTe de Substituição", 0) == 0)
        raiz(tela_->TabSheetCTe_Subst, nullptr);
    Validador->GerarMsg(TextoChavesRecusadas(recusadas));
    return false;
}

bool TControlCTe::ValidaImpostos()
{
    raiz(tela_ ? tela_->TabSheetCTe_ImpServ : nullptr, InclusaoRapida() ? fForEditCTe_Rapid->PageFinal : nullptr);
    auto& v = *Validador;
    // The local checks come before the lookup, so the server is not asked about a situation that
    // was not chosen.
    if (!v.ValidaValorPositivo(B("VAL_TOTPREST")) || !v.ValidaComboBox(B("ST_ID")))
        return false;
    // The tax situation must be one of the register's; a lookup that fails
    // is said, never a silent refusal.
    bool achou = false;
    try {
        // With no lookup set, the situation counts as not found and the CT-e is refused.
        achou = LocalizaSitTributaria && LocalizaSitTributaria(B("ST_ID")->CtrlValueToInt());
    } catch (const std::exception& e) {
        v.GerarMsg("Não foi possível consultar a " + B("ST_ID")->Caption().toStdString() + ": " + e.what());
        return false;
    }
    if (!achou)
        v.GerarMsg(B("ST_ID")->Caption().toStdString() + " Não encontrado no banco de dados.");
    return achou;
}

bool TControlCTe::ValidaOrcamento()
{
    // The quick entry has no quote field, so there is nothing to compare.
    if (InclusaoRapida())
        return true;
    raiz(tela_ ? tela_->TabSheetCTe_Dados : nullptr, nullptr);
    const int id = B("ORCAMENTOS_ID")->CtrlValueToInt();
    // A quote is optional: without one chosen, or without a way to read it, the check passes.
    if (id <= 0 || !LocalizaOrcamento)
        return true;
    std::optional<TOrcamento> o;
    try {
        o = LocalizaOrcamento(id);
    } catch (...) {
        return true;   // a quote that cannot be read is not checked
    }
    if (!o)
        return true;
    // Both comparisons are made even if the first fails, so a wrong client and a low value are
    // reported in the same run.
    bool ok = true;
    const auto quemPaga = CaptionDoItem(o->quemPaga);
    // The payer decides which client is compared. If the quote is paid by someone other than the
    // sender or the recipient, parte is null and only the value is checked.
    const char* parte = quemPaga == "Remetente" ? "CLI_REMETENTE_ID"
                        : quemPaga == "Destinatário" ? "CLI_DESTINATARIO_ID"
                                                      : nullptr;
    if (parte && o->clienteId != B(parte)->CtrlValueToInt()) {
        Validador->GerarMsg(B(parte)->Caption().toStdString() + " é diferente do informado no orçamento");
        ok = false;
    }
    // The value on the screen is turned into Currency so that both sides are whole numbers of one
    // scale and compare exactly. A quote of 1500.00 refuses a service of 1499.99 and accepts one
    // of 1500.00 or more.
    const int64_t prestacao = trandor::Currency::fromDouble(B("VAL_TOTPREST")->CtrlValueToCur()).raw();
    if (o->valorLiquido > prestacao) {
        Validador->GerarMsg(B("VAL_TOTPREST")->Caption().toStdString() +
                            " é menor que o valor liquido informado no orçamento");
        ok = false;
    }
    return ok;
}

bool TControlCTe::Validar()
{
    // Cleared before the checks, because raiz sets these only for an existing screen, and again
    // after them, so that no page stays behind in the validator for its next use.
    Validador->CtrlRaizP = nullptr;
    Validador->WizControlP = nullptr;
    const bool ok = ValidaRemetente() && ValidaDestinatario() && ValidaTransporte() && ValidaCarga() &&
                    ValidaDocumentos() && ValidaImpostos() && ValidaOrcamento();
    Validador->CtrlRaizP = nullptr;
    Validador->WizControlP = nullptr;
    return ok;
}

// ---------------------------------------------------------------- saving

bool TControlCTe::GravarDados()
{
    // The shared save comes first; what follows adjusts the fields it wrote and would be
    // overwritten if it ran before.
    if (!TControlModelo::GravarDados())
        return false;
    try {
        auto& ds = *FDataset;
        // The taker follows its type when none was chosen.
        if (B("CLI_TOMADOR_ID")->CtrlValueToInt() <= 0) {
            const int tipo = B("ITEMSCOMBO_ID_TIPO_TOMADOR")->CtrlValueToInt();
            if (tipo > 0 && DmItemsCombo().Localiza(tipo)) {
                const int codigo =
                    cte_campos::CodigoNumerico(cte_campos::Txt(*DmItemsCombo().FDMemTableItemsCombo, "CTE_LEGENDA"));
                // With type code 3, for example, the recipient's client id is stored as the taker.
                // Any other code leaves the field as the shared save wrote it, because the
                // "others" type has no party to copy from.
                const char* parte = codigo == 0   ? "CLI_REMETENTE_ID"
                                    : codigo == 1 ? "CLI_EXPEDIDOR_ID"
                                    : codigo == 2 ? "CLI_RECEBEDOR_ID"
                                    : codigo == 3 ? "CLI_DESTINATARIO_ID"
                                                  : nullptr;
                if (parte)
                    B("CLI_TOMADOR_ID")->SetFieldValue(platform::dataset::Value(int64_t{B(parte)->CtrlValueToInt()}));
            }
        } else {
            B("CLI_TOMADOR_ID")->WriteInField();
        }
        if (InclusaoRapida()) {
            // The items the wizard does not show: each must be in the list,
            // a required item is never saved as 0.
            struct Fixo {
                const char* campo;
                const char* caption;
                const char* categoria;
            };
            // Each item is found by its caption within its category, so both texts must match the
            // items list. FIN_EMISSAO and FINALIDADE_ID get the same item, as they share one
            // control on the edit screen.
            const Fixo itens[] = {{"ITEMSCOMBO_ID_TIPO_DATA_ENT", "Sem data definida", "CTe_DataEntrega"},
                                  {"ITEMSCOMBO_ID_TIPO_HORA_ENT", "Sem hora definida", "CTe_HoraEntrega"},
                                  {"FIN_EMISSAO", "CT-e Normal", "CTe_FinalidadeEmissao"},
                                  {"FINALIDADE_ID", "CT-e Normal", "CTe_FinalidadeEmissao"},
                                  {"IND_CTE_GLOBALIZADO_ID", "Não", "Boolean1"},
                                  {"ITEMSCOMBO_ID_TIPO_SERVICO", "Normal", "CTe_TipoServico"}};
            // Every id is looked up before any field is set: if one item is missing, the save
            // stops with a message and none of these fixed values has been written.
            std::vector<std::pair<const Fixo*, int>> ids;
            for (const auto& f : itens) {
                const int id = DmItemsCombo().LoadRotulo(f.caption, f.categoria);
                if (id <= 0) {
                    Validador->GerarMsg(B(f.campo)->Caption().toStdString() + " \"" + f.caption +
                                        "\" Não encontrado no banco de dados.");
                    return false;
                }
                // The pointer stays good because the array lives until the end of this block,
                // where the ids are used.
                ids.emplace_back(&f, id);
            }
            auto fixo = [&](const char* campo, platform::dataset::Value v) { B(campo)->SetFieldValue(v); };
            // Both parties are present at their own address, which agrees with validaParte
            // requiring their clients in this mode.
            fixo("IND_REMET", std::string("S"));
            fixo("IND_LOC_DIF_REMET", std::string("N"));
            fixo("IND_DESTIN", std::string("S"));
            fixo("IND_LOC_DIF_DESTIN", std::string("N"));
            for (const auto& [f, id] : ids)
                fixo(f->campo, platform::dataset::Value(int64_t{id}));
        }
        // The times go as the editors show them.
        for (const char* c : {"HORA_ENT_INICIAL", "HORA_ENT_FINAL", "HORA_EMISS"}) {
            auto* b = B(c);
            if (!b->ControlOk())
                continue;
            // The text mode is on only for this write; the usual mode is put back so that the
            // editor goes on working as before.
            b->SetCtrlMode(cmEd_Time1_Txt);
            b->WriteInField();
            b->SetCtrlMode(cmEd_Time1);
        }
        (void)ds;
        // The invoice is posted only if its fields were written, and only when the row is still
        // open; in Browse there is nothing to post.
        if (ControlCTeFat->GravarDados() && dm_.FDMemTableCteFat->state() != platform::dataset::State::Browse)
            dm_.FDMemTableCteFat->post();
        // The order of the tests matters: without "S" the place is not saved at all, so no row is
        // created for it, and a row is posted only after GravarDados has filled it.
        auto lugar = [&](const char* indicador, TControlCTeLocalDif& set, Dataset& t) {
            if (cte_campos::Maiusculas(B(indicador)->CtrlValueToStr()) == "S" && set.GravarDados() &&
                t.state() != platform::dataset::State::Browse)
                t.post();
        };
        lugar("IND_LOC_DIF_REMET", *ControlCTeLocalDifR, *dm_.FDMemTableCTeLocalDifR);
        lugar("IND_LOC_DIF_DESTIN", *ControlCTeLocalDifD, *dm_.FDMemTableCTeLocalDifD);
        return true;
    } catch (...) {
        // A type code that is not a number, or a table that refuses a post, ends here as false;
        // the exception goes no further and its message is not shown by this method.
        return false;
    }
}

} // namespace trandor::client
