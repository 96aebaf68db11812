/*
 * Carries the MDF-e through its life: naming schemas and files, signing, validating, sending,
 * consulting, registering events, printing and mailing. The loaded documents, the web services and
 * the single event list are shared state, and the operations fill the service objects' fields
 * before calling Executar. A document is signed before it is validated and sent, and later steps
 * work on the signed text. Events go out one at a time through EnviarEvento, which completes
 * missing fields from the loaded documents. Printing goes through damdfe_, a linked component that
 * may be absent.
 */
#include "fiscal/mdfe/FiscMDFe.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/FiscServicosIni.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/FiscMDFeDAMDFeClass.h"
#include "fiscal/mdfe/FiscMDFeWebServices.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace fisc::mdfe {

// The configuration is built through a function handed to the base class, which lets the base hold
// an MDF-e configuration. The event conversions are registered here, before any event text is read
// or written through this object.
TFiscMDFe::TFiscMDFe() : TFiscDFe([](TFiscDFe* o) { return std::make_unique<TConfiguracoesMDFe>(o); }) {
    RegistrarConversaoEventosMDFe();
    manifestos_.SetComponente(this);
    webServices_ = std::make_unique<TWebServices>(*this);
}

// Unlinking clears the print component's pointer back to this object, so it does not keep the
// address of a destroyed one.
TFiscMDFe::~TFiscMDFe() { SetDAMDFE(nullptr); }

// Keeps the link between both objects in step. The early return ends the exchange if SetFiscMDFe
// calls back here, which works because damdfe_ is already changed before that call.
void TFiscMDFe::SetDAMDFE(TFiscMDFeDAMDFeClass* p) {
    if (p == damdfe_)
        return;
    TFiscMDFeDAMDFeClass* antigo = damdfe_;
    damdfe_ = p;
    // The old component is released only if it still points here; it may have been linked to
    // another object meanwhile.
    if (antigo && antigo->fiscMDFe_ == this)
        antigo->fiscMDFe_ = nullptr;
    if (p && p->fiscMDFe_ != this)
        p->SetFiscMDFe(this);
}

void TFiscMDFe::SetStatus(TStatusFiscMDFe novo) { TrocarStatus(status_, novo); }

void TFiscMDFe::Falhar(const std::string& msg) { FalharCom<EFiscMDFeException>(msg); }

// Goes from service name to layout to schema name. An unknown service gives an empty string, which
// GerarNomeArqSchema passes on as "no schema".
std::string TFiscMDFe::NomeServicoToNomeSchema(const std::string& nomeServico) const {
    bool ok = false;
    const TLayOutMDFe l = ServicoToLayOutMDFe(ok, nomeServico);
    return ok ? SchemaMDFeToStr(LayOutMDFeToSchema(l)) : std::string();
}

// versao enters the lookup with the configured layout version, and url is emptied first so that no
// address from an earlier lookup remains.
void TFiscMDFe::LerServicoDeParams(TLayOutMDFe layout, double& versao, std::string& url) {
    versao = VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF());
    url.clear();
    TFiscDFe::LerServicoDeParams("MDFe", Configuracoes().WebServices().UF(), Configuracoes().WebServices().Ambiente(),
                                 LayOutMDFeToServico(layout), versao, url);
}

std::string TFiscMDFe::LerVersaoDeParams(TLayOutMDFe layout) {
    return VersaoParaTexto(TFiscDFe::LerVersaoDeParams("MDFe", Configuracoes().WebServices().UF(),
                                                       Configuracoes().WebServices().Ambiente(),
                                                       LayOutMDFeToServico(layout),
                                                       VersaoMDFeToDbl(Configuracoes().Geral().VersaoDF())));
}

std::string TFiscMDFe::GetURLConsulta(int CUF, TdfeTipoAmbiente TipoAmbiente) {
    return LerURLDeParams("MDFe", CUFtoUF(CUF), TipoAmbiente, "URL-ConsultaMDFe", 0);
}

