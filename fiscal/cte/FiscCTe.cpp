/*
 * Ties the CT-e documents, events, web services and printed report together behind one component.
 * The operations check the loaded lists, fill the fields of a web service object, run it, and turn
 * a refusal into an exception carrying its message. Cancelling goes through the consultation and
 * then the event sending; the distribution queries share one routine. The remaining methods choose
 * the authorizer, addresses and schema files from the configuration, and build the contingency
 * key. The document list, the event list and the web service objects are shared state, so one call
 * can see what an earlier one left there.
 */
#include "fiscal/cte/FiscCTe.h"

#include "common/Base64.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/FiscCTeDACTEClass.h"
#include "fiscal/cte/FiscCTeDistribuicao.h"
#include "fiscal/cte/FiscCTeWebServices.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "fiscal/cte/fdlInutCTe.h"


#include <cmath>
#include <sstream>

namespace fisc::cte {


// The base class receives a factory so that it works with the CT-e configuration. The document
// list and the web services get a reference to this object, so it must stay at the same address
// while they live.
TFiscCTe::TFiscCTe()
    : TFiscDFe([](TFiscDFe* o) { return std::make_unique<TConfiguracoesCTe>(o); }) {
    Configuracoes().WebServices().ResourceName = "FiscCTeServicos";
    conhecimentos_ = std::make_unique<TConhecimentos>(*this);
    eventoCTe_ = std::make_unique<TEventoCTe>();
    inutCTe_ = std::make_unique<TinutCTe>();
    webServices_ = std::make_unique<TWebServices>(*this);
}

// The report is unlinked first, while this object is still whole, so it keeps no pointer to a
// destroyed component.
TFiscCTe::~TFiscCTe() {
    SetDACTE(nullptr);
    conhecimentos_.reset();
    eventoCTe_.reset();
    inutCTe_.reset();
    webServices_.reset();
}

// Keeps the link equal on both sides: the previous report forgets this component and the new one
// is told about it. The report is not owned and is never deleted here.
void TFiscCTe::SetDACTE(TFiscCTeDACTEClass* dacte) {
    if (dacte == dacte_)
        return;
    TFiscCTeDACTEClass* antigo = dacte_;
    // Stored before SetFiscCTE is called below; if that call comes back here with the same report,
    // the first test ends it instead of recursing.
    dacte_ = dacte;
    if (antigo && antigo->fiscCTe_ == this)
        antigo->fiscCTe_ = nullptr;
    if (dacte && dacte->fiscCTe_ != this)
        dacte->SetFiscCTE(this);
}

void TFiscCTe::SetStatus(TStatusFiscCTe novo) { TrocarStatus(status_, novo); }

void TFiscCTe::Falhar(const std::string& msg) { FalharCom<EFiscCTeException>(msg); }

// Every use of dacte_ for printing events and number voiding goes through here first, so an
// unlinked report raises an exception instead of dereferencing null.
void TFiscCTe::VerificarDACTE() const {
    if (!dacte_)
        throw EFiscCTeException("Componente DACTE não associado.");
}

std::string TFiscCTe::GetNomeModeloDFe() const { return ModeloCTeToNome(Configuracoes().Geral().ModeloDF()); }

// An unknown service name gives the empty text, which GerarNomeArqSchema passes on as "no schema".
std::string TFiscCTe::NomeServicoToNomeSchema(const std::string& nomeServico) const {
    bool ok = false;
    const TLayOutCTe l = ServicoToLayOut(ok, nomeServico);
    return ok ? SchemaCTeToStr(LayOutToSchema(l)) : std::string();
}

std::vector<std::string> TFiscCTe::PacotesSchemas() const {
    return {"PL_CTe_400", "PL_CTe_300a", "PL_CTeDistDFe_100"};
}

// The authorizer names the parameter section to read. The three SVC emission types name their
// contingency server directly; other types except teDPEC use the configured state.
std::string TFiscCTe::ObterAutorizador() const {
    const auto& c = Configuracoes();
    switch (c.Geral().FormaEmissao()) {
    case TdfeTipoEmissao::teSVCAN: return "SVC-AN";
    case TdfeTipoEmissao::teSVCRS: return "SVC-RS";
    case TdfeTipoEmissao::teSVCSP: return "SVC-SP";
    // Here the server depends on the state's numeric code: 26, 35, 50 and 51 go to SVC-RS, the
    // other listed codes to SVC-SP. For example, 35 gives SVC-RS and 31 gives SVC-SP. A code in
    // neither list gives the empty text.
    case TdfeTipoEmissao::teDPEC: {
        const int uf = c.WebServices().UFCodigo();
        if (uf == 26 || uf == 35 || uf == 50 || uf == 51)
            return "SVC-RS";
        if ((uf >= 11 && uf <= 17) || (uf >= 21 && uf <= 25) || (uf >= 27 && uf <= 29) || (uf >= 31 && uf <= 33) ||
            (uf >= 41 && uf <= 43) || uf == 52 || uf == 53)
            return "SVC-SP";
        return {};
    }
    default: return c.WebServices().UF();
    }
}

// Versao enters the base lookup with the configured layout version and is handed over together
// with URL, so both outputs are to be read after the call. The section is the authorizer's, so
// contingency changes the address.
void TFiscCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL) {
    Versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF());
    URL.clear();
    TFiscDFe::LerServicoDeParams(GetNomeModeloDFe(), ObterAutorizador(), Configuracoes().WebServices().Ambiente(),
                                 LayOutToServico(LayOutServico), Versao, URL);
}

