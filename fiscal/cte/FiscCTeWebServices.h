// The CT-e component's calls to the tax authority, one class per service on
// the fiscal core's SOAP client (TDFeWebService): status, submission (4.00
// synchronous with the document gzip-compressed in Base64, 3.00 batches with
// receipt polling), receipt query, consultation by key, voiding of number
// ranges (3.00), registry consultation and events; and TWebServices, the
// holder that creates each client once and chains submission and polling.
// Answers are read with the answer readers; authorised documents become
// cteProc around the signed text, events procEventoCTe, voidings
// ProcInutCTe. Synchronous: the client runs them on a worker thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "fiscal/core/FiscDFeComumRetConsCad.h"
#include "fiscal/core/FiscDFeWebService.h"
#include "fiscal/core/fdlRetConsReciDFe.h"
#include "fiscal/cte/fdlConversaoCTe.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/cte/fdlProcCTe.h"
#include "fiscal/cte/fdlRetConsSitCTe.h"
#include "fiscal/cte/fdlRetEnvCTe.h"
#include "fiscal/cte/fdlRetEnvEventoCTe.h"
#include "fiscal/core/FiscSoapUtil.h"

namespace fisc::cte {

// TDistribuicaoDFe and TCTeEnvioWebService stay incomplete in this header and are held by
// unique_ptr in TWebServices, so any source file that constructs or destroys that holder must
// include their full definitions.
class TFiscCTe;
class TConhecimentos;
class Conhecimento;
class TDistribuicaoDFe;
class TCTeEnvioWebService;

using fisc::CompactarGzip;

// The base class drives a call through virtual hooks, and this level fills in what the CT-e
// services have in common. A concrete client adds its service name, address, message and answer
// handling by overriding the rest.
class TCTeWebService : public TDFeWebService {
public:
    explicit TCTeWebService(TFiscCTe& owner);
    void Clear() override;
    TStatusFiscCTe Status = TStatusFiscCTe::stCTeIdle;
    TLayOutCTe Layout = TLayOutCTe::LayCTeStatusServico;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    std::string GerarVersaoDadosSoap() override;
    bool ve400() const;
    // Service namespace and action from the service name and action suffix.
    void DefinirServico(const std::string& nome, const std::string& sufixoAcao);
    // Address and version for the model text, section and layout.
    void BuscarServico(const std::string& modelo, const std::string& autorizador, TdfeTipoAmbiente ambiente,
                       double versao);
    std::string AutorizadorContingencia(int cUF) const;
    // Status, layout and request/answer file names of the service.
    void Identificar(TStatusFiscCTe status, TLayOutCTe layout, const char* arqEnv, const char* arqResp);
    // Model and state of the first document (the configured ones without
    // documents); a document of another environment raises.
    void ModeloEUFDosDocumentos(TConhecimentos& docs, int& modelo, int& uf) const;
    // A reference, not an owner: the component must outlive each client built on it.
    TFiscCTe& FPCTe;
};

// The fields every answer of the submission, receipt and voiding carries.
class TCTeWebServiceRetorno : public TCTeWebService {
public:
    using TCTeWebService::TCTeWebService;
    // Clear is virtual, so a derived override replaces this one. The common fields below are then
    // reset only if that override calls this method or resets them itself.
    void Clear() override;
    std::string versao, verAplic, xMotivo;
    TdfeTipoAmbiente TpAmb = TdfeTipoAmbiente::taHomologacao;
    int cStat = 0, cUF = 0;

protected:
    // The answer's common fields; Msg is its reason.
    template <class R>
    void CopiarRetorno(const R& r) {
        // R is any answer type with members versao, tpAmb, verAplic, cStat, xMotivo and cUF; no
        // common base class is needed. The environment is spelled tpAmb in the answers but TpAmb
        // here.
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
        // Taken from the member just assigned, so it has to stay after xMotivo; earlier it would
        // hold the reason of the previous answer.
        FPMsg = xMotivo;
    }
};

// Derives from TCTeWebService directly, so it keeps its own copy of the answer fields and cannot
// use CopiarRetorno. Its environment field is tpAmb, not the TpAmb of the other clients.
class TCTeStatusServico : public TCTeWebService {
public:
    explicit TCTeStatusServico(TFiscCTe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeStatusServico"; }
    std::string versao, verAplic, xMotivo, xObs;
    TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taHomologacao;
    int cStat = 0, cUF = 0, TMed = 0;
    trandor::DateTime dhRecbto, dhRetorno;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    // No other client in this header overrides this hook; the others report exceptions with the
    // text they inherit.
    std::string GerarMsgErro(const std::exception&) override;
};

class TCTeRecepcao : public TCTeWebServiceRetorno {
public:
    TCTeRecepcao(TFiscCTe& owner, TConhecimentos& conhecimentos);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeRecepcao"; }
    std::string Lote;
    // False is also the default of ASincrono in TWebServices::Envia, so a caller who says nothing
    // asks for the batch mode.
    bool Sincrono = false;
    std::string Recibo, Protocolo, MsgUnZip;
    int TMed = 0;
    trandor::DateTime dhRecbto;
    TVersaoCTe VersaoDF = TVersaoCTe::ve400;
    // The two modes have different answer types: a batch answer goes here, while the synchronous
    // one uses the type of the consultation by key. Code that reads the outcome must look at the
    // member belonging to the mode that was used.
    std::unique_ptr<TretEnvCTe> CTeRetorno;
    std::unique_ptr<TRetConsSitCTe> CTeRetornoSincrono;

protected:
    void InicializarServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    // Starts as the ordinary CT-e; 67 and 64 are the other models that a document can have.
    int modelo_ = 57;
    // The list belongs to the caller and must stay alive as long as this client.
    TConhecimentos& conhecimentos_;
};

// Receipt query of an asynchronous batch: the polling (TCTeRetRecepcao)
// and the single query (TCTeRecibo) share it.
class TCTeConsultaRecibo : public TCTeWebServiceRetorno {
public:
    TCTeConsultaRecibo(TFiscCTe& owner, TConhecimentos& conhecimentos);
    void Clear() override;
    std::string Recibo, xMsg;
    int cMsg = 0;
    TVersaoCTe VersaoDF = TVersaoCTe::ve400;
    std::unique_ptr<TRetConsReciDFe> CTeRetorno;

protected:
    void InicializarServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    // Both derived TratarResposta methods test cStat straight after this call, so it must have
    // filled cStat before it returns true. When it returns false, the && stops and cStat is not
    // looked at.
    bool LerResposta();
    TConhecimentos& conhecimentos_;
};

class TCTeRetRecepcao : public TCTeConsultaRecibo {
public:
    TCTeRetRecepcao(TFiscCTe& owner, TConhecimentos& conhecimentos);
    void Clear() override;
    // The inherited run makes one query; this override is where the repetition for a batch that is
    // still waiting belongs.
    bool Executar() override;
    std::string NomeClasse() const override { return "TCTeRetRecepcao"; }
    std::string Protocolo, ChaveCTe;

protected:
    // 105 is the authority's code for a batch still in processing, so true means that another
    // query is needed, not that the batch succeeded. A finished batch (104) gives false, so false
    // must not be taken for a failure.
    bool TratarResposta() override { return LerResposta() && cStat == 105; }
    // The empty body keeps the closing step of TCTeWebService from running here; any closing that
    // the polling needs has to be done elsewhere in this class.
    void FinalizarServico() override {}
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    bool ProcessarProtocolos();
};

class TCTeRecibo : public TCTeConsultaRecibo {
public:
    TCTeRecibo(TFiscCTe& owner, TConhecimentos& conhecimentos);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeRecibo"; }

protected:
    // 104 is the code for a processed batch. This is the opposite test to the one in
    // TCTeRetRecepcao: 105 gives false here, because a single query does not wait. The code speaks
    // of the batch; each document in it has its own result.
    bool TratarResposta() override { return LerResposta() && cStat == 104; }
    std::string GerarMsgLog() override;
};

class TCTeConsulta : public TCTeWebService {
public:
    TCTeConsulta(TFiscCTe& owner, TConhecimentos& conhecimentos);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeConsulta"; }
    const std::string& CTeChave() const { return chave_; }
    // Digits of a valid access key; anything else raises "Chave "…" inválida.".
    void SetCTeChave(const std::string& valor);
    bool ExtrairEventos = false;
    std::string Protocolo, XMotivo, versao, verAplic, RetCTeDFe;
    trandor::DateTime DhRecbto;
    TdfeTipoAmbiente TpAmb = TdfeTipoAmbiente::taHomologacao;
    int cStat = 0, cUF = 0;
    // The consultation can return three things about one document: its protocol, its cancellation
    // and its events. Each has its own owner, so check a pointer before using it.
    std::unique_ptr<TProcCTe> protCTe;
    std::unique_ptr<TRetCancCTe> retCancCTe;
    std::unique_ptr<TRetEventoCTeCollection> procEventoCTe;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    // An access key begins with the two-digit code of the issuing state, so the document consulted
    // may belong to another state than the configured one.
    std::string GerarUFSoap() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    // Empty until SetCTeChave has accepted a key, so the key must be set before the call for the
    // files to be told apart.
    std::string GerarPrefixoArquivo() override { return chave_; }

private:
    void GravarEventosConsulta(const std::string& retWS);
    std::string chave_;
    TConhecimentos& conhecimentos_;
};

class TCTeInutilizacao : public TCTeWebServiceRetorno {
public:
    explicit TCTeInutilizacao(TFiscCTe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeInutilizacao"; }
    std::string CNPJ;
    // Year and numbers start at 0 and must be filled before the call. The range includes both
    // ends: to void only number 15, set 15 in both NumeroInicial and NumeroFinal.
    int Modelo = 57, Serie = 0, Ano = 0, NumeroInicial = 0, NumeroFinal = 0;
    const std::string& Justificativa() const { return justificativa_; }
    // Unlike CNPJ and the numbers, the justification has no public field, so callers cannot bypass
    // what this setter does to the text.
    void SetJustificativa(const std::string& valor);
    std::string ID, Protocolo, XML_procInutCTe, NomeArquivo;
    trandor::DateTime dhRecbto;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    std::string GerarPrefixoArquivo() override;

private:
    std::string justificativa_;
};

class TCTeConsultaCadastro : public TCTeWebService {
public:
    explicit TCTeConsultaCadastro(TFiscCTe& owner);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeConsultaCadastro"; }
    std::string UF;
    const std::string& IE() const { return ie_; }
    const std::string& CNPJ() const { return cnpj_; }
    const std::string& CPF() const { return cpf_; }
    // The three identifiers are private and change only through these setters, while UF is a plain
    // field that the caller assigns.
    void SetIE(const std::string& v);
    void SetCNPJ(const std::string& v);
    void SetCPF(const std::string& v);
    std::string versao, verAplic, xMotivo;
    int cStat = 0, cUF = 0;
    trandor::DateTime DhCons;
    std::unique_ptr<TRetConsCad> RetConsCad;

protected:
    // This is the only client here that overrides the start, the end and the envelope together. A
    // change to those steps in the base classes reaches it only where its overrides call them.
    void InicializarServico() override;
    void FinalizarServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirEnvelopeSoap() override;
    std::string GerarUFSoap() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;

private:
    std::string ie_, cnpj_, cpf_, corpoOriginal_, servicoTabela_, acaoTabela_;
};

class TCTeEnvEvento : public TCTeWebService {
public:
    TCTeEnvEvento(TFiscCTe& owner, TEventoCTe& evento);
    void Clear() override;
    std::string NomeClasse() const override { return "TCTeEnvEvento"; }
    int64_t idLote = 0;
    int cStat = 0;
    std::string xMotivo;
    TdfeTipoAmbiente TpAmb = TdfeTipoAmbiente::taHomologacao;
    std::unique_ptr<TRetEventoCTe> EventoRetorno;

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirEnvelopeSoap() override;
    bool TratarResposta() override;
    std::string GerarMsgLog() override;
    // An idLote of 12 gives the prefix "12". Left at 0, it gives "0" for each event sent, so the
    // caller needs a fresh number to keep the files of two sends apart.
    std::string GerarPrefixoArquivo() override { return std::to_string(idLote); }

private:
    // The caller's event list, held by reference; it must not be destroyed while this client can
    // still run.
    TEventoCTe& evento_;
    std::string cnpj_, ie_;
};

class TWebServices {
public:
    explicit TWebServices(TFiscCTe& owner);
    // Defined out of line because destroying the unique_ptr members needs the complete types, two
    // of which are only declared in this header.
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TFiscCTe& FiscCTe;
    std::unique_ptr<TCTeStatusServico> StatusServico;
    std::unique_ptr<TCTeRecepcao> Enviar;
    std::unique_ptr<TCTeRetRecepcao> Retorno;
    std::unique_ptr<TCTeRecibo> Recibo;
    std::unique_ptr<TCTeConsulta> Consulta;
    std::unique_ptr<TCTeInutilizacao> Inutilizacao;
    std::unique_ptr<TCTeConsultaCadastro> ConsultaCadastro;
    std::unique_ptr<TCTeEnvEvento> EnvEvento;
    std::unique_ptr<TDistribuicaoDFe> DistribuicaoDFe;
    std::unique_ptr<TCTeEnvioWebService> EnvioWebService;

    // The number is passed on as plain decimal text without padding: 7 becomes "7".
    bool Envia(int64_t ALote, bool ASincrono = false) { return Envia(std::to_string(ALote), ASincrono); }
    bool Envia(const std::string& ALote, bool ASincrono = false);
    // There is no mode argument here, unlike in Envia.
    bool EnviaOS(int64_t ALote) { return EnviaOS(std::to_string(ALote)); }
    bool EnviaOS(const std::string& ALote);
    // Returns nothing, so the authority's answer has to be read from the Inutilizacao client
    // afterwards.
    void Inutiliza(const std::string& CNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);
};

} // namespace fisc::cte