std::string TFiscMDFe::GetURLQRCode(int CUF, TdfeTipoAmbiente TipoAmbiente, TdfeTipoEmissao TipoEmissao,
                                    const std::string& AChaveMDFe) {
    std::string url = LerURLDeParams("MDFe", CUFtoUF(CUF), TipoAmbiente, "URL-QRCode", 0);
    // The parameters are appended directly, so the address needs its "?" first. An address ending
    // in "/qrCode" becomes "/qrCode?chMDFe=" plus the digits of the key, then "&tpAmb=2" outside
    // production.
    if (url.find('?') == std::string::npos)
        url += "?";
    const std::string chave = OnlyNumber(AChaveMDFe);
    url += "chMDFe=" + chave + "&tpAmb=" + (TipoAmbiente == TdfeTipoAmbiente::taProducao ? "1" : "2");
    // A document issued in contingency also carries a signature of its key, made with the
    // configured certificate. The same digits that go into chMDFe are signed.
    if (TipoEmissao == TdfeTipoEmissao::teContingencia)
        url += "&sign=" + SSL().AssinarRSASHA1Base64(chave);
    return url;
}

// Decides by searching the text, the document group before the event group. A text with neither is
// treated as a document.
TSchemaMDFe TFiscMDFe::IdentificaSchema(const std::string& AXML) const {
    if (AXML.find("<infMDFe") != std::string::npos)
        return TSchemaMDFe::schMDFe;
    if (AXML.find("<infEvento") != std::string::npos) {
        bool ok = false;
        switch (StrToTpEventoMDFe(ok, Trim(TextoEntre(AXML, "<tpEvento>", "</tpEvento>")))) {
        case TdfeTpEvento::teCancelamento: return TSchemaMDFe::schevCancMDFe;
        case TdfeTpEvento::teEncerramento: return TSchemaMDFe::schevEncMDFe;
        default: return TSchemaMDFe::schevIncCondutorMDFe;
        }
    }
    return TSchemaMDFe::schMDFe;
}

// Cutting from "<infModal" without its closing bracket makes the search independent of that tag's
// attributes. The modal is then recognised by its child tag, and schErro means none of the four
// was found.
TSchemaMDFe TFiscMDFe::IdentificaSchemaModal(const std::string& AXML) const {
    const std::string modal = Trim(TextoEntre(AXML, "<infModal", "</infModal>"));
    static const std::pair<const char*, TSchemaMDFe> kModais[] = {
        {"<rodo>", TSchemaMDFe::schmdfeModalRodoviario},
        {"<aereo>", TSchemaMDFe::schmdfeModalAereo},
        {"<aquav>", TSchemaMDFe::schmdfeModalAquaviario},
        {"<ferrov>", TSchemaMDFe::schmdfeModalFerroviario}};
    for (const auto& [tag, sch] : kModais)
        if (modal.find(tag) != std::string::npos)
            return sch;
    return TSchemaMDFe::schErro;
}

std::string TFiscMDFe::GerarNomeArqSchema(TLayOutMDFe ALayOut, double VersaoServico) {
    const std::string nome = NomeServicoToNomeSchema(LayOutMDFeToServico(ALayOut));
    if (nome.empty())
        return {};
    double v = VersaoServico;
    return LocalizarArqSchema(nome, v);
}

// Joins schema name, version and extension, such as "mdfeModalRodoviario_v", the version and
// ".xsd". Version 0 gives an empty name before the modal is looked at.
std::string TFiscMDFe::GerarNomeArqSchemaModal(const std::string& AXML, double VersaoServico) {
    if (VersaoServico == 0)
        return {};
    const TSchemaMDFe s = IdentificaSchemaModal(AXML);
    // A document without a modal group is refused here, never validated
    // against a schema named after the error.
    if (s == TSchemaMDFe::schErro)
        Falhar("Modal do Manifesto não informado ou desconhecido");
    return CaminhoArqSchema(SchemaMDFeToStr(s) + "_v" + VersaoParaTexto(VersaoServico) + ".xsd");
}