// Looks under the configured state, not under ObterAutorizador, so the emission type has no
// influence on this version.
std::string TFiscCTe::LerVersaoDeParams(TLayOutCTe LayOutServico) {
    const double v = TFiscDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                                 Configuracoes().WebServices().Ambiente(),
                                                 LayOutToServico(LayOutServico),
                                                 VersaoCTeToDbl(Configuracoes().Geral().VersaoDF()));
    return VersaoParaTexto(v);
}

// The version argument is ignored and 0 is passed to the lookup. The section follows the CUF
// argument, not the configured state.
std::string TFiscCTe::GetURLConsulta(int CUF, TdfeTipoAmbiente TipoAmbiente, double) {
    return LerURLDeParams("CTe", CUFtoUF(CUF), TipoAmbiente, "URL-ConsultaCTe", 0);
}

std::string TFiscCTe::GetURLQRCode(int CUF, TdfeTipoAmbiente TipoAmbiente, TdfeTipoEmissao TipoEmissao,
                                   const std::string& AChaveCTe, double) {
    std::string secao = CUFtoUF(CUF);
    // In this test-environment case the section comes from ObterAutorizador, which looks at the
    // configured emission type, not at the TipoEmissao argument.
    if (TipoAmbiente == TdfeTipoAmbiente::taHomologacao && TipoEmissao == TdfeTipoEmissao::teSVCSP &&
        (CUF == 41 || CUF == 50 || CUF == 51))
        secao = ObterAutorizador();
    std::string url = LerURLDeParams("CTe", secao, TipoAmbiente, "URL-QRCode", 0);
    if (url.find('?') == std::string::npos)
        url += "?";
    // Leaves only the digits, so a key given with a letter prefix, as in an Id attribute, works
    // too; the same digits are signed below.
    const std::string chave = OnlyNumber(AChaveCTe);
    url += "chCTe=" + chave + "&tpAmb=" + (TipoAmbiente == TdfeTipoAmbiente::taProducao ? "1" : "2");
    // These two emission types add an RSA-SHA1 signature of the key, so building the address then
    // needs a usable certificate. Other types need none.
    if (TipoEmissao == TdfeTipoEmissao::teDPEC || TipoEmissao == TdfeTipoEmissao::teFSDA)
        url += "&sign=" + SSL().AssinarRSASHA1Base64(chave);
    return url;
}

