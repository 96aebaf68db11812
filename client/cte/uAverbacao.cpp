/*
 * Carries an endorsement record from the server to the insurer and back. EmitirAverbacao loads the
 * record into FDMemTableAverbacao; TransmitirANe then configures the component, builds one
 * document from that record, sends it and has the server store the returned number. The edit
 * methods share the same FDMemTableAverbacao, so a load for one purpose replaces the record of
 * another. FDMemTableDados holds the list and FDMemTableXML the XML fetched for a send. Failures
 * mostly end as a message box and a false result, so callers test the result instead of catching.
 */
#include "client/cte/uAverbacao.h"
#include "client/framework/uRegistroAtual.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmDocumentoCTe.h"
#include "client/cte/uFontesCTe.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "fiscal/ane/FiscANe.h"
#include "fiscal/core/FiscSSLCertificado.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

using namespace fisc;
using namespace fisc::ane;

// Holds the first module constructed while no other was registered; that same object's destructor
// clears it again.
TfDmAverbacao* fDmAverbacao = nullptr;

namespace {

// Shared opening of the error boxes shown once the user has confirmed the send; the insurer's
// errors or the exception text follow it where there are any.
const char* const kFalhaEnvio = "O sistema não foi capaz de enviar o AN-e para a seguradora.";

// An absent column and a null one both read as empty text, so callers need not know which columns
// the server's answer brought.
std::string Campo(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f && !f->isNull() ? f->asString() : std::string();
}

// The same rule as Campo with 0 as the fallback, which fails the NUMERO test in TransmitirANe.
int64_t Inteiro(Dataset& t, const char* nome)
{
    auto* f = t.findField(nome);
    return f && !f->isNull() ? f->asInteger() : 0;
}

std::string Apara(const std::string& s)
{
    const auto i = s.find_first_not_of(" \t\r\n");
    // Once a first character is found, a last one exists too, so the length cannot go wrong: " SP
    // " has its first at 1 and its last at 2, which gives 2 characters.
    return i == std::string::npos ? std::string() : s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

} // namespace

std::optional<std::string> FusoHorarioPorUF(const std::string& uf)
{
    // A dot inside the value is refused because "AM.RR" would otherwise match across two
    // neighbouring entries of the lists.
    if (uf.empty() || uf.find('.') != std::string::npos)
        return std::nullopt;
    // The surrounding dots force a whole-entry match: "SP" is searched as ".SP.", while "S"
    // becomes ".S." and finds nothing. Case matters, so "sp" gets no time zone.
    const std::string p = "." + uf + ".";
    if (std::string(".AM.RR.RO.MT.MS.").find(p) != std::string::npos)
        return "-04:00";
    if (std::string(".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.").find(p) != std::string::npos)
        return "-03:00";
    if (p == ".AC.")
        return "-05:00";
    return std::nullopt;
}

// True lets the send go on, with or without the warning. A certificate that cannot be loaded, for
// instance because of a wrong password, is reported and answers false like an expired one.
bool ConfereValidadeCertificadoANe(const std::string& arquivoPFX, const std::string& senha)
{
    try {
        auto cert = TCertificadoPFX::CarregarArquivo(arquivoPFX, senha);
        // One instant serves both the expiry test and the day count, so the two cannot disagree.
        const auto agora = std::chrono::system_clock::now();
        if (cert->Vencido(agora)) {
            MensagemErro("O prazo do certificado digital expirou.\r\rCadastre um novo ");
            return false;
        }
        // Fractional days, 86400 seconds each. The limit is tested before rounding: 14.6 days
        // warns and is shown as 15, while 15.2 days does not warn.
        const double dias =
            std::chrono::duration<double, std::ratio<86400>>(cert->Dados().DataVenc - agora).count();
        if (dias < 15)
            MensagemAviso("O prazo de validade do seu certificado digital está expirando.\r\rVocê tem " +
                          std::to_string(static_cast<long long>(std::llround(dias))) + " dias para emitir um novo.");
        return true;
    } catch (const std::exception& e) {
        TrataErro("Erro ao Selecionar Certificado.", e);
        return false;
    }
}

// The document type and state set here are starting values; ConfigFISC_ANe replaces the state when
// the company has one, and TransmitirANe sets the type from the record.
TfDmAverbacao::TfDmAverbacao() : fiscANe_(std::make_unique<TFiscANe>())
{
    FDMemTableAverbacao = NovaTabela("FDMemTableAverbacao");
    FDMemTableXML = NovaTabela("FDMemTableXML");
    auto& g = fiscANe_->Configuracoes().Geral();
    g.TipoDoc = TTipoDoc::tdCTe;
    fiscANe_->Configuracoes().WebServices().SetUF("SP");
    if (!fDmAverbacao)
        fDmAverbacao = this;
}

TfDmAverbacao::~TfDmAverbacao()
{
    // Destroying a second module must not unregister the first.
    if (fDmAverbacao == this)
        fDmAverbacao = nullptr;
}

TfDmAverbacao& DmAverbacao()
{
    // The constructor already registers the object, so the assignment only repeats the pointer. If
    // the module is destroyed, the next call makes a new one.
    if (!fDmAverbacao)
        fDmAverbacao = new TfDmAverbacao();
    return *fDmAverbacao;
}

// ---------------------------------------------------------------- records

bool TfDmAverbacao::ConsultarAverbacao(int AEmp_Cod)
{
    try {
        FDMemTableDados->clearFields();
        // Zero stands for the selected company; another code lists that company instead.
        const int emp = AEmp_Cod == 0 ? EmpresaId : AEmp_Cod;
        if (!Executar_Requisicao("TfSMAverbacao", "Averbacao", FDMemTableDados.get(), emp, nullptr, roGet, false)) {
            Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK);
            return false;
        }
        DescartaLinhaVazia(*FDMemTableDados);
        PosicionaAposCarga(*FDMemTableDados);   // the list stays on its record
        return true;
    } catch (...) {
        return false;
    }
}