std::string TFiscMDFe::GerarNomeArqSchemaEvento(TSchemaMDFe schema, double VersaoServico) {
    if (VersaoServico == 0)
        return {};
    return CaminhoArqSchema(SchemaMDFeToStr(schema) + "_v" + VersaoParaTexto(VersaoServico) + ".xsd");
}

// ---------------------------------------------------------------- documents

std::string TFiscMDFe::NumID(const Manifesto& doc) { return OnlyNumber(doc.MDFe().infMDFe.Id); }

// Completes whatever the caller left out. An empty name becomes the digits of the Id plus
// "-mdfe.xml", and a document without an Id is refused because its file would have no distinct
// name.
std::string TFiscMDFe::CalcularNomeArquivoCompleto(const Manifesto& doc, std::string nome, std::string pasta) {
    if (nome.empty()) {
        const std::string id = NumID(doc);
        if (id.empty())
            Falhar("ID Inválido. Impossível Salvar XML");
        nome = id + "-mdfe.xml";
    }
    // A name that brings its own folder is final, and pasta is then ignored.
    if (std::filesystem::path(nome).has_parent_path())
        return nome;
    if (Trim(pasta).empty()) {
        auto& arq = Configuracoes().Arquivos();
        const auto& m = doc.MDFe();
        // The configured folder depends on a date: the emission date when EmissaoPathMDFe is set,
        // otherwise the current one. The issuer's document and IE also go into the choice.
        pasta = arq.GetPathMDFe(arq.EmissaoPathMDFe ? m.Ide.dhEmi.Valor : trandor::DateTime::now(), m.emit.CNPJCPF,
                                m.emit.IE);
    }
    pasta = Trim(pasta);
    return (std::filesystem::path(pasta) / nome).string();
}

bool TFiscMDFe::GravarXMLDocumento(Manifesto& doc, const std::string& nome, const std::string& pasta) {
    // Text is generated only when there is none, so a loaded or signed document is saved exactly
    // as it stands.
    if (doc.XMLOriginal().empty())
        doc.GerarXML();
    doc.NomeArq = CalcularNomeArquivoCompleto(doc, nome, pasta);
    return Gravar(doc.NomeArq, doc.XMLOriginal());
}

void TFiscMDFe::Assinar(Manifesto& doc) {
    auto& m = doc.MDFe();
    // A loaded signed or authorised document keeps the text it came with.
    if (!doc.XMLAssinado().empty())
        return;
    // Reached only without signed text, so this stops an authorised document from being generated
    // and signed anew under a protocol that belongs to another text.
    if (m.procMDFe.cStat != 0)
        Falhar("O Manifesto " + NumID(doc) + " já está autorizado e não pode ser assinado novamente.");
    // The certificate is compared with the issuer's CNPJ only when no OnAntesDeAssinar handler is
    // set.
    if (!SSL().OnAntesDeAssinar) {
        const std::string erro = SSL().ValidarCNPJCertificado(m.emit.CNPJCPF);
        if (!erro.empty())
            Falhar(erro);
    }
    // The text is generated twice. The QR code address is built from infMDFe.Id after the first
    // pass, and the second pass runs with qrCodMDFe filled, before the text is signed.
    doc.GerarXML();
    m.infMDFeSupl.qrCodMDFe = GetURLQRCode(m.Ide.cUF, m.Ide.tpAmb, m.Ide.tpEmis, m.infMDFe.Id);
    doc.GerarXML();
    std::string assinado;
    try {
        assinado = SSL().Assinar(doc.XMLOriginal(), "MDFe", "infMDFe");
    } catch (const std::exception& e) {
        Falhar("Falha ao assinar o Manifesto " + std::to_string(m.Ide.nMDF) + ": " + e.what());
    }
    doc.SetXMLOriginal(assinado);
    // The signature fields are copied from the signed text so that the document in memory agrees
    // with it.
    m.signature.DigestValue = TextoEntre(assinado, "<DigestValue>", "</DigestValue>");
    m.signature.SignatureValue = TextoEntre(assinado, "<SignatureValue>", "</SignatureValue>");
    m.signature.X509Certificate = TextoEntre(assinado, "<X509Certificate>", "</X509Certificate>");
    auto& arq = Configuracoes().Arquivos();
    // The signed file is written now only if saving is on and not limited to processed documents.
    // A name the document already has is kept.
    if (arq.Salvar && !arq.SalvarApenasMDFeProcessados)
        Gravar(doc.NomeArq.empty() ? CalcularNomeArquivoCompleto(doc) : doc.NomeArq, doc.XMLAssinado());
}