// Recognises the document by the first marker found, in the order document, voiding, event. The
// text does not tell the three document models apart here; the configured model does, so it must
// match the XML. Event types outside the list give schErro.
TSchemaCTe TFiscCTe::IdentificaSchema(const std::string& AXML) const {
    TSchemaCTe base = TSchemaCTe::schCTe;
    if (Configuracoes().Geral().ModeloDF() == TModeloCTe::moCTeOS)
        base = TSchemaCTe::schCTeOS;
    else if (Configuracoes().Geral().ModeloDF() == TModeloCTe::moGTVe)
        base = TSchemaCTe::schGTVe;
    if (AXML.find("<infCte") != std::string::npos)
        return base;
    if (AXML.find("<infInut") != std::string::npos)
        return TSchemaCTe::schInutCTe;
    if (AXML.find("<infEvento") != std::string::npos) {
        bool ok = false;
        switch (StrToTpEventoCTe(ok, Trim(TextoEntre(AXML, "<tpEvento>", "</tpEvento>")))) {
        case TdfeTpEvento::teCCe: case TdfeTpEvento::teCancelamento: case TdfeTpEvento::teEPEC:
        case TdfeTpEvento::teMultiModal: case TdfeTpEvento::tePrestDesacordo: case TdfeTpEvento::teGTV:
        case TdfeTpEvento::teComprEntrega: case TdfeTpEvento::teCancComprEntrega:
        case TdfeTpEvento::teCancPrestDesacordo:
            return TSchemaCTe::schEventoCTe;
        default: return TSchemaCTe::schErro;
        }
    }
    return TSchemaCTe::schErro;
}

// The opening marker has no closing bracket, so attributes on infModal do not prevent the match.
// The tags in the table do include it, which keeps "<rodo>" from matching "<rodoOS>" and makes
// their order irrelevant.
TSchemaCTe TFiscCTe::IdentificaSchemaModal(const std::string& AXML) const {
    const std::string modal = Trim(TextoEntre(AXML, "<infModal", "</infModal>"));
    static const std::pair<const char*, TSchemaCTe> kModais[] = {
        {"<rodo>", TSchemaCTe::schcteModalRodoviario},   {"<rodoOS>", TSchemaCTe::schcteModalRodoviarioOS},
        {"<aereo>", TSchemaCTe::schcteModalAereo},       {"<aquav>", TSchemaCTe::schcteModalAquaviario},
        {"<duto>", TSchemaCTe::schcteModalDutoviario},   {"<ferrov>", TSchemaCTe::schcteModalFerroviario},
        {"<multimodal>", TSchemaCTe::schcteMultiModal}};
    for (const auto& [tag, sch] : kModais)
        if (modal.find(tag) != std::string::npos)
            return sch;
    return TSchemaCTe::schErro;
}

std::string TFiscCTe::GerarNomeArqSchema(TLayOutCTe ALayOut, double VersaoServico) {
    const std::string nome = NomeServicoToNomeSchema(LayOutToServico(ALayOut));
    if (nome.empty())
        return {};
    double v = VersaoServico;
    return LocalizarArqSchema(nome, v);
}

// Version 0 means that no version is known and yields no file name, as in the event variant below.
std::string TFiscCTe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
    if (VersaoServico == 0)
        return {};
    return CaminhoArqSchema(SchemaCTeToStr(IdentificaSchemaModal(AXML)) + "_v" + VersaoParaTexto(VersaoServico) + ".xsd");
}

std::string TFiscCTe::GerarNomeArqSchemaEvento(TSchemaCTe ASchemaEventoCTe, double VersaoServico) {
    if (VersaoServico == 0)
        return {};
    return CaminhoArqSchema(SchemaCTeToStr(ASchemaEventoCTe) + "_v" + VersaoParaTexto(VersaoServico) + ".xsd");
}

namespace {

// Weights of the modulo 11 check digit: read from the right they run 2 to 9 and start again,
// ending with 2, 3, 4 at the left. There are 35 of them, so i must stay below 35.
int PesoContingencia(std::size_t i) {
    static const char* const kPesos = "43298765432987654329876543298765432";
    return kPesos[i] - '0';
}

} // namespace

