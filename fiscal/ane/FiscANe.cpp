/*
 * Component that prepares one fiscal document and hands it to the insurer's web service, reporting
 * its state through a callback. Enviar picks the preparation by the configured document type,
 * which checks the count and signs, and then lets the web service object send. Service addresses
 * and layout versions are looked up through the base class, keyed by insurer, environment and
 * service. E-mail also goes through the base class, wrapped in a status change.
 */
#include "fiscal/ane/FiscANe.h"

#include <cstdio>

namespace fisc::ane {

// The base class receives a factory so that it holds the configuration type of this component. The
// document list and the web services are built after the base and get a reference to this object.
TFiscANe::TFiscANe()
    : TFiscDFe([](TFiscDFe* dono) -> std::unique_ptr<TConfiguracoes> { return std::make_unique<TConfiguracoesANe>(dono); }),
      documentos_(std::make_unique<TDocumentos>(*this)),
      webServices_(std::make_unique<TWebServicesANe>(*this)) {}

TFiscANe::~TFiscANe() = default;

void TFiscANe::SetStatus(TStatusFiscANe s) {
    // Setting the current status again does not fire OnStatusChange.
    if (s == status_) return;
    status_ = s;
    if (OnStatusChange) OnStatusChange();
}

bool TFiscANe::UmDocumento(const std::string& sigla) {
    const int n = Documentos().Count();
    if (n <= 0) GerarException("ERRO: Nenhum " + sigla + " adicionado");
    if (n > 1)
        GerarException("ERRO: Conjunto de " + sigla + " transmitidos (máximo de 1 " + sigla +
                       ") excedido. Quantidade atual: " + std::to_string(n));
    // Signing comes after the count checks, so it is meant for a list of exactly one document.
    Documentos().Assinar();
    return true;
}

bool TFiscANe::AverbarCTe() { return UmDocumento("CT-e"); }
bool TFiscANe::AverbarNFe() { return UmDocumento("NF-e"); }
bool TFiscANe::DeclararMDFe() { return UmDocumento("MDF-e"); }

bool TFiscANe::Enviar() {
    switch (Configuracoes().Geral().TipoDoc) {
    case TTipoDoc::tdNFe: AverbarNFe(); break;
    case TTipoDoc::tdCTe: AverbarCTe(); break;
    case TTipoDoc::tdMDFe: DeclararMDFe(); break;
    // This type goes straight to Envia, with no count check or signing here.
    case TTipoDoc::tdAddBackMail: break;
    }
    return WebServices().Envia();
}

void TFiscANe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                           const std::vector<std::string>& Anexos, const std::string* StreamANe,
                           const std::string& NomeArq, const std::vector<std::string>& sReplyTo,
                           const std::vector<std::string>& sBCC) {
    SetStatus(TStatusFiscANe::stANeEmail);
    // The destructor returns the status to idle on every way out of the function, also when the
    // base class send throws.
    struct Ocioso {
        TFiscANe* c;
        ~Ocioso() { c->SetStatus(TStatusFiscANe::stANeIdle); }
    } ocioso{this};
    TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamANe, NomeArq, sReplyTo, sBCC);
}

void TFiscANe::LerServicoDeParams(TLayOutANe LayOutServico, double& Versao, std::string& URL) {
    // The configured version is the starting value handed to the base lookup, and URL is emptied
    // first so that no earlier address remains in it.
    Versao = VersaoANeToNumero(Configuracoes().Geral().VersaoDF);
    URL.clear();
    TFiscDFe::LerServicoDeParams(GetNomeModeloDFe(), SeguradoraToStr(Configuracoes().Geral().Seguradora),
                                 Configuracoes().WebServices().Ambiente(), LayOutANeToServico(LayOutServico), Versao,
                                 URL);
}

std::string TFiscANe::LerVersaoDeParams(TLayOutANe LayOutServico) {
    const double v = TFiscDFe::LerVersaoDeParams(GetNomeModeloDFe(), SeguradoraToStr(Configuracoes().Geral().Seguradora),
                                                 Configuracoes().WebServices().Ambiente(),
                                                 LayOutANeToServico(LayOutServico),
                                                 VersaoANeToNumero(Configuracoes().Geral().VersaoDF));
    char buf[32];
    // Two decimals are always written, so 1.1 becomes "1.10"; the decimal separator follows the
    // current C locale.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace fisc::ane