// Raises on the first part that fails and returns normally otherwise. The signed text is
// preferred, and the modal group is checked before the document as a whole.
void TFiscMDFe::Validar(Manifesto& doc) {
    const auto& m = doc.MDFe();
    const std::string xml = doc.XMLAssinado().empty() ? doc.XMLOriginal() : doc.XMLAssinado();
    const std::string num = std::to_string(m.Ide.nMDF);
    std::string msg;
    // The modal part on its own, against its modal schema.
    const TSchemaMDFe sm = IdentificaSchemaModal(xml);
    if (sm == TSchemaMDFe::schErro)
        Falhar("Falha na validação do Modal do Manifesto: " + num + "\r\nModal não informado ou desconhecido");
    // Turns the schema back into the tag that IdentificaSchemaModal found, which is needed to cut
    // the group out of the text.
    const std::string tag = SchemaMDFeToStr(sm) == "mdfeModalRodoviario" ? "rodo"
                          : SchemaMDFeToStr(sm) == "mdfeModalAereo"      ? "aereo"
                          : SchemaMDFeToStr(sm) == "mdfeModalAquaviario" ? "aquav"
                                                                         : "ferrov";
    // Inside the document the modal group inherits its namespace from the root. Cut out on its own
    // it would lose it, so the tag is written again with the namespace declared.
    const std::string modal = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><" + tag + " xmlns=\"" +
                              kNameSpaceMDFe + "\">" +
                              Trim(TextoEntre(xml, "<" + tag + ">", "</" + tag + ">")) + "</" + tag + ">";
    if (!SSL().Validar(modal, GerarNomeArqSchemaModal(xml, m.infMDFe.versao), msg))
        Falhar("Falha na validação do Modal do Manifesto: " + num + "\r\n" + doc.Alertas() + "\r\n" + msg);
    // Only the MDFe element goes to the document schema; a processed text also has a protocol and
    // an outer root around it.
    const std::string mdfe = ExtrairDFeXML(xml, "MDFe", kNameSpaceMDFe);
    if (mdfe.empty())
        Falhar("Falha na validação dos dados do Manifesto: " + num + "\r\nMDFe não encontrada no XML");
    if (!SSL().Validar(mdfe, GerarNomeArqSchema(TLayOutMDFe::LayMDFeRecepcao, m.infMDFe.versao), msg))
        Falhar("Falha na validação dos dados do Manifesto: " + num + "\r\n" + doc.Alertas() + "\r\n" + msg);
}

// An unsigned document is signed first, so this call can change doc and can raise whatever Assinar
// raises. The result and erro then describe the MDFe element alone.
bool TFiscMDFe::VerificarAssinatura(Manifesto& doc, std::string& erro) {
    if (doc.XMLAssinado().empty())
        Assinar(doc);
    const std::string mdfe = ExtrairDFeXML(doc.XMLAssinado(), "MDFe", kNameSpaceMDFe);
    if (mdfe.empty()) {
        erro = "MDFe não encontrada no XML";
        return false;
    }
    return SSL().VerificarAssinatura(mdfe, erro, "infMDFe");
}