// Joins 35 digits and a check digit: state (2), emission (1), taker's CNPJ or CPF (14), value
// (14), two ICMS flags (1 each) and day of issue (2).
std::string TFiscCTe::GerarChaveContingencia(const TCTe& FCTe) const {
    std::string uf, cnpjcpf;
    // Fills state and document number from one party. A foreign party gets 99 and fourteen zeros;
    // otherwise the state is the start of the municipality code, so 3550308 gives 35. A shorter
    // number, such as a CPF, is padded to 14 digits.
    auto parte = [&](const std::string& doc, const std::string& sigla, int cMun) {
        if (sigla == "EX") {
            uf = "99";
            cnpjcpf = std::string(14, '0');
        } else {
            uf = std::to_string(cMun).substr(0, 2);
            std::string d = Trim(doc);
            cnpjcpf = d.size() >= 14 ? d.substr(0, 14) : PoemZeros(d, 14);
        }
    };
    // The taker is looked for in order: its own group for model 67, then toma4 when that has a
    // number, then the party toma03 points to.
    if (FCTe.ide.modelo == 67)
        parte(FCTe.toma.CNPJCPF, FCTe.toma.enderToma.UF, FCTe.toma.enderToma.cMun);
    else if (!FCTe.ide.toma4.CNPJCPF.empty())
        parte(FCTe.ide.toma4.CNPJCPF, FCTe.ide.toma4.enderToma.UF, FCTe.ide.toma4.enderToma.cMun);
    else {
        switch (FCTe.ide.toma03.Toma) {
        case TcteTomador::tmRemetente: parte(FCTe.rem.CNPJCPF, FCTe.rem.enderReme.UF, FCTe.rem.enderReme.cMun); break;
        case TcteTomador::tmExpedidor: parte(FCTe.exped.CNPJCPF, FCTe.exped.enderExped.UF, FCTe.exped.enderExped.cMun); break;
        case TcteTomador::tmRecebedor: parte(FCTe.receb.CNPJCPF, FCTe.receb.enderReceb.UF, FCTe.receb.enderReceb.cMun); break;
        case TcteTomador::tmDestinatario: parte(FCTe.dest.CNPJCPF, FCTe.dest.enderDest.UF, FCTe.dest.enderDest.cMun); break;
        // With no party chosen, state and number stay empty. The key is then shorter than 35
        // digits and its check digit becomes 0.
        default: break;
        }
    }
    std::string emissao = "0";
    if (FCTe.ide.tpEmis == TdfeTipoEmissao::teContingencia || FCTe.ide.tpEmis == TdfeTipoEmissao::teDPEC)
        emissao = "2";
    else if (FCTe.ide.tpEmis == TdfeTipoEmissao::teFSDA)
        emissao = "5";
    // The raw value counts ten-thousandths; adding 50 and dividing by 100 rounds to cents.
    // 1234.5650 is 12345650 raw and gives 123457, padded to 14 digits.
    const std::string valor = PoemZeros(std::to_string((std::llabs(FCTe.vPrest.vTPrest.raw()) + 50) / 100), 14);
    std::string chave = uf + emissao + cnpjcpf + valor;
    // Each flag is 1 when the ICMS amount is present and 2 when it is zero: first the ICMS00
    // amount, then the one due to another state.
    chave += FCTe.imp.ICMS.ICMS00.vICMS.raw() != 0 ? "1" : "2";
    chave += FCTe.imp.ICMS.ICMSOutraUF.vICMSOutraUF.raw() != 0 ? "1" : "2";
    chave += PoemZeros(FCTe.ide.dhEmi.Valor.date.day, 2);
    int soma = 0;
    for (std::size_t i = 0; i < chave.size() && i < 35; ++i)
        soma += (chave[i] - '0') * PesoContingencia(i);
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both give 0. A sum
    // of 25 leaves 3 and gives 8.
    const int r = soma % 11;
    const int dv = (r == 0 || r == 1 || chave.size() < 35) ? 0 : 11 - r;
    return chave + std::to_string(dv);
}

// ---------------------------------------------------------------- operations

bool TFiscCTe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
    return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

