// TFiscMDFe: the MDF-e component the application drives for everything it
// does with MDF-e documents: it owns the configuration tree, the document
// collection, the event request and the authority services, and answers
// the lookups the documents, the services and the DAMDFE printer ask of it
// (service addresses and versions, QR-code address, schema files,
// status-code sets). Qt-free; one call at a time per component.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/core/FiscDFe.h"
#include "fiscal/mdfe/FiscMDFeConfiguracoes.h"
#include "fiscal/mdfe/FiscMDFeException.h"
#include "fiscal/mdfe/fdlConversaoMDFe.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "fiscal/mdfe/fdlManifestosMDFe.h"

namespace fisc::mdfe {

class TWebServices;
class TFiscMDFeDAMDFeClass;

class TFiscMDFe : public TFiscDFe {
public:
    TFiscMDFe();
    ~TFiscMDFe() override;

    TConfiguracoesMDFe& Configuracoes() const {
        return static_cast<TConfiguracoesMDFe&>(TFiscDFe::Configuracoes());
    }
    TManifestos& Manifestos() { return manifestos_; }
    const TManifestos& Manifestos() const { return manifestos_; }
    TEventoMDFe& EventoMDFe() { return evento_; }
    TWebServices& WebServices() const { return *webServices_; }

    // The linked DAMDFE printer (not owned); the link holds both ways.
    TFiscMDFeDAMDFeClass* DAMDFE() const { return damdfe_; }
    void SetDAMDFE(TFiscMDFeDAMDFeClass* p);

    TStatusFiscMDFe Status() const { return status_; }
    void SetStatus(TStatusFiscMDFe novo);

    std::string GetNomeModeloDFe() const override { return "MDFe"; }
    std::string GetNameSpaceURI() const override { return kNameSpaceMDFe; }
    std::string NomeServicoToNomeSchema(const std::string& nomeServico) const override;
    std::vector<std::string> PacotesSchemas() const override { return {"PL_MDFe_300b", "PL_MDFeDistDFe_100"}; }

    // --- work on the documents of the collection ---
    // Signs one document (after writing its QR code); a document loaded
    // with a signature or an authorisation is never signed again.
    void Assinar(Manifesto& doc);
    // Main and modal schemas; raises with the document's failure text.
    void Validar(Manifesto& doc);
    bool VerificarAssinatura(Manifesto& doc, std::string& erro);
    // The rules the authority would reject, all evaluated; false with the
    // heading line and every failing rule's message in erros.
    bool ValidarRegrasdeNegocios(const Manifesto& doc, std::string& erros) const;
    // The fields of the access key against the key in infMDFe.Id (the check
    // digit not compared).
    static bool ConferirChaveComCampos(const TMDFe& m);
    // Digits of the access key.
    static std::string NumID(const Manifesto& doc);
    // Folder (when empty) and name (when empty) by the configured rules.
    std::string CalcularNomeArquivoCompleto(const Manifesto& doc, std::string nome = "", std::string pasta = "");
    bool GravarXMLDocumento(Manifesto& doc, const std::string& nome = "", const std::string& pasta = "");

    // --- operations (raise with the authority's reason) ---
    bool Enviar(int64_t ALote, bool Imprimir = false, bool ASincrono = true);
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);
    // One event per call, completed from the loaded document.
    bool EnviarEvento(int64_t idLote);
    bool ConsultarMDFeNaoEnc(const std::string& ACNPJCPF);
    bool Cancelamento(const std::string& AJustificativa, int64_t ALote = 0);
    // Documents and events of interest from the national distribution.
    bool ExecutarDistribuicaoDFe(const std::string& ACNPJCPF, const std::string& AultNSU, const std::string& ANSU,
                                 const std::string& AchMDFe);
    bool DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU);
    bool DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU);
    // Not offered by the authority for the MDF-e: refused.
    bool DistribuicaoDFePorChaveMDFe(const std::string& ACNPJCPF, const std::string& AchMDFe);
    void ImprimirEvento();
    void ImprimirEventoPDF();
    // The event request's XML (generated when empty), as UTF-8 bytes.
    bool GravarStream(std::ostream& AStream);
    void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC = {},
                           const std::vector<std::string>& Anexos = {},
                           const std::vector<std::string>& sReplyTo = {});
    // One document by e-mail: its XML (named by its key) and, when asked and
    // a printer is linked, its DAMDFE in PDF.
    void EnviarEmailManifesto(Manifesto& doc, const std::string& sPara, const std::string& sAssunto,
                              const std::vector<std::string>& sMensagem, bool EnviaPDF,
                              const std::vector<std::string>& sCC = {}, const std::vector<std::string>& Anexos = {},
                              const std::vector<std::string>& sReplyTo = {});
    // The component's e-mail: status stMDFeEmail while it runs.
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::vector<std::string>& sMensagem,
                     const std::vector<std::string>& sCC, const std::vector<std::string>& Anexos,
                     const std::string* StreamMDFe, const std::string& NomeArq,
                     const std::vector<std::string>& sReplyTo, const std::vector<std::string>& sBCC) override;

    // --- lookups ---
    void LerServicoDeParams(TLayOutMDFe layout, double& versao, std::string& url);
    std::string LerVersaoDeParams(TLayOutMDFe layout);
    std::string GetURLConsulta(int CUF, TdfeTipoAmbiente TipoAmbiente);
    std::string GetURLQRCode(int CUF, TdfeTipoAmbiente TipoAmbiente, TdfeTipoEmissao TipoEmissao,
                             const std::string& AChaveMDFe);
    TSchemaMDFe IdentificaSchema(const std::string& AXML) const;
    TSchemaMDFe IdentificaSchemaModal(const std::string& AXML) const;
    std::string GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico);
    // Raises for a document without any modal group (no file "Erro_v…").
    std::string GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico);
    std::string GerarNomeArqSchemaEvento(TSchemaMDFe schema, double VersaoServico);
    static bool cStatConfirmado(int v) { return v == 100 || v == 150; }
    static bool cStatProcessado(int v) { return v == 100 || v == 110 || v == 150 || v == 301 || v == 302; }
    static bool cStatCancelado(int v) { return v == 101 || v == 151 || v == 155; }

    [[noreturn]] void Falhar(const std::string& msg);

private:
    friend class TFiscMDFeDAMDFeClass;
    TManifestos manifestos_;
    TEventoMDFe evento_;
    std::unique_ptr<TWebServices> webServices_;
    TFiscMDFeDAMDFeClass* damdfe_ = nullptr;
    TStatusFiscMDFe status_ = TStatusFiscMDFe::stMDFeIdle;
};

} // namespace fisc::mdfe