// Compares the Id piece by piece with the fields it was built from. The Id is "MDFe" plus 44
// characters, and the positions in the table count from 1, so the state code begins at 5.
bool TFiscMDFe::ConferirChaveComCampos(const TMDFe& m) {
    const std::string& id = m.infMDFe.Id;
    // The last piece begins at 40 and has 8 characters, so it ends at 47. The 48th character, the
    // check digit, is not compared here.
    if (id.size() < 47)
        return false;
    const auto& d = m.Ide.dhEmi.Valor.date;
    // An alphanumeric CNPJ keeps its letters in the key.
    std::string cnpj = DocumentoSemPontuacao(m.emit.CNPJCPF);
    // The key reserves 14 places for the issuer, so an 11-digit CPF is filled up with three zeros.
    cnpj = cnpj.size() >= 14 ? cnpj.substr(0, 14) : PoemZeros(cnpj, 14);
    const std::pair<std::size_t, std::string> partes[] = {
        {5, PoemZeros(m.Ide.cUF, 2)},
        {7, PoemZeros(d.year % 100, 2)},
        {9, PoemZeros(d.month, 2)},
        {11, cnpj},
        {25, m.Ide.modelo},
        {27, PoemZeros(m.Ide.serie, 3)},
        {30, PoemZeros(m.Ide.nMDF, 9)},
        {39, TpEmisToStr(m.Ide.tpEmis)},
        {40, PoemZeros(m.Ide.cMDF, 8)},
    };
    // Each text is compared over its own length. nMDF 123 becomes "000000123" and must stand at
    // positions 30 to 38.
    for (const auto& [pos, texto] : partes)
        if (id.compare(pos - 1, texto.size(), texto) != 0)
            return false;
    return true;
}

// Applies all the rules before returning, so erros lists every failed one and not just the first.
// Neither the document nor the configuration is changed.
bool TFiscMDFe::ValidarRegrasdeNegocios(const Manifesto& doc, std::string& erros) const {
    const TMDFe& m = doc.MDFe();
    const auto& ws = Configuracoes().WebServices();
    std::string e;
    auto regra = [&](bool falhou, const char* msg) {
        if (falhou)
            e += std::string(msg) + "\r\n";
    };
    regra(!ValidarCodigoDFe(m.Ide.cMDF, m.Ide.nMDF, 8), "897-Rejeição: Código numérico em formato inválido ");
    regra(ws.Ambiente() != m.Ide.tpAmb, "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service");
    // The first two digits of a municipality code are its state: 3550308 gives "35", which must
    // equal the code of the configured state.
    regra(std::to_string(m.emit.enderEmit.cMun).substr(0, 2) != std::to_string(ws.UFCodigo()),
          "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    regra(m.emit.enderEmit.UF != ws.UF(), "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service");
    regra(!ConferirChaveComCampos(m),
          "227-Rejeição: Chave de Acesso do Campo Id difere da concatenação dos campos correspondentes");
    // After "MDFe" and the two state digits, index 6 holds the two-digit year. Both sides have two
    // characters, so the text comparison orders them as numbers: "11" fails and "24" passes.
    regra(m.infMDFe.Id.size() >= 8 && m.infMDFe.Id.substr(6, 2) < "12",
          "666-Rejeição: Ano da chave de acesso é inferior a 2012");
    const std::string dono = OnlyNumber(m.rodo.veicTracao.prop.CNPJCPF);
    // The rule concerns road transport of own cargo. tpTransp may be filled only if the vehicle
    // has an owner other than the issuer, so an empty owner counts as the issuer.
    regra(Configuracoes().Geral().VersaoDF() == TVersaoMDFe::ve300 &&
              m.Ide.tpTransp != TTransportadorMDFe::ttNenhum &&
              m.Ide.tpEmit == TTpEmitenteMDFe::teTranspCargaPropria && m.Ide.modal == TModalMDFe::moRodoviario &&
              (dono.empty() || dono == OnlyNumber(m.emit.CNPJCPF)),
          "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido");
    erros = e.empty() ? std::string()
                      : "Erro(s) nas Regras de negócios do Manifesto: " + std::to_string(m.Ide.nMDF) + "\r\n" + e;
    return e.empty();
}

// ---------------------------------------------------------------- operations

bool TFiscMDFe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
    // A submission holds exactly one document; zero or more than one is refused before anything is
    // signed.
    auto& ws = WebServices();
    const int n = Manifestos().Count();
    if (n == 0)
        GerarException("ERRO: Nenhum MDF-e adicionado ao Lote");
    if (n > 1)
        GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                       std::to_string(n));
    // Signing comes first because Validar checks the signed text when there is one.
    Manifestos().Assinar();
    Manifestos().Validar();
    bool resultado = false;
    try {
        resultado = ws.Envia(ALote, ASincrono);
    } catch (const std::exception& e) {
        // The authority may hold the document although nothing came back:
        // its number is not free until a consultation says so.
        if (ws.Enviar->cStat != 0 || ws.Retorno->cStat != 0)
            throw;
        // Neither step has a status from the authority at this point, so the outcome is unknown
        // and the document is consulted by its key.
        bool autorizado = false;
        for (int i = 0; i < n; ++i) {
            Manifesto& doc = Manifestos().Items(i);
            try {
                ws.Consulta->SetMDFeChave(NumID(doc));
                ws.Consulta->ExtrairEventos = false;
                ws.Consulta->Executar();
            } catch (const std::exception&) {
                // If the consultation fails too, the caller gets the message of the submission's
                // failure, which is the one that matters.
                throw EFiscMDFeException(e.what());
            }
            // The consultation is judged by the status it leaves in the loaded document, not by
            // its return value.
            autorizado = autorizado || cStatConfirmado(doc.MDFe().procMDFe.cStat);
        }
        // Not confirmed, so the submission's own exception goes on to the caller. A confirmed
        // document turns the failure into a success.
        if (!autorizado)
            throw;
        resultado = true;
    }
    // Printing is optional here: without a component it is skipped, and documents without a
    // confirmed status are not printed.
    if (damdfe_ && Imprimir)
        for (int i = 0; i < n; ++i)
            if (cStatConfirmado(Manifestos().Items(i).MDFe().procMDFe.cStat))
                damdfe_->ImprimirDAMDFe(&Manifestos().Items(i).MDFe());
    return resultado;
}