// Checks the batch size, signs, validates and sends. If the sending fails without any answer, the
// documents are consulted one by one before the failure is reported, and the result is true when
// at least one proves to be confirmed.
bool TFiscCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
    auto& ws = WebServices();
    // The catch block below tells a rejection from a lost answer by cStat, so the state of an
    // earlier sending must not survive into this one.
    ws.Enviar->Clear();
    ws.Retorno->Clear();
    const int n = Conhecimentos().Count();
    if (n == 0)
        GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
    if (ASincrono && n > 1)
        GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                       std::to_string(n));
    if (!ASincrono && n > 50)
        GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
                       std::to_string(n));
    // Signing precedes validation, so what is checked is the text with its signature, as it will
    // be sent.
    Conhecimentos().Assinar();
    Conhecimentos().Validar();
    bool resultado = false;
    try {
        resultado = Configuracoes().Geral().ModeloDF() == TModeloCTe::moCTeOS ? ws.EnviaOS(ALote)
                                                                              : ws.Envia(ALote, ASincrono);
    } catch (const std::exception& e) {
        // The authority may have taken the documents before the failure:
        // their numbers are not free until a consultation says so. Only a
        // failure without any answer (transport, time-out) leads here; a
        // rejection carries its own status and is reported as it is.
        if (ws.Enviar->cStat != 0 || ws.Retorno->cStat != 0)
            throw;
        bool algumAutorizado = false;
        for (int i = 0; i < n; ++i) {
            Conhecimento* c = Conhecimentos().Items(i);
            try {
                // The consultation updates the loaded document, which Confirmado reads afterwards.
                // Events are left out because only the authorization matters here.
                ws.Consulta->SetCTeChave(c->NumID());
                ws.Consulta->ExtrairEventos = false;
                ws.Consulta->Executar();
            } catch (const std::exception&) {
                // A consultation that fails too says nothing new, so the message of the original
                // sending is raised, not that of the consultation.
                throw EFiscCTeException(e.what());
            }
            algumAutorizado = algumAutorizado || c->Confirmado();
        }
        // Every document was consulted and none is confirmed: the original exception continues
        // with its type intact.
        if (!algumAutorizado)
            throw;
        resultado = true;
    }
    // Only confirmed documents are printed, and a missing report merely skips this step instead of
    // raising.
    if (dacte_ && Imprimir)
        for (int i = 0; i < n; ++i)
            if (Conhecimentos().Items(i)->Confirmado())
                Conhecimentos().Items(i)->Imprimir();
    return resultado;
}

// With a key, only that key is consulted; without one, each loaded document is. True means the
// calls ended without an exception; the authority's answer must be read from the Consulta object,
// which after several documents holds the last one.
bool TFiscCTe::Consultar(const std::string& AChave, bool AExtrairEventos) {
    auto& ws = WebServices();
    if (Conhecimentos().Count() == 0 && Trim(AChave).empty())
        GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
    if (!Trim(AChave).empty()) {
        // Consulting by key discards the documents loaded so far, so callers must keep what they
        // still need.
        Conhecimentos().Clear();
        ws.Consulta->SetCTeChave(AChave);
        ws.Consulta->ExtrairEventos = AExtrairEventos;
        ws.Consulta->Executar();
    } else {
        for (int i = 0; i < Conhecimentos().Count(); ++i) {
            ws.Consulta->SetCTeChave(Conhecimentos().Items(i)->NumID());
            ws.Consulta->ExtrairEventos = AExtrairEventos;
            ws.Consulta->Executar();
        }
    }
    return true;
}

// Handles each loaded document in turn: consult, build one event, send. An exception at one
// document stops the loop, and cancellations already accepted for earlier ones remain in force.
bool TFiscCTe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
    auto& ws = WebServices();
    if (Conhecimentos().Count() == 0)
        GerarException("ERRO: Nenhum CT-e Informado!");
    for (int i = 0; i < Conhecimentos().Count(); ++i) {
        Conhecimento* c = Conhecimentos().Items(i);
        ws.Consulta->SetCTeChave(c->NumID());
        if (!ws.Consulta->Executar())
            throw std::runtime_error(ws.Consulta->Msg());
        // EnviarEvento takes exactly one event, so the list is emptied in each round; events the
        // caller had put there are lost.
        EventoCTe().Evento.Clear();
        auto* ev = &EventoCTe().Evento.New();
        ev->InfEvento.CNPJ = c->CTe().emit.CNPJ;
        // The first two digits of the access key are the code of the issuing state, which becomes
        // the organ of the event: a key starting with 35 gives 35.
        ev->InfEvento.SetcOrgao(std::stoi(ws.Consulta->CTeChave().substr(0, 2)));
        ev->InfEvento.dhEvento = DataHoraFusoConfigurado(*this);
        ev->InfEvento.tpEvento = TdfeTpEvento::teCancelamento;
        ev->InfEvento.chCTe = ws.Consulta->CTeChave();
        // The protocol comes from the consultation just made, so EnviarEvento has no need to look
        // for it again.
        ev->InfEvento.detEvento.nProt = ws.Consulta->Protocolo;
        ev->InfEvento.detEvento.xJust = AJustificativa;
        try {
            EnviarEvento(ALote);
        } catch (const std::exception& e) {
            // The authority's reason when it answered; the failure's own
            // message when nothing came back.
            const std::string& motivo = ws.EnvEvento->EventoRetorno->xMotivo;
            throw std::runtime_error(motivo.empty() ? std::string(e.what()) : motivo);
        }
    }
    return true;
}

