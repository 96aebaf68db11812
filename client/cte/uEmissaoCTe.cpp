// Emission, transmission, cancellation and e-mail of a CT-e (TfDmCTe).
//
// A number the authority may have used is never given back to the pool:
// only a document that never reached the authority, or that the authority
// refused without using the number, releases it. After a failed send the
// authority is asked by access key before anything else. The authorised
// (or cancelled) XML is written to the local XML folder before the server
// is told; a store the server refused is kept, said plainly, and can be
// repeated.
#include <QDir>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <memory>
#include <cstdio>
#include <random>

#include "client/cte/uArquivosFiscais.h"
#include "client/cte/uDmCTe.h"
#include "client/cte/uForEditEmissao.h"
#include "client/cte/uForEnvioEmail.h"
#include "client/cte/uLeituraCampos.h"
#include "client/cte/uTarefaFiscal.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "common/uFuncoes.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeWebServices.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/print/FiscCTeDACTEFR.h"

#include <QListWidget>
#include <QLineEdit>

namespace trandor::client {

using namespace fisc;
using namespace fisc::cte;
using cte_campos::Int;
using cte_campos::Trim;
using cte_campos::Txt;

namespace {

const char* kNaoEnviou = "O sistema não foi capaz de enviar o CT-e para a Secretaria da Fazenda.";
const char* kFalhaXml = "Falha ao transmitir XML para a SEFAZ.";

int Caixa(const std::string& texto, TTipoMensagem tipo, unsigned botoes = mbOK)
{
    return Dialogos().Mensagem(texto, tipo, botoes, 0, 0);
}

bool Pergunta(const std::string& texto)
{
    return Caixa(texto, TTipoMensagem::Confirmacao, mbSim | mbNao) == mrYes;
}

} // namespace

// ---------------------------------------------------------------- emission

// The DACTE of an authorised and stored CT-e: a print that fails is told,
// the emission stays done.
void TfDmCTe::imprimeAutorizado(Conhecimento& documento)
{
    try {
        documento.Imprimir();
    } catch (const std::exception& e) {
        TrataErro("Não foi possível imprimir o DACTE.", e);
    }
}

bool TfDmCTe::poeDisp(int ACTe_Id)
{
    try {
        return ComoBool(fClientModule->GetProxy("TfSMCTeNum")->Chama(
            "PoeDisp", {std::to_string(EmpresaId), std::to_string(ACTe_Id)}));
    } catch (const std::exception& e) {
        TrataErro("Não foi possível devolver o número do CT-e.", e);
        return false;
    }
}

void TfDmCTe::EmitirCTe(int ACTe_Id)
{
    numeroUsado_ = false;
    try {
        // A reservation that failed released nothing: there is nothing to give back.
        if (!ComoBool(fClientModule->GetProxy("TfSMCTeNum")->Chama(
                "GetNumero", {std::to_string(EmpresaId), std::to_string(ACTe_Id)}))) {
            EmissaoContingencia = false;
            return;
        }
        ExibeAvisoEspera("Aguarde - Carregando Informações do Registro Selecionado");
        ConsultarCTe_Detalhes(ACTe_Id);
        TfForEditEmissao dialogo;
        dialogo.setWindowTitle(UsarVersaoCTeAnterior
                                   ? "Emissão de Conhecimento de Transporte Eletrônico - Versão 3.0"
                                   : "Emissão de Conhecimento de Transporte Eletrônico - Versão 4.0");
        dialogo.edNum->setValue(static_cast<int>(Int(*FDMemTableCTe, "NUMERO")));
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(dialogo);
        if (dialogo.Acao == acaoCteEmitir) {
            EmissaoContingencia = dialogo.Contingencia;
            Conhecimento* doc = MontarCTe();
            if (doc && TransmitirCTe(*doc, ACTe_Id)) {
                Caixa("CT-e emitido com sucesso!", TTipoMensagem::Informacao);
            } else if (!numeroUsado_) {
                poeDisp(ACTe_Id);
                Caixa("Falha na emissão. CT-e não emitido.", TTipoMensagem::Erro);
            }
        } else {
            poeDisp(ACTe_Id);
        }
        EmissaoContingencia = false;
    } catch (const std::exception& e) {
        EmissaoContingencia = false;
        ExibeAvisoEspera("");
        if (!numeroUsado_)
            poeDisp(ACTe_Id);
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
}

void TfDmCTe::guardaXMLLocal(const std::string& nome, const std::string& xml)
{
    const std::string n = NomeSeguro(nome);
    if (n.empty())
        throw std::runtime_error("Nome de arquivo inválido: " + nome);
    GravaArquivo(ExeDiretorio / "XML" / "Conhecimentos" / n, xml);
}

bool TfDmCTe::gravaXMLServidor(bool cancelamento, int ACTe_Id, const std::vector<std::string>& args)
{
    const std::string metodo = cancelamento ? "CTe_GravaXML_Cancelado" : "CTe_GravaXML_Autorizado";
    std::string motivo;
    for (;;) {
        try {
            if (ComoBool(fClientModule->GetProxy("TfSMCTeNum")->ChamaComCorpo(
                    metodo, nlohmann::json(args), {std::to_string(EmpresaId), std::to_string(ACTe_Id)})))
                return true;
            motivo = "O servidor recusou a gravação.";
        } catch (const std::exception& e) {
            motivo = e.what();
        }
        ExibeAvisoEspera("");
        const std::string oque = cancelamento ? "O cancelamento do CT-e foi registrado pela SEFAZ"
                                              : "O CT-e foi autorizado pela SEFAZ";
        const std::string texto = oque + ", mas não foi possível gravá-lo no servidor.\r\rChave de Acesso : " +
                                  (args.size() > 2 ? args[2] : std::string()) + "\rO XML foi guardado em " +
                                  (ExeDiretorio / "XML" / "Conhecimentos").string() + ".\r\r" + motivo +
                                  "\r\rDeseja tentar gravar novamente?";
        if (!Pergunta(texto))
            break;
    }
    for (auto& p : pendentes_)
        if (p.cteId == ACTe_Id && p.cancelamento == cancelamento) {
            p.args = args;
            return false;
        }
    pendentes_.push_back({cancelamento, ACTe_Id, args});
    return false;
}

bool TfDmCTe::RepeteGravacaoPendente()
{
    for (auto it = pendentes_.begin(); it != pendentes_.end();) {
        bool ok = false;
        try {
            ok = ComoBool(fClientModule->GetProxy("TfSMCTeNum")->ChamaComCorpo(
                it->cancelamento ? "CTe_GravaXML_Cancelado" : "CTe_GravaXML_Autorizado", nlohmann::json(it->args),
                {std::to_string(EmpresaId), std::to_string(it->cteId)}));
        } catch (...) {
        }
        it = ok ? pendentes_.erase(it) : it + 1;
    }
    return pendentes_.empty();
}

void TfDmCTe::ofereceEmail(int ACTe_Id)
{
    if (Fontes().ConfigEmail() && Pergunta("Deseja Transmitir por Email?"))
        TransmiteEmail(ACTe_Id);
}

bool TfDmCTe::TransmitirCTe(Conhecimento& documento, int ACTe_Id)
{
    if (!ConfigFISC_CTe("")) {
        TrataErro("Não foi possivel carregar as configuracões do CT-e");
        return false;
    }
    try {
        if (Pergunta("Deseja Visualizar o DACTe antes de transmitir?"))
            documento.Imprimir();
        if (Caixa("Deseja Transmitir o CT-e para a SEFAZ?", TTipoMensagem::Confirmacao, mbSim | mbNao) == mrNo)
            return false;
        // An expired certificate stops here, before anything is signed.
        if (!LoadCertificado_CTe()) {
            ExibeAvisoEspera("");
            Caixa(kNaoEnviou, TTipoMensagem::Erro);
            return false;
        }
        ExibeAvisoEspera("Transmitindo Documento Eletrônico para a SEFAZ");
        bool valido = true, regras = true;
        ExecutaEmSegundoPlano([&] {
            documento.Assinar();
            try {
                documento.Validar();
            } catch (...) {
                valido = false;
                return;
            }
            regras = documento.ValidarRegrasdeNegocios();
        });
        if (!valido) {
            ExibeAvisoEspera("");
            Caixa(std::string(kFalhaXml) + "\r\r" + documento.ErroValidacaoCompleto(), TTipoMensagem::Erro);
            return false;
        }
        if (!regras) {
            ExibeAvisoEspera("");
            Caixa(std::string(kFalhaXml) + "\r\r" + documento.ErroRegrasdeNegocios(), TTipoMensagem::Erro);
            return false;
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(kFalhaXml, e);
        return false;
    }

    auto& ws = FiscCTe().WebServices();
    const std::string chave = TiraPrimeiro(documento.CTe().infCTe.Id, "CTe");
    std::string nome = Trim(chave) + "-cte.xml";
    // From here on the authority may have the document.
    numeroUsado_ = true;
    bool enviado = false;
    std::string erroEnvio;
    ws.Consulta->Clear();
    try {
        ExecutaEmSegundoPlano([&] {
            enviado = FiscCTe().Enviar(documento.CTe().ide.nCT, false, !UsarVersaoCTeAnterior);
        });
    } catch (const std::exception& e) {
        erroEnvio = e.what();
    }
    try {
        // The component asks the authority itself when the send got no
        // answer; an authorisation found that way is stored as consulted.
        const bool porConsulta = enviado && documento.Confirmado() && ws.Consulta->cStat != 0;
        if (enviado && documento.Confirmado() && !porConsulta) {
            std::vector<std::string> args;
            std::string info;
            if (!UsarVersaoCTeAnterior) {
                auto& r = *ws.Enviar;
                args = {"A", r.xMotivo, chave, documento.XMLOriginal(), nome, r.Recibo, r.Protocolo, "A", r.xMotivo};
                info = "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : " + chave + "\r" +
                       "Protocolo : " + r.Protocolo;
            } else {
                auto& r = *ws.Retorno;
                const std::string k = r.ChaveCTe.empty() ? chave : r.ChaveCTe;
                args = {"A", r.xMotivo, k, documento.XMLOriginal(), nome, r.Recibo, r.Protocolo, "A", r.xMotivo};
                info = "Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : " + k + "\r" +
                       "Recibo : " + r.Recibo + "\r" + "Protocolo : " + r.Protocolo;
            }
            guardaXMLLocal(nome, documento.XMLOriginal());
            if (!gravaXMLServidor(false, ACTe_Id, args)) {
                ExibeAvisoEspera("");
                return false;
            }
            ExibeAvisoEspera("");
            Caixa(info, TTipoMensagem::Informacao);
            imprimeAutorizado(documento);
            ofereceEmail(ACTe_Id);
            return true;
        }

        // The send failed or gave no answer: ask the authority by key first.
        auto& c = *ws.Consulta;
        bool consultou = porConsulta;
        std::string erroConsulta;
        if (!porConsulta) {
            try {
                ExecutaEmSegundoPlano([&] {
                    c.SetCTeChave(chave);
                    c.Executar();
                    consultou = true;
                });
            } catch (const std::exception& e) {
                erroConsulta = e.what();
                consultou = c.cStat != 0;
            }
        }
        ExibeAvisoEspera("");
        if (consultou && TFiscCTe::cStatConfirmado(c.cStat)) {
            SalvaXMLTemp(c.RetWS());
            nome = TiraPrimeiro(nome, "-CTe.xml") + "-procCTe.xml";
            const std::string xml = FiscCTe().Conhecimentos().Items(0)->XMLOriginal();
            guardaXMLLocal(nome, xml);
            if (!gravaXMLServidor(false, ACTe_Id, {"A", c.XMotivo, c.CTeChave(), xml, nome, "", c.Protocolo, "A",
                                                   c.XMotivo}))
                return false;
            Caixa("Conhecimento de Transporte emitido com sucesso!\r\rChave de Acesso : " + c.CTeChave() + "\r" +
                      "Protocolo : " + c.Protocolo,
                  TTipoMensagem::Informacao);
            imprimeAutorizado(documento);
            ofereceEmail(ACTe_Id);
            return true;
        }
        // Without an answer, or with a denial (the number is used by a
        // denied document), the number stays reserved.
        const bool denegado = consultou && (c.cStat == 110 || c.cStat == 301 || c.cStat == 302);
        numeroUsado_ = !consultou || denegado || documento.Processado();
        std::string texto = kNaoEnviou;
        if (!erroEnvio.empty())
            texto += "\r\rErro:" + erroEnvio;
        if (numeroUsado_)
            texto += "\r\rA situação do CT-e na SEFAZ não pôde ser confirmada" +
                     std::string(denegado ? " (uso denegado)" : "") +
                     ": o número foi mantido reservado. Consulte o CT-e antes de emiti-lo novamente." +
                     (erroConsulta.empty() ? std::string() : "\r" + erroConsulta);
        Caixa(texto, TTipoMensagem::Erro);
        return false;
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro(kNaoEnviou, e);
        return false;
    }
}

void TfDmCTe::SalvaXMLTemp(const std::string& xml)
{
    std::string t = xml;
    if (t.rfind("<?xml", 0) != 0)
        t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t;
    GravaArquivo(ExeDiretorio / "temp.xml", t);
}

// ---------------------------------------------------------------- cancellation

void TfDmCTe::CancelarCTe(int ACTe_Id)
{
    ExibeAvisoEspera("Aguarde - Carregando dados para cancelamento do CT-e");
    try {
        TfForEditCancelamento dialogo;
        dialogo.setWindowTitle("Cancelamento de Conhecimento de Transporte Eletrônico");
        if (!ConfigFISC_CTe()) {
            ExibeAvisoEspera("");
            return;
        }
        ImprimeDacte(ACTe_Id);
        if (Int(*FDMemTableDACTe, "NUMERO") <= 0) {
            ExibeAvisoEspera("");
            Caixa("Arquivo XML de Conhecimento não encontrado.", TTipoMensagem::Aviso);
            return;
        }
        Dataset& d = *FDMemTableDACTe;
        dialogo.edNum->setValue(static_cast<int>(Int(d, "NUMERO")));
        dialogo.edChave->setText(QString::fromStdString(Txt(d, "CHAVE_ACESSO")));
        dialogo.edRecibo->setText(QString::fromStdString(Txt(d, "RECIBO")));
        dialogo.edProtocolo->setText(QString::fromStdString(Txt(d, "PROTOCOLO")));
        const std::string chave = Trim(Txt(d, "CHAVE_ACESSO"));
        const std::string protocolo = Trim(Txt(d, "PROTOCOLO"));
        const std::string xmlCTe = Trim(Txt(d, "ARQ_XML"));
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(dialogo);
        if (dialogo.Acao != acaoCteCanc)
            return;
        const std::string motivo = Trim(dialogo.memoMotivo->toPlainText().toStdString());

        ExibeAvisoEspera("Gerando evento de cancelamento");
        FiscCTe().EventoCTe().Evento.Clear();
        FiscCTe().Conhecimentos().Clear();
        if (Dataset* emp = Fontes().Empresa()) {
            auto& ev = FiscCTe().EventoCTe().Evento.New().InfEvento;
            ev.nSeqEvento = 1;
            const auto amb = Fontes().AmbienteConfigurado();
            ev.tpAmb = amb && *amb == "Produção" ? TdfeTipoAmbiente::taProducao : TdfeTipoAmbiente::taHomologacao;
            ev.chCTe = chave;
            ev.CNPJ = Trim(SoNumeros(Txt(*emp, "CNPJ")));
            ev.dhEvento = Fontes().Agora();
            ev.tpEvento = TdfeTpEvento::teCancelamento;
            ev.detEvento.xJust = motivo;
            ev.detEvento.nProt = protocolo;
        }
        ExibeAvisoEspera("");
        if (!LoadCertificado_CTe())
            return;
        try {
            ExibeAvisoEspera("Transmitindo evento de cancelamento");
            bool ok = false;
            ExecutaEmSegundoPlano([&] {
                if (!xmlCTe.empty())
                    FiscCTe().Conhecimentos().LoadFromString(xmlCTe);
                ok = FiscCTe().EnviarEvento(1);
            });
            if (!ok) {
                ExibeAvisoEspera("");
                return;
            }
            ExibeAvisoEspera("");
            auto& ret = FiscCTe().EventoCTe().Evento.Items(0).RetInfEvento;
            Caixa("Evento de Cancelamento registrado com sucesso\r\rChave de Acesso :" + ret.chCTe + "\r" +
                      "Protocolo :" + ret.nProt,
                  TTipoMensagem::Informacao);
            char seq[16];
            std::snprintf(seq, sizeof seq, "%02d", ret.nSeqEvento > 0 ? ret.nSeqEvento : 1);
            const std::string nome = "110111" + Trim(SoNumeros(ret.chCTe)) + seq + "-procEventoCTe.xml";
            guardaXMLLocal(nome, ret.XML);
            if (!gravaXMLServidor(true, ACTe_Id,
                                  {"C", ret.xMotivo, ret.chCTe, ret.XML, nome, "", ret.nProt, "C", ret.xMotivo, motivo}))
                return;
            ImprimeDacte(ACTe_Id);
            if (Int(*FDMemTableDACTe, "NUMERO") <= 0) {
                Caixa("Arquivo XML do Conhecimento não encontrado.", TTipoMensagem::Aviso);
                return;
            }
            const std::string xmlAut = Trim(Txt(*FDMemTableDACTe, "ARQ_XML"));
            ImprimeEventoCancelamento(ACTe_Id);
            if (Int(*FDMemTableDACTe, "NUMERO") <= 0) {
                Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
                return;
            }
            const std::string xmlEv = Trim(Txt(*FDMemTableDACTe, "ARQ_XML"));
            FiscCTe().Conhecimentos().Clear();
            FiscCTe().EventoCTe().Evento.Clear();
            FiscCTe().Conhecimentos().LoadFromString(xmlAut);
            FiscCTe().EventoCTe().LerXMLFromString(xmlEv);
            FiscCTe().ImprimirEvento();
        } catch (const std::exception& e) {
            ExibeAvisoEspera("");
            Caixa(std::string("Falha ao transmitir o Evento de Cancelamento.\r\r") + e.what(), TTipoMensagem::Erro);
        }
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas", e);
    }
    ExibeAvisoEspera("");
}

// ---------------------------------------------------------------- e-mail

void TfDmCTe::TransmiteEmail(int ACTe_Id)
{
    try {
        // Every file of the message is made in a private folder of its own,
        // emptied and removed whatever happens.
        PastaPrivada pasta(PastaTempEmail());
        if (!ConfigFISC_CTe(pasta.caminho().string())) {
            Caixa("Não foi possível configurar os dados de configuração para emissao do CTe. \rEntre em contato "
                  "com a Quorvel Sistemas.",
                  TTipoMensagem::Erro);
            return;
        }
        ExibeAvisoEspera("Buscando dados do Conhecimento");
        std::string nomeCTe, xmlCTe, xmlEvento;
        ImprimeDacte(ACTe_Id);
        if (Int(*FDMemTableDACTe, "NUMERO") > 0) {
            nomeCTe = Trim(Txt(*FDMemTableDACTe, "ARQ_NOME"));
            if (nomeCTe.empty())
                nomeCTe = Trim(Txt(*FDMemTableDACTe, "CHAVE_ACESSO"));
            xmlCTe = Trim(Txt(*FDMemTableDACTe, "ARQ_XML"));
        }
        ImprimeEventoCancelamento(ACTe_Id);
        if (Int(*FDMemTableDACTe, "NUMERO") > 0)
            xmlEvento = Trim(Txt(*FDMemTableDACTe, "ARQ_XML"));
        if (xmlCTe.empty() && xmlEvento.empty()) {
            ExibeAvisoEspera("");
            Caixa("Arquivo XML do Evento não encontrado.", TTipoMensagem::Aviso);
            return;
        }
        const auto config = Fontes().ConfigEmail();
        TfForEnvioEmail form(config.value_or(TConfigEmail{}));
        form.LimpaCampos();
        if (Localiza(ACTe_Id)) {
            Dataset& l = *FDMemTableDados;
            const std::string papel = Txt(l, "PAPEL_TOMADOR");
            const char* campo = papel == "Remetente"      ? "CLI_REMETENTE_ID"
                                : papel == "Expedidor"    ? "CLI_EXPEDIDOR_ID"
                                : papel == "Destinatário" ? "CLI_DESTINATARIO_ID"
                                : papel == "Recebedor"    ? "CLI_RECEBEDOR_ID"
                                                          : "CLI_TOMADOR_ID";
            if (Dataset* cli = Fontes().Cliente(static_cast<int>(Int(l, campo))))
                form.Ed_Email->setText(QString::fromStdString(Txt(*cli, "EMAIL")));
            form.Ed_Assunto->setText(QString::fromStdString("CT-e " + Txt(l, "CHAVE_ACESSO")));
        }
        FiscCTe().Conhecimentos().Clear();
        FiscCTe().EventoCTe().Evento.Clear();
        if (!xmlCTe.empty()) {
            const std::string n = NomeSeguro(nomeCTe);
            if (n.empty())
                throw std::runtime_error("Nome de arquivo inválido: " + nomeCTe);
            FiscCTe().Conhecimentos().LoadFromString(xmlCTe);
            GravaArquivo(pasta.caminho() / n, xmlCTe);
            FiscCTe().Conhecimentos().Items(0)->ImprimirPDF();
        }
        if (!xmlEvento.empty()) {
            FiscCTe().EventoCTe().LerXMLFromString(xmlEvento);
            FiscCTe().ImprimirEventoPDF();
            const std::string id = TiraPrimeiro(FiscCTe().EventoCTe().Evento.Items(0).InfEvento.Id, "ID");
            const std::string n = NomeSeguro(id + "-procEventoCTe.xml");
            if (n.empty())
                throw std::runtime_error("Nome de arquivo inválido: " + id);
            GravaArquivo(pasta.caminho() / n, xmlEvento);
        }
        for (const auto& e : std::filesystem::directory_iterator(pasta.caminho()))
            if (e.is_regular_file())
                form.listArquivos->addItem(QString::fromStdString(e.path().string()));
        ExibeAvisoEspera("");
        Dialogos().ExibeModal(form);
    } catch (const std::exception& e) {
        ExibeAvisoEspera("");
        TrataErro("Erro ao Transmitir Email. ", e);
    }
}

} // namespace trandor::client