bool TFiscMDFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
    auto& ws = WebServices();
    if (Manifestos().Count() == 0 && Trim(AChave).empty())
        GerarException("ERRO: Nenhum MDF-e ou Chave Informada!");
    // A given key takes priority and empties the list of loaded documents, so the caller loses
    // them. Without a key each loaded document is consulted by its own.
    if (!Trim(AChave).empty()) {
        Manifestos().Clear();
        ws.Consulta->SetMDFeChave(AChave);
        ws.Consulta->ExtrairEventos = AExtrairEventos;
        ws.Consulta->Executar();
    } else {
        for (int i = 0; i < Manifestos().Count(); ++i) {
            ws.Consulta->SetMDFeChave(NumID(Manifestos().Items(i)));
            ws.Consulta->ExtrairEventos = AExtrairEventos;
            ws.Consulta->Executar();
        }
    }
    return true;
}

bool TFiscMDFe::EnviarEvento(int64_t idLote) {
    auto& ws = WebServices();
    auto& eventos = EventoMDFe().Evento;
    if (eventos.Count() == 0)
        GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    if (eventos.Count() > 1)
        GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: " +
                       std::to_string(eventos.Count()));
    auto& inf = eventos.Items(0).InfEvento;
    // Zero means the caller gave no sequence, and the first event of its type has number 1.
    if (inf.nSeqEvento == 0)
        inf.nSeqEvento = 1;
    // The environment comes from the configuration, whatever the event held before.
    inf.tpAmbiente = Configuracoes().WebServices().Ambiente();
    // With no document loaded there is nothing to complete from, and the event must bring its own
    // key, issuer and protocol.
    if (Manifestos().Count() > 0) {
        const std::string digitos = OnlyNumber(inf.Chave);
        Manifesto* doc = nullptr;
        // A given key must belong to a loaded document. Both sides are reduced to digits, so a key
        // written with the "MDFe" prefix matches as well.
        if (!digitos.empty()) {
            for (int j = 0; j < Manifestos().Count() && !doc; ++j)
                if (NumID(Manifestos().Items(j)) == digitos)
                    doc = &Manifestos().Items(j);
            if (!doc)
                GerarException("Não existe MDFe com a chave [" + digitos + "] carregado");
        } else {
            // Without a key the event is taken to concern the first loaded document.
            doc = &Manifestos().Items(0);
            inf.Chave = NumID(*doc);
        }
        if (Trim(inf.CNPJCPF).empty())
            inf.CNPJCPF = doc->MDFe().emit.CNPJCPF;
        // Cancellation and closing must name the authorisation protocol. It is taken from the
        // event, else from the loaded document, else from a consultation of the authority.
        if ((inf.TpEvento == TdfeTpEvento::teCancelamento || inf.TpEvento == TdfeTpEvento::teEncerramento) &&
            Trim(inf.DetEvento.nProt).empty()) {
            inf.DetEvento.nProt = doc->MDFe().procMDFe.nProt;
            if (Trim(inf.DetEvento.nProt).empty()) {
                ws.Consulta->SetMDFeChave(inf.Chave);
                if (!ws.Consulta->Executar())
                    GerarException(ws.Consulta->Msg());
                inf.DetEvento.nProt = ws.Consulta->Protocolo;
            }
        }
    }
    ws.EnvEvento->idLote = idLote;
    const bool ok = ws.EnvEvento->Executar();
    if (!ok)
        GerarException(ws.EnvEvento->Msg());
    return ok;
}