// Completes the event from the loaded documents where the caller left gaps, then sends it. Fields
// already filled are kept, except the environment, which is always the configured one.
bool TFiscCTe::EnviarEvento(int64_t idLote) {
    auto& ws = WebServices();
    auto& eventos = EventoCTe().Evento;
    if (eventos.Count() == 0)
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    // The request carries one signed event: a list of several would send
    // only the last one, so a call takes one event.
    if (eventos.Count() > 1)
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: " +
                       std::to_string(eventos.Count()));
    ws.EnvEvento->idLote = idLote;
    for (int i = 0; i < eventos.Count(); ++i) {
        auto& inf = eventos.Items(i).InfEvento;
        // Zero means the caller gave no sequence number, and sequences start at 1.
        if (inf.nSeqEvento == 0)
            inf.nSeqEvento = 1;
        inf.tpAmb = Configuracoes().WebServices().Ambiente();
        // Without loaded documents there is nothing to complete from, so the event goes out with
        // the key, CNPJ and protocol the caller supplied.
        if (Conhecimentos().Count() == 0)
            continue;
        const std::string digitos = OnlyNumber(inf.chCTe);
        Conhecimento* doc = nullptr;
        // When documents are loaded, a given key must belong to one of them; otherwise the event
        // could take the CNPJ or protocol of another document.
        if (!digitos.empty()) {
            for (int j = 0; j < Conhecimentos().Count() && !doc; ++j)
                if (Conhecimentos().Items(j)->NumID() == digitos)
                    doc = Conhecimentos().Items(j);
            if (!doc)
                GerarException("Não existe CTe com a chave [" + digitos + "] carregado");
        } else {
            // An event without a key refers to the first loaded document.
            doc = Conhecimentos().Items(0);
        }
        if (Trim(inf.CNPJ).empty())
            inf.CNPJ = doc->CTe().emit.CNPJ;
        if (digitos.empty())
            inf.chCTe = doc->NumID();
        // A cancellation has to name the authorization protocol. It is taken from the event, then
        // from the loaded document, and only then asked of the authority, which costs an extra
        // request.
        if (inf.tpEvento == TdfeTpEvento::teCancelamento && Trim(inf.detEvento.nProt).empty()) {
            inf.detEvento.nProt = doc->CTe().procCTe.nProt;
            if (Trim(inf.detEvento.nProt).empty()) {
                ws.Consulta->SetCTeChave(inf.chCTe);
                if (!ws.Consulta->Executar())
                    throw std::runtime_error(ws.Consulta->Msg());
                inf.detEvento.nProt = ws.Consulta->Protocolo;
            }
        }
    }
    const bool ok = ws.EnvEvento->Executar();
    if (!ok)
        GerarException(ws.EnvEvento->Msg());
    return ok;
}

// The document model comes from the configuration, not from an argument, so it must be set to the
// model whose numbers are being voided.
bool TFiscCTe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
    WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie,
                            ANumInicial, ANumFinal);
    return true;
}