// Both detail loads end here and fill the same table, so either one replaces what the other
// loaded. True means the request succeeded, not that a row came back, which is why Modificar also
// checks recordCount.
bool TfDmAverbacao::consulta(const char* metodo, int id)
{
    try {
        FDMemTableAverbacao->clearFields();
        if (!Executar_Requisicao("TfSMAverbacao", metodo, FDMemTableAverbacao.get(), id, nullptr, roGet, true)) {
            Mensagem("Não foi possível carregar os dados da empresa.", TTipoMensagem::Erro, mbOK);
            return false;
        }
        DescartaLinhaVazia(*FDMemTableAverbacao);
        if (FDMemTableAverbacao->active())
            FDMemTableAverbacao->first();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfDmAverbacao::ConsultarAverbacao_Detalhes(int id) { return consulta("Averbacao_Detalhes", id); }
bool TfDmAverbacao::ConsultarAverbacao_Detalhes_XML(int id) { return consulta("Averbacao_Detalhes_XML", id); }

void TfDmAverbacao::Incluir()
{
    try {
        auto& t = *FDMemTableAverbacao;
        // A new row needs the column layout. If an earlier load left the columns, only the rows
        // are emptied; otherwise a load with id 0 fetches the layout, and having no columns after
        // that is an error.
        if (t.fieldCount() > 0)
            LimparDados();
        else if (!ConsultarAverbacao_Detalhes(0) || t.fieldCount() == 0)
            throw std::runtime_error("O modelo do registro não pôde ser carregado");
        DbState = dbsIncluindo;
        t.append();
        t.fieldByName("AVERBACAO_ID").setInteger(0);
        t.fieldByName("EMPRESAS_ID").setInteger(EmpresaId);
        // Posting and reopening the row means the user's typing starts on an existing row that
        // already carries its key 0 and its company.
        t.post();
        t.edit();
    } catch (const std::exception& e) {
        // The table and DbState go back to rest before the box appears, so the screen behind it is
        // no longer in insert mode.
        Cancelar();
        TrataErroForm("Não foi possível iniciar inclusão de dados", &e);
    }
}

// When the load fails or brings no row, DbState stays as it was and no edit begins.
void TfDmAverbacao::Modificar(int aid)
{
    if (!ConsultarAverbacao_Detalhes(aid) || FDMemTableAverbacao->recordCount() == 0)
        return;
    DbState = dbsEditando;
    FDMemTableAverbacao->edit();
}

bool TfDmAverbacao::Gravar()
{
    try {
        return GravaLinhaAtual("TfSMAverbacao", "Averbacao", *FDMemTableAverbacao);
    } catch (const std::exception& e) {
        TrataErro(kMsgErroInesperado, e);
        return false;
    }
}

// The request is given no dataset and nothing here touches FDMemTableDados, so the list has to be
// loaded again to reflect the deletion.
bool TfDmAverbacao::Excluir(int aid)
{
    try {
        return Executar_Requisicao("TfSMAverbacao", "Averbacao", nullptr, aid, nullptr, roDelete, true);
    } catch (const std::exception& e) {
        TrataErro(kMsgErroInesperado, e);
        return false;
    }
}

bool TfDmAverbacao::Localiza(int aid)
{
    try {
        // The selected company's list is reloaded first, so the search runs on current rows; an
        // inactive table means there is nothing to search.
        if (!ConsultarAverbacao(0) || !FDMemTableDados->active())
            return false;
        return FDMemTableDados->locate({"AVERBACAO_ID"}, {platform::dataset::Value(int64_t{aid})});
    } catch (const std::exception& e) {
        TrataErro("Erro ao Localizar Registro.", e);
        return false;
    }
}

void TfDmAverbacao::Cancelar()
{
    auto& t = *FDMemTableAverbacao;
    if (t.active() && t.state() != platform::dataset::State::Browse)
        t.cancel();
    // Reset even when no edit was open, because Incluir also calls this after failing before its
    // append.
    DbState = dbsNenhum;
}

// Removes the rows but keeps the columns, which Incluir relies on to append without another
// request.
void TfDmAverbacao::LimparDados()
{
    if (FDMemTableAverbacao->active())
        FDMemTableAverbacao->emptyDataset();
}

// ---------------------------------------------------------------- stored XML

bool TfDmAverbacao::buscaXML(const char* metodo, int id, const char* erro)
{
    try {
        // Emptied before the request, so a failed fetch cannot leave the previous document's XML
        // behind.
        FDMemTableXML->close();
        FDMemTableXML->clearFields();
        const TRespostaRest r =
            EnviaRequisicao("GET", URLServidor + "TfSMAverbacao/" + metodo + "/" + std::to_string(EmpresaId) + "/" +
                                       std::to_string(id),
                            "", RestUsuario, RestSenha);
        ExigeResposta(r);
        // An empty body is not a failure: the table stays closed, the answer is true, and
        // TransmitirANe falls back to the record's own ARQ_XML.
        if (!r.corpo.empty()) {
            // Controls are enabled again on both paths; the rethrow hands the parse error to the
            // outer catch, which shows the caller's message.
            FDMemTableXML->disableControls();
            try {
                platform::dataset::fromJson(*FDMemTableXML, r.corpo);
            } catch (...) {
                FDMemTableXML->enableControls();
                throw;
            }
            FDMemTableXML->enableControls();
            DescartaLinhaVazia(*FDMemTableXML);
        }
        return true;
    } catch (const std::exception& e) {
        TrataErro(erro, e);
        return false;
    }
}

bool TfDmAverbacao::BuscaXML_Autorizado_CTe(int id)
{
    return buscaXML("BuscaXML_Autorizado_CTe", id,
                    "Não foi possível localizar os dados do connhecimento. \rEntre em contato com a Quorvel Sistemas.");
}

bool TfDmAverbacao::BuscaXML_Autorizado_MDFe(int id)
{
    return buscaXML("BuscaXML_Autorizado_MDFe", id,
                    "Não foi possível localizar os dados do manifesto. \rEntre em contato com a Quorvel Sistemas.");
}

// ---------------------------------------------------------------- component

bool TfDmAverbacao::leConfigServidor(TConfigANe& c)
{
    // Company and settings are read independently, and each part found sets its own flag. The
    // answer is true even when neither is found; ConfigFISC_ANe uses the flags to decide what to
    // apply.
    TFontesCTeServidor fontes;
    if (Dataset* emp = fontes.Empresa()) {
        c.empresaEncontrada = true;
        c.cnpj = Campo(*emp, "CNPJ");
        c.uf = Apara(Campo(*emp, "E_UF"));
    }
    if (auto amb = fontes.AmbienteConfigurado()) {
        c.temConfiguracao = true;
        c.ambiente = *amb;
        if (Dataset* cfg = fontes.Configuracao()) {
            // the layout is kept as its caption or as the id of its item
            std::string layout = Apara(Campo(*cfg, "LAYOUT_SEGURADORA"));
            // Text made only of digits is taken as an item id and replaced by the caption of that
            // item, while "ELT" is used as it stands.
            if (!layout.empty() && layout.find_first_not_of("0123456789") == std::string::npos)
                layout = fClientModule ? fClientModule->GetfServerMethodsClient()->Retorna_ItemComboCaption(std::stoi(layout))
                                       : TfServerMethodsClient().Retorna_ItemComboCaption(std::stoi(layout));
            c.layout = layout;
            c.usuario = Campo(*cfg, "ATM_USUARIO");
            c.senha = Campo(*cfg, "ATM_SENHA");
            c.codigo = Campo(*cfg, "ATM_CODIGO");
        }
    }
    return true;
}

// Runs at the start of every transmission, so changed settings take effect without a restart. The
// two function members, when set, replace the default readers; a reader answering false stops the
// setup with an error.
bool TfDmAverbacao::ConfigFISC_ANe()
{
    try {
        TConfigANe c;
        if (!(LeConfigANe ? LeConfigANe(c) : leConfigServidor(c)))
            throw std::runtime_error("Configuração da empresa não encontrada");
        TConfigFiscCTe cert;
        if (!(LeConfigFiscal ? LeConfigFiscal(cert) : LeConfigFiscalPadrao(cert)))
            throw std::runtime_error("Certificado da empresa não configurado");
        DefinirPastaPrograma(ExeDiretorio);
        auto& conf = fiscANe_->Configuracoes();
        auto& g = conf.Geral();
        g.Salvar = true;
        auto& ws = conf.WebServices();
        // The test environment is the default: production is chosen only when settings exist and
        // their caption is exactly "Produção".
        ws.SetAmbiente(TdfeTipoAmbiente::taHomologacao);
        if (c.temConfiguracao) {
            ws.SetAmbiente(c.ambiente == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao);
            // ELT identifies the sender by CNPJ alone. Any other layout, an empty one included, is
            // handled as ATM and also takes the user, password and code.
            if (c.layout == "ELT") {
                g.Seguradora = TSeguradora::tsELT;
                g.CNPJEmitente = c.cnpj;
            } else {
                g.Seguradora = TSeguradora::tsATM;
                g.Usuario = c.usuario;
                g.Senha = c.senha;
                g.CodATM = c.codigo;
                g.CNPJEmitente = c.cnpj;
            }
        }
        ws.SetTimeOut(15000);
        ws.AguardarConsultaRet = 10000;
        ws.SetIntervaloTentativas(4000);
        ws.SetTentativas(10);
        ws.AjustaAguardaConsultaRet = true;
        if (c.empresaEncontrada) {
            // A company without a state keeps the state the component already had.
            if (!c.uf.empty())
                ws.SetUF(c.uf);
            ws.TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
            // A state outside the table leaves the time zone unchanged, although detection is
            // already manual.
            if (auto fuso = FusoHorarioPorUF(c.uf))
                ws.TimeZoneConf.SetTimeZone(*fuso);
        }
        AplicaCertificadoFiscal(conf, cert);
        const auto xml = ExeDiretorio / "XML";
        conf.Arquivos().SetPathSalvar(xml.string());
        conf.Arquivos().PathANe = (xml / "Averbacoes").string();
        // Emptied before LerParamsIni, so entries from an earlier setup do not remain beside the
        // newly read ones.
        ws.Params.clear();
        fiscANe_->LerParamsIni(false);
        // Stored last, so ConfigAplicada keeps the previous settings when a step above throws.
        config_ = c;
        return true;
    } catch (const std::exception& e) {
        TrataErro("Não foi possível carregar configurações para a geração do CT-e", e);
        return false;
    }
}

// Checks the file and password held by the component, so ConfigFISC_ANe must have applied the
// certificate first.
bool TfDmAverbacao::LoadCertificado_ANe()
{
    auto& c = fiscANe_->Configuracoes().Certificados();
    return ConfereValidadeCertificadoANe(c.ArquivoPFX(), c.Senha());
}

// ---------------------------------------------------------------- sending

bool TfDmAverbacao::TransmitirANe(int AAverbacao_Id)
{
    TerminaComAviso termina;
    try {
        if (!ConfigFISC_ANe()) {
            TrataErro("Não foi possível carregar as configuracões do AN-e");
            return false;
        }
        auto& reg = *FDMemTableAverbacao;
        try {
            ExibeAvisoEspera("Aguarde - Carregando dados para geração do AN-e");
            // The component outlives each send; without this, the document of an earlier one would
            // go out again.
            fiscANe_->Documentos().Clear();
            auto& g = fiscANe_->Configuracoes().Geral();
            const std::string tipo = Campo(reg, "TIPO_AVERBACAO_TXT");
            if (tipo == "CTe")
                g.TipoDoc = TTipoDoc::tdCTe;
            else if (tipo == "NFe")
                g.TipoDoc = TTipoDoc::tdNFe;
            else if (tipo == "MDFe")
                g.TipoDoc = TTipoDoc::tdMDFe;
            auto& d = fiscANe_->Documentos().Add();
            // The login comes from the component's general settings, which ConfigFISC_ANe has just
            // filled.
            d.ANe().usuario = g.Usuario;
            d.ANe().senha = g.Senha;
            d.ANe().codatm = g.CodATM;
            d.ANe().CNPJ = g.CNPJEmitente;
            // Picks the XML to send. A failed fetch stops the emission; a fetched row with NUMERO
            // of at least 1 supplies its ARQ_XML; a closed or empty table or a lower number falls
            // back to the ARQ_XML of the record itself.
            auto xmlDe = [&](bool achou) {
                if (!achou)
                    throw std::runtime_error("XML autorizado do documento não localizado");
                auto& x = *FDMemTableXML;
                if (!x.active() || x.recordCount() == 0 || Inteiro(x, "NUMERO") < 1)
                    return Campo(reg, "ARQ_XML");
                x.first();
                return Campo(x, "ARQ_XML");
            };
            if (tipo == "CTe")
                d.ANe().xmlDFe = xmlDe(BuscaXML_Autorizado_CTe(static_cast<int>(Inteiro(reg, "CONHECIMENTO_NUM_ID"))));
            else if (tipo == "MDFe")
                d.ANe().xmlDFe = xmlDe(BuscaXML_Autorizado_MDFe(static_cast<int>(Inteiro(reg, "MANIFESTO_NUM_ID"))));
            d.ANe().NomeArq = Campo(reg, "CHAVE") + "-ane.xml";
            ExibeAvisoEspera("");
        } catch (const std::exception& e) {
            ExibeAvisoEspera("");
            TrataErro("Falha na emissão.", e);
            return false;
        }
        // Declining here returns false without a message, since the user chose it. Nothing has
        // been sent yet.
        if (Mensagem("Deseja Transmitir o AN-e para a seguradora?", TTipoMensagem::Confirmacao, mbSim | mbNao) != mrYes)
            return false;
        // Checked only after the confirmation, so the expiry boxes appear just for a send the user
        // wants.
        if (!LoadCertificado_ANe()) {
            MensagemErro(kFalhaEnvio);
            return false;
        }
        ExibeAvisoEspera("Transmitindo averbação para a seguradora");
        bool enviou = false;
        std::string falha;
        try {
            // The lambda writes enviou by reference and the code below reads it at once, so this
            // depends on the call returning only when the work has ended.
            ExecutaEmSegundoPlano([&] { enviou = fiscANe_->Enviar(); });
        } catch (const std::exception& e) {
            // Kept rather than shown, because errors listed in the insurer's return take
            // precedence over the exception text.
            falha = e.what();
        }
        auto& averbar = fiscANe_->WebServices().ANeAverbar;
        auto& ret = averbar.ANeRetorno();
        // A refusal with errors: every error one a line, in the insurer's order; nothing is stored.
        if (ret.Erros.Erro.Count() > 0) {
            std::string linhas;
            for (int i = 0; i < ret.Erros.Erro.Count(); ++i) {
                const auto& e = *ret.Erros.Erro.Items(i);
                linhas += "Codigo: " + e.Codigo + " - " + "Descrição: " + e.Descricao + " - " + "Valor Esperado: " +
                          e.ValorEsperado + " - " + "Valor Informado: " + e.ValorInformado + "\r";
            }
            ExibeAvisoEspera("");
            MensagemErro(std::string(kFalhaEnvio) + "\r" + linhas);
            return false;
        }
        if (!falha.empty()) {
            ExibeAvisoEspera("");
            MensagemErro(std::string(kFalhaEnvio) + "\r\r" + falha);
            return false;
        }
        // Reached when the component answered false with neither an exception nor listed errors,
        // so there is no detail to add.
        if (!enviou) {
            ExibeAvisoEspera("");
            MensagemErro(kFalhaEnvio);
            return false;
        }
        // The first insurance entry supplies the number; without entries, the web service's own
        // number is used. If the chosen one is empty, the protocol stands in for it, also when an
        // entry exists but carries no number.
        std::string numero = ret.Averbado.DadosSeguro.Count() > 0 ? ret.Averbado.DadosSeguro.Items(0)->NumeroAverbacao
                                                                   : averbar.NumeroAverbacao;
        if (numero.empty())
            numero = averbar.Protocolo;
        bool gravou = false;
        try {
            TProxyServidor p("TfSMAverbacao");
            const auto r = p.Chama("Averbacao_GravaNum_Autorizado",
                                   {std::to_string(EmpresaId), std::to_string(AAverbacao_Id), numero});
            // Both a JSON true and the text "true" count as stored; another answer or an exception
            // counts as not stored.
            gravou = r.is_boolean() ? r.get<bool>() : (r.is_string() && r.get<std::string>() == "true");
        } catch (...) {
            gravou = false;
        }
        ExibeAvisoEspera("");
        if (!gravou) {
            MensagemErro(kFalhaEnvio);
            return false;
        }
        MensagemInformacao("Averbação emitida com sucesso!\r\rDocumento Averbado : " + ret.Numero + "\r" +
                           "Numero da Averbação : " + numero);
        return true;
    } catch (const std::exception& e) {
        // Takes down the wait notice that the failing step may have left on screen.
        ExibeAvisoEspera("");
        TrataErro("Falha ao transmitir averbação para a seguradora.", e);
        return false;
    }
}

void TfDmAverbacao::EmitirAverbacao(int AAverbacao_Id)
{
    try {
        {
            // The inner scope ends this guard before the question, so it does not span the user's
            // answer or the transmission, which has a guard of its own.
            TerminaComAviso termina;
            ExibeAvisoEspera("Aguarde - Carregando Informações do Registro Selecionado");
            ConsultarAverbacao(0);
            // Loads the record from which TransmitirANe reads the type, the key and the document
            // ids.
            ConsultarAverbacao_Detalhes_XML(AAverbacao_Id);
        }
        if (Mensagem("Deseja emitir a averbação dos documentos?", TTipoMensagem::Confirmacao, mbSim | mbNao) == mrYes)
            TransmitirANe(AAverbacao_Id);
    } catch (const std::exception& e) {
        TrataErro(kMsgErroInesperado, e);
    }
}

} // namespace trandor::client