bool TFiscMDFe::ConsultarMDFeNaoEnc(const std::string& ACNPJCPF) { return WebServices().ConsultaMDFeNaoEnc(ACNPJCPF); }

bool TFiscMDFe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
    auto& ws = WebServices();
    if (Manifestos().Count() == 0)
        GerarException("ERRO: Nenhum MDF-e Informado!");
    // Documents are cancelled one after another. A failure ends the loop, and cancellations
    // already registered stay registered.
    for (int i = 0; i < Manifestos().Count(); ++i) {
        Manifesto& doc = Manifestos().Items(i);
        ws.Consulta->SetMDFeChave(NumID(doc));
        ws.Consulta->ExtrairEventos = false;
        if (!ws.Consulta->Executar())
            throw std::runtime_error(ws.Consulta->Msg());
        // EnviarEvento accepts a single event, so the previous one has to be removed on each turn.
        EventoMDFe().Evento.Clear();
        auto& inf = EventoMDFe().Evento.New().InfEvento;
        inf.CNPJCPF = doc.MDFe().emit.CNPJCPF;
        // A key begins with the two digits of the state code, which is also the body that receives
        // the event: "35…" gives 35.
        inf.SetcOrgao(std::atoi(ws.Consulta->MDFeChave().substr(0, 2).c_str()));
        inf.DataEvento = DataHoraFusoConfigurado(*this);
        inf.TpEvento = TdfeTpEvento::teCancelamento;
        // Naming the key makes EnviarEvento pick this document rather than the first one loaded.
        inf.Chave = ws.Consulta->MDFeChave();
        inf.DetEvento.nProt = ws.Consulta->Protocolo;
        inf.DetEvento.xJust = AJustificativa;
        try {
            EnviarEvento(ALote);
        } catch (const std::exception& e) {
            // The authority's reason when it answered, else the failure's own.
            const std::string& motivo = ws.EnvEvento->EventoRetorno->xMotivo;
            throw std::runtime_error(motivo.empty() ? std::string(e.what()) : motivo);
        }
    }
    return true;
}

bool TFiscMDFe::ExecutarDistribuicaoDFe(const std::string& ACNPJCPF, const std::string& AultNSU,
                                        const std::string& ANSU, const std::string& AchMDFe) {
    // All four search fields are set on every call, with empty ones from the callers below, so the
    // service object keeps nothing from the previous query.
    auto& d = *WebServices().DistribuicaoDFe;
    d.CNPJCPF = OnlyNumber(ACNPJCPF);
    d.ultNSU = AultNSU;
    d.NSU = ANSU;
    d.chMDFe = AchMDFe;
    if (!d.Executar())
        GerarException(d.Msg());
    return true;
}

bool TFiscMDFe::DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU) {
    return ExecutarDistribuicaoDFe(ACNPJCPF, AultNSU, "", "");
}

bool TFiscMDFe::DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU) {
    return ExecutarDistribuicaoDFe(ACNPJCPF, "", ANSU, "");
}