// Common route of the distribution queries. All five fields are assigned each time, empty ones
// included, because the service object is reused and a leftover NSU would mix with the new query.
bool TFiscCTe::ExecutarDistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                                       const std::string& ANSU, const std::string& AchCTe) {
    auto& d = *WebServices().DistribuicaoDFe;
    d.cUFAutor = AcUFAutor;
    d.CNPJCPF = ACNPJCPF;
    d.ultNSU = AultNSU;
    d.NSU = ANSU;
    d.chCTe = AchCTe;
    const bool ok = d.Executar();
    if (!ok)
        GerarException(d.Msg());
    return ok;
}

bool TFiscCTe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
    // A query by key is refused before any request is made.
    if (!AchNFe.empty()) {
        GerarException("Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
        return false;
    }
    return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, ANSU, "");
}

// Leaves the single NSU empty: this asks for what follows the last NSU received, whereas
// DistribuicaoDFePorNSU below asks for one particular NSU and leaves the last one empty.
bool TFiscCTe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
    return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TFiscCTe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
    return ExecutarDistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TFiscCTe::DistribuicaoDFePorChaveCTe(int, const std::string&, const std::string&) {
    GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
    return false;
}

bool TFiscCTe::GravarStream(std::ostream& AStream) {
    // Text already generated, for instance by a sending, is written as it stands. Changes made to
    // the events afterwards appear only if that text is emptied first.
    if (EventoCTe().Gerador.ArquivoFormatoXML.empty()) {
        // Written in the component's layout, as it is sent.
        EventoCTe().VersaoDF = Configuracoes().Geral().VersaoDF();
        EventoCTe().Versao = VersaoCTeToStr(EventoCTe().VersaoDF);
        EventoCTe().GerarXML();
    }
    const std::string& xml = EventoCTe().Gerador.ArquivoFormatoXML;
    AStream.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    return true;
}

// Mails the event's XML together with its printed PDF. A report must be linked, since
// ImprimirEventoPDF raises without one.
void TFiscCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                 const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                                 const std::vector<std::string>& Anexos, const std::vector<std::string>& sReplyTo) {
    std::vector<std::string> anexos = Anexos;
    std::ostringstream xml;
    GravarStream(xml);
    // Must run before ArquivoPDF is read, so that the attached path is that of this event's file;
    // it also guarantees that dacte_ is not null on the next line.
    ImprimirEventoPDF();
    anexos.push_back(dacte_->ArquivoPDF());
    // The attachment is named after the digits of the first event's Id; with no event only the
    // suffix remains.
    const std::string nome = EventoCTe().Evento.Count() > 0
                                 ? OnlyNumber(EventoCTe().Evento.Items(0).InfEvento.Id) + "-procEventoCTe.xml"
                                 : std::string("-procEventoCTe.xml");
    // EnviarEmail receives a pointer to this string, so it needs a named variable that lives until
    // the call returns.
    const std::string bytes = xml.str();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &bytes, nome, sReplyTo, {});
}

void TFiscCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                           const std::vector<std::string>& Anexos, const std::string* StreamCTe,
                           const std::string& NomeArq, const std::vector<std::string>& sReplyTo,
                           const std::vector<std::string>& sBCC) {
    // The status shows the mailing while it runs and goes back to idle on both ways out; without
    // the catch a failed mail would leave the component marked as busy. The exception itself
    // passes on unchanged.
    SetStatus(TStatusFiscCTe::stCTeEmail);
    try {
        TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(TStatusFiscCTe::stCTeIdle);
        throw;
    }
    SetStatus(TStatusFiscCTe::stCTeIdle);
}

void TFiscCTe::ImprimirEvento() {
    VerificarDACTE();
    dacte_->ImprimirEVENTO(nullptr);
}
// Leaves the path of the PDF in the report's ArquivoPDF, where EnviarEmailEvento picks it up.
void TFiscCTe::ImprimirEventoPDF() {
    VerificarDACTE();
    dacte_->ImprimirEVENTOPDF(nullptr);
}
// Like the event printing, this needs a linked report and raises EFiscCTeException otherwise.
void TFiscCTe::ImprimirInutilizacao() {
    VerificarDACTE();
    dacte_->ImprimirINUTILIZACAO(nullptr);
}
void TFiscCTe::ImprimirInutilizacaoPDF() {
    VerificarDACTE();
    dacte_->ImprimirINUTILIZACAOPDF(nullptr);
}

} // namespace fisc::cte
