// TFiscCTe: the CT-e component the application drives for everything it
// does with CT-e, CT-e OS and GTV-e documents. It owns the configuration
// tree, the document collection, the event request, the voiding record and
// the authority services, and answers the lookups the documents, the
// services and the DACTE printer ask of it (service addresses and versions,
// consultation and QR-code addresses, schema files, status-code sets, the
// contingency key). Qt-free; one call at a time per component (the client
// calls it from a worker thread).
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFe.h"
#include "fiscal/core/FiscDFeException.h"
#include "fiscal/cte/FiscCTeConfiguracoes.h"
#include "fiscal/cte/fdlConversaoCTe.h"

namespace fisc::cte {

class TCTe;
class TConhecimentos;
class TEventoCTe;
class TinutCTe;
class TWebServices;
class TFiscCTeDACTEClass;

class EFiscCTeException : public EFiscDFeException {
public:
    explicit EFiscCTeException(const std::string& msg) : EFiscDFeException(msg) {}
};

// The CT-e namespace published by the standard.
inline constexpr const char* kNameSpaceURICTe = "http://www.portalfiscal.inf.br/cte";

class TFiscCTe : public TFiscDFe {
public:
    TFiscCTe();
    ~TFiscCTe() override;

    TConfiguracoesCTe& Configuracoes() const { return static_cast<TConfiguracoesCTe&>(TFiscDFe::Configuracoes()); }
    TConhecimentos& Conhecimentos() const { return *conhecimentos_; }
    TEventoCTe& EventoCTe() const { return *eventoCTe_; }
    TinutCTe& InutCTe() const { return *inutCTe_; }
    TWebServices& WebServices() const { return *webServices_; }

    // The linked DACTE printer (not owned); the link holds both ways.
    TFiscCTeDACTEClass* DACTE() const { return dacte_; }
    void SetDACTE(TFiscCTeDACTEClass* dacte);

    TStatusFiscCTe Status() const { return status_; }
    // Stores the status and fires OnStatusChange when it changed.
    void SetStatus(TStatusFiscCTe novo);

    std::string GetNomeModeloDFe() const override;
    std::string GetNameSpaceURI() const override { return kNameSpaceURICTe; }
    std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
    std::vector<std::string> PacotesSchemas() const override;

    // --- operations (the services raise with the authority's reason) ---
    bool Enviar(int64_t ALote, bool Imprimir = false, bool ASincrono = false);
    bool Enviar(const std::string& ALote, bool Imprimir = false, bool ASincrono = false);
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
    bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
    bool EnviarEvento(int64_t idLote);
    bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                    int ANumInicial, int ANumFinal);
    // Distribution queries (by last NSU or by one NSU); a query by key is
    // refused until the authority offers it.
    bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                         const std::string& ANSU, const std::string& AchNFe = "");
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
    bool DistribuicaoDFePorChaveCTe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchCTe);
    void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC = {},
                           const std::vector<std::string>& Anexos = {},
                           const std::vector<std::string>& sReplyTo = {});
    // The event request's XML (generated when empty), as UTF-8 bytes.
    bool GravarStream(std::ostream& AStream);
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();
    // The component's e-mail: status stCTeEmail while it runs.
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::vector<std::string>& sMensagem,
                     const std::vector<std::string>& sCC, const std::vector<std::string>& Anexos,
                     const std::string* StreamCTe, const std::string& NomeArq,
                     const std::vector<std::string>& sReplyTo, const std::vector<std::string>& sBCC) override;

    // --- lookups ---
    void LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL);
    std::string LerVersaoDeParams(TLayOutCTe LayOutServico);
    std::string GetURLConsulta(int CUF, TdfeTipoAmbiente TipoAmbiente, double Versao = 0);
    std::string GetURLQRCode(int CUF, TdfeTipoAmbiente TipoAmbiente, TdfeTipoEmissao TipoEmissao,
                             const std::string& AChaveCTe, double Versao = 0);
    TSchemaCTe IdentificaSchema(const std::string& AXML) const;
    TSchemaCTe IdentificaSchemaModal(const std::string& AXML) const;
    TSchemaCTe IdentificaSchemaEvento(const std::string& AXML) const { return TSchemaCTe::schErro; }
    std::string GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico);
    std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
    std::string GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico);
    std::string GerarChaveContingencia(const TCTe& FCTe) const;
    static bool cStatConfirmado(int AValue) { return AValue == 100 || AValue == 150; }
    static bool cStatProcessado(int AValue) {
        return AValue == 100 || AValue == 110 || AValue == 150 || AValue == 301 || AValue == 302;
    }
    static bool cStatCancelado(int AValue) { return AValue == 101 || AValue == 151 || AValue == 155; }

    // Raises EFiscCTeException (logged with "ERRO: " through the log hook).
    [[noreturn]] void Falhar(const std::string& msg);
    // "Componente DACTE não associado." without a linked printer.
    void VerificarDACTE() const;

private:
    friend class TFiscCTeDACTEClass;
    std::string ObterAutorizador() const;
    bool ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                                 const std::string& ANSU, const std::string& AchCTe);

    std::unique_ptr<TConhecimentos> conhecimentos_;
    std::unique_ptr<TEventoCTe> eventoCTe_;
    std::unique_ptr<TinutCTe> inutCTe_;
    std::unique_ptr<TWebServices> webServices_;
    TFiscCTeDACTEClass* dacte_ = nullptr;
    TStatusFiscCTe status_ = TStatusFiscCTe::stCTeIdle;
};

} // namespace fisc::cte