bool TFiscMDFe::DistribuicaoDFePorChaveMDFe(const std::string&, const std::string&) {
    GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
    return false;
}

// Unlike the printing in Enviar, which is skipped without a component, printing was the whole
// request here, so its absence is an error.
void TFiscMDFe::ImprimirEvento() {
    if (!damdfe_)
        throw EFiscMDFeException("Componente DAMDFE não associado.");
    damdfe_->ImprimirEVENTO(nullptr);
}

void TFiscMDFe::ImprimirEventoPDF() {
    if (!damdfe_)
        throw EFiscMDFeException("Componente DAMDFE não associado.");
    damdfe_->ImprimirEVENTOPDF(nullptr);
}

bool TFiscMDFe::GravarStream(std::ostream& AStream) {
    // Text already generated is written as it is, so changes made to the event afterwards do not
    // appear in it. The version is taken from the configuration only if the event has none.
    if (EventoMDFe().Gerador.ArquivoFormatoXML.empty()) {
        if (EventoMDFe().Versao.empty())
            EventoMDFe().Versao = VersaoMDFeToStr(Configuracoes().Geral().VersaoDF());
        EventoMDFe().GerarXML();
    }
    const std::string& xml = EventoMDFe().Gerador.ArquivoFormatoXML;
    AStream.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    return true;
}

void TFiscMDFe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                                  const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                                  const std::vector<std::string>& Anexos, const std::vector<std::string>& sReplyTo) {
    std::vector<std::string> anexos = Anexos;
    std::ostringstream xml;
    GravarStream(xml);
    // Raises when no print component is linked, so the next line can use damdfe_ without testing
    // it. The PDF must be made before its path is read.
    ImprimirEventoPDF();
    anexos.push_back(damdfe_->ArquivoPDF());
    // The attachment is named by the digits of the first event's Id, or by the bare suffix when
    // the list is empty.
    const std::string nome = EventoMDFe().Evento.Count() > 0
                                 ? OnlyNumber(EventoMDFe().Evento.Items(0).InfEvento.Id) + "-procEventoMDFe.xml"
                                 : std::string("-procEventoMDFe.xml");
    const std::string bytes = xml.str();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &bytes, nome, sReplyTo, {});
}

void TFiscMDFe::EnviarEmailManifesto(Manifesto& doc, const std::string& sPara, const std::string& sAssunto,
                                     const std::vector<std::string>& sMensagem, bool EnviaPDF,
                                     const std::vector<std::string>& sCC, const std::vector<std::string>& Anexos,
                                     const std::vector<std::string>& sReplyTo) {
    if (!MAIL)
        Falhar("Componente VERaVuze não associado");
    std::vector<std::string> anexos = Anexos;
    std::ostringstream xml;
    doc.GravarStream(xml);
    // A missing print component drops the PDF and the mail still goes out with the XML.
    if (EnviaPDF && damdfe_) {
        damdfe_->ImprimirDAMDFePDF(&doc.MDFe());
        // The path is put together here from the PDF folder and the digits of the Id, so it relies
        // on ImprimirDAMDFePDF naming its file the same way.
        anexos.push_back((std::filesystem::path(Trim(damdfe_->PathPDF())) / (NumID(doc) + "-mdfe.pdf")).string());
    }
    const std::string bytes = xml.str();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &bytes, NumID(doc) + "-mdfe.xml", sReplyTo, {});
}

// Shows the mail status while sending and goes back to idle on both ways out. The exception itself
// is passed on unchanged.
void TFiscMDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                            const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                            const std::vector<std::string>& Anexos, const std::string* StreamMDFe,
                            const std::string& NomeArq, const std::vector<std::string>& sReplyTo,
                            const std::vector<std::string>& sBCC) {
    SetStatus(TStatusFiscMDFe::stMDFeEmail);
    try {
        TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamMDFe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(TStatusFiscMDFe::stMDFeIdle);
        throw;
    }
    SetStatus(TStatusFiscMDFe::stMDFeIdle);
}

} // namespace fisc::mdfe
