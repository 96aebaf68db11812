/*
 * Carries CT-e, CT-e OS and GTV-e documents between the field model, XML text and files. A
 * document is generated from its fields, signed, validated, wrapped with its protocol and saved,
 * or is read back from XML into the same fields. The steps share the current text, its signed
 * copy, the verdict reached while signing and the flag preservado_, which blocks regeneration once
 * a loaded or authorised text must stay as it is. SetXMLOriginal resets the signed copy and the
 * verdict, so state that depends on a new text is set after it. The collection owns the documents,
 * applies the steps to them in order and splits incoming text into single documents.
 */
#include "fiscal/cte/FiscCTeConhecimentos.h"

#include "common/Cp1252.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscTimeZone.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeDACTEClass.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fisc::cte {

namespace {

const char* const kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char* const kNs = "http://www.portalfiscal.inf.br/cte";

// The text with a UTF-8 declaration in front when it declares none (or
// another encoding, whose declaration is replaced).
std::string ComDeclaracaoUtf8(const std::string& xml) {
    if (XmlDeclaraUtf8(xml))
        return xml;
    std::string corpo = xml;
    if (corpo.rfind("<?xml", 0) == 0) {
        const auto fim = corpo.find("?>");
        if (fim != std::string::npos)
            corpo = corpo.substr(fim + 2);
    }
    return kDeclaracaoUtf8 + corpo;
}

// Declares UTF-8 within its first 50 characters ("encoding" then "utf-8").
bool DeclaraUtf8NoInicio(const std::string& texto) {
    const std::string inicio = LowerAscii(texto.substr(0, 50));
    const auto p = inicio.find("encoding");
    return p != std::string::npos && inicio.find("utf-8", p) != std::string::npos;
}

// The text without its XML declaration.
std::string SemDeclaracao(const std::string& xml) {
    const auto ini = xml.find("<?xml");
    // Only blanks may stand before the declaration; with other text in front, the input is
    // returned whole.
    if (ini == std::string::npos || Trim(xml.substr(0, ini)) != "")
        return xml;
    const auto fim = xml.find("?>", ini);
    return fim == std::string::npos ? xml : xml.substr(fim + 2);
}

// Bytes read from a file or a stream: UTF-8 when they say so (or say
// nothing and are valid UTF-8), Windows-1252 otherwise.
std::string TextoDeBytes(const std::string& bytes) {
    std::string t = bytes;
    // The byte order mark is dropped before any decoding, so it never becomes part of the text.
    if (t.rfind("\xEF\xBB\xBF", 0) == 0)
        t.erase(0, 3);
    if (DeclaraUtf8NoInicio(t))
        return t;
    // A declared encoding other than UTF-8 wins over the look of the bytes: such text is converted
    // even when it would also pass as valid UTF-8.
    const bool declaraOutra = LowerAscii(t.substr(0, 80)).find("encoding") != std::string::npos;
    if (!declaraOutra && trandor::isValidUtf8(t))
        return t;
    return AnsiParaUtf8(t);
}



std::string RemoverSemCaixa(std::string texto, const std::string& parte) {
    const std::string p = LowerAscii(parte);
    // The search restarts from the beginning after each removal, so a match formed by joining the
    // two sides goes too: taking ab out of aabb leaves nothing. The positions come from the
    // lowercased copy and fit the original because ASCII lowercasing keeps the length.
    for (auto pos = LowerAscii(texto).find(p); pos != std::string::npos; pos = LowerAscii(texto).find(p))
        texto.erase(pos, parte.size());
    return texto;
}

} // namespace

// ---------------------------------------------------------------- Conhecimento

Conhecimento::Conhecimento(TConhecimentos& colecao) : colecao_(colecao) {
    // The writer and the reader are both bound to this one model, so it must exist before them,
    // and what one reads the other can write.
    cte_ = std::make_unique<TCTe>();
    writer_ = std::make_unique<TCTeW>(*cte_);
    reader_ = std::make_unique<TCTeR>(*cte_);
    // These defaults are taken from the configuration once, at creation. A later change of model,
    // version or environment there does not reach documents that already exist.
    auto& conf = configuracoes();
    cte_->ide.modelo = conf.Geral().ModeloDFCodigo();
    cte_->infCTe.versao = VersaoCTeToDbl(conf.Geral().VersaoDF());
    cte_->ide.tpCTe = TcteTipoCTe::tcNormal;
    cte_->ide.verProc = "FiscCTe";
    cte_->ide.tpAmb = conf.WebServices().Ambiente();
    cte_->ide.tpEmis = conf.Geral().FormaEmissao();
    cte_->ide.indGlobalizado = TIndicador::tiNao;
    cte_->infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiNao;
    if (auto* dacte = componente().DACTE())
        cte_->ide.tpImp = dacte->TipoDACTE;
}

Conhecimento::~Conhecimento() = default;

TFiscCTe& Conhecimento::componente() const { return colecao_.FiscCTe(); }
TConfiguracoesCTe& Conhecimento::configuracoes() const { return colecao_.FiscCTe().Configuracoes(); }

// Replaces the current text and brings the dependent state in line: the verdict from signing no
// longer applies, and the signed copy is either this text or empty. Setting a freshly generated,
// unsigned text therefore discards an earlier signature.
void Conhecimento::SetXMLOriginal(const std::string& valor) {
    validadoAoAssinar_ = false;
    xmlOriginal_ = ComDeclaracaoUtf8(valor);
    xmlAssinado_ = XmlPossuiAssinatura(xmlOriginal_) ? xmlOriginal_ : std::string();
}

// Empty while the Id holds no digits, which MontarNomeArquivo uses to refuse a file name.
std::string Conhecimento::NumID() const { return Trim(OnlyNumber(cte_->infCTe.Id)); }

// The three tests read the status code stored with the protocol and can differ: 100 is confirmed
// and processed, 110 is processed but not confirmed, 101 is only cancelled.
bool Conhecimento::Confirmado() const { return TFiscCTe::cStatConfirmado(cte_->procCTe.cStat); }
bool Conhecimento::Processado() const { return TFiscCTe::cStatProcessado(cte_->procCTe.cStat); }
bool Conhecimento::Cancelado() const { return TFiscCTe::cStatCancelado(cte_->procCTe.cStat); }

std::string Conhecimento::GerarXML() {
    // Writing a preserved document again from its fields would replace the signed or authorised
    // text, so the call raises before anything is touched.
    if (preservado_)
        componente().Falhar("O Conhecimento " + NumID() +
                            " já está assinado ou autorizado e não pode ser gerado novamente: o XML "
                            "carregado é mantido como está.");
    // Kept for comparison after writing, because the writer can leave a different Id in the model.
    const std::string idAnterior = cte_->infCTe.Id;
    auto& conf = configuracoes();
    auto& op = writer_->Gerador.Opcoes;
    // The options are copied on every call, so configuration changes made since the last
    // generation take effect.
    op.FormatoAlerta = conf.Geral().FormatoAlerta();
    op.RetirarAcentos = conf.Geral().RetirarAcentos;
    op.RetirarEspacos = conf.Geral().RetirarEspacos;
    op.IdentarXML = conf.Geral().IdentarXML;
    writer_->Opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
    writer_->Opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
    DefinirTimeZoneConfProcesso(conf.WebServices().TimeZoneConf);
    writer_->IdCSRT = conf.RespTec().IdCSRT;
    writer_->CSRT = conf.RespTec().CSRT;
    writer_->GerarXml();
    SetXMLOriginal(writer_->Gerador.ArquivoFormatoXML);
    // A file name chosen earlier contains the old key. When the Id changed, the name is built
    // again from the new one, but the folder is kept: /a/1-cte.xml becomes /a/2-cte.xml.
    if (!NomeArq.empty() && idAnterior != cte_->infCTe.Id)
        NomeArq = CalcularNomeArquivoCompleto("", std::filesystem::path(NomeArq).parent_path().string());
    // The alerts belong to this generation only; Validar adds them to its failure messages.
    alertas_.clear();
    for (const auto& a : writer_->Gerador.ListaDeAlertas)
        alertas_ += a + "\r\n";
    return xmlOriginal_;
}

// Generates, signs and validates in one pass. preservado_ is set by LerXML and AplicarProtocolo
// and not here, so a second call on a document signed here generates and signs it anew, while one
// loaded with its signature is left alone.
void Conhecimento::Assinar() {
    auto& comp = componente();
    if (preservado_) {
        if (!xmlAssinado_.empty())
            return;  // kept as signed: signing again would change it
        comp.Falhar("O Conhecimento " + NumID() + " já está autorizado e não pode ser assinado novamente.");
    }
    auto& ssl = comp.SSL();
    // The certificate's CNPJ is compared with the issuer's only when no OnAntesDeAssinar handler
    // is set.
    if (!ssl.OnAntesDeAssinar) {
        const std::string erro = ssl.ValidarCNPJCertificado(cte_->emit.CNPJ);
        if (!erro.empty())
            comp.Falhar(erro);
    }
    // The QR code depends only on the key: written before signing, so the
    // signed text is final and never written again.
    GerarXML();
    // Both generations are needed: the address is built from the Id as the first one left it, and
    // the second puts the address into the text to be signed.
    cte_->infCTeSupl.qrCodCTe = comp.GetURLQRCode(cte_->ide.cUF, cte_->ide.tpAmb, cte_->ide.tpEmis,
                                                  cte_->infCTe.Id, cte_->infCTe.versao);
    GerarXML();
    const std::string raiz = RaizDocumento();
    // The signed tree is validated against the main schema while it is in
    // memory; Validar takes that verdict instead of reading the text again.
    const std::string schema = comp.GerarNomeArqSchema(LayoutDocumento(), cte_->infCTe.versao);
    std::string assinado, msg;
    bool valido = false;
    try {
        assinado = ssl.AssinarEValidar(xmlOriginal_, raiz, "infCte", schema, valido, msg);
    } catch (const std::exception& e) {
        // Falhar does not return, so the code below runs only with a signed text.
        comp.Falhar(std::string("Falha ao assinar o Conhecimento ") + std::to_string(cte_->ide.nCT) + ": " + e.what());
    }
    // This call clears validadoAoAssinar_, so the verdict has to be stored after it. A text that
    // fails the schema does not raise here; the verdict and message are kept and Validar reports
    // them.
    SetXMLOriginal(assinado);
    xmlAssinado_ = xmlOriginal_;
    validadoAoAssinar_ = true;
    validoAoAssinar_ = valido;
    schemaAoAssinar_ = schema;
    msgAoAssinar_ = msg;
    // The signature was added to the text only, so its values are copied back into the model for
    // code that reads the fields.
    cte_->signature.URI = "#" + TextoEntre(assinado, "<Reference URI=\"#", "\"");
    cte_->signature.DigestValue = TextoEntre(assinado, "<DigestValue>", "</DigestValue>");
    cte_->signature.SignatureValue = TextoEntre(assinado, "<SignatureValue>", "</SignatureValue>");
    cte_->signature.X509Certificate = TextoEntre(assinado, "<X509Certificate>", "</X509Certificate>");
    auto& arq = configuracoes().Arquivos();
    // With SalvarApenasCTeProcessados on, nothing is written at this point, since the document has
    // no protocol yet.
    if (arq.Salvar && !arq.SalvarApenasCTeProcessados)
        comp.Gravar(NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq, xmlAssinado_);
}

// Must agree with RaizDocumento: the layout picks the schema, and the root named there is the
// element checked against it. A model other than 67 or 64 is treated as a CT-e in both.
TLayOutCTe Conhecimento::LayoutDocumento() const {
    switch (cte_->ide.modelo) {
    case 67: return TLayOutCTe::LayCTeRecepcaoOS;
    case 64: return TLayOutCTe::LayCTeRecepcaoGTVe;
    default: return TLayOutCTe::LayCTeRecepcao;
    }
}

std::string Conhecimento::RaizDocumento() const {
    switch (cte_->ide.modelo) {
    case 67: return "CTeOS";
    case 64: return "GTVe";
    default: return "CTe";
    }
}

// Checks the signed text if there is one, otherwise the generated one: first the modal part where
// it applies, then the whole document. It returns normally only when both pass.
void Conhecimento::Validar() {
    auto& comp = componente();
    const std::string xml = xmlAssinado_.empty() ? xmlOriginal_ : xmlAssinado_;
    const double versao = cte_->infCTe.versao;
    std::string msg;
    // Stores the short and the full message before raising, so the caller can read both whichever
    // one the exception carries. As Falhar never returns, a call to this lambda ends the
    // validation.
    auto falhar = [&](const std::string& curto, const std::string& detalhe) {
        erroValidacao_ = curto;
        erroValidacaoCompleto_ = erroValidacao_ + "\r\n" + detalhe;
        comp.Falhar(configuracoes().Geral().ExibirErroSchema ? erroValidacaoCompleto_ : erroValidacao_);
    };

    // The modal part against its own schema (the main schema leaves it open).
    const auto& ide = cte_->ide;
    // Model 57 has its modal part checked for normal and substitute documents. Model 67 has it
    // checked unless it transports valuables, and only when rodoOS is present. Model 64 goes
    // straight to the main schema.
    const bool validaModal =
        ((ide.tpCTe == TcteTipoCTe::tcNormal || ide.tpCTe == TcteTipoCTe::tcSubstituto) && ide.modelo == 57) ||
        (ide.modelo == 67 && ide.tpServ != TcteTipoServico::tsTranspValores && xml.find("<rodoOS>") != std::string::npos);
    if (validaModal) {
        // The namespace is removed first so the modal element has a bare start tag that the search
        // below can match; it is then put back on the rebuilt root.
        std::string modal = RemoverSemCaixa(Trim(TextoEntre(xml, "<infModal", "</infModal>")),
                                            std::string("xmlns=\"") + kNs + "\"");
        static const std::pair<TSchemaCTe, const char*> kModais[] = {
            {TSchemaCTe::schcteModalAereo, "aereo"},        {TSchemaCTe::schcteModalAquaviario, "aquav"},
            {TSchemaCTe::schcteModalDutoviario, "duto"},    {TSchemaCTe::schcteModalFerroviario, "ferrov"},
            {TSchemaCTe::schcteModalRodoviario, "rodo"},    {TSchemaCTe::schcteMultiModal, "multimodal"},
            {TSchemaCTe::schcteModalRodoviarioOS, "rodoOS"}};
        const TSchemaCTe sch = comp.IdentificaSchemaModal(xml);
        // Rebuilds the part as a document of its own. For schcteModalRodoviario the content
        // between the rodo tags is cut out, which drops the rest of the infModal start tag, and is
        // wrapped in a rodo element that declares the namespace.
        for (const auto& [s, tag] : kModais)
            if (s == sch) {
                const std::string t = tag;
                modal = "<" + t + " xmlns=\"" + kNs + "\">" +
                        Trim(TextoEntre(modal, "<" + t + ">", "</" + t + ">")) + "</" + t + ">";
            }
        modal = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + modal;
        if (!comp.SSL().Validar(modal, comp.GerarNomeArqSchemaModal(xml, versao), msg))
            falhar("Falha na validação do Modal do Conhecimento: " + std::to_string(ide.nCT) + "\r\n" + alertas_, msg);
    }

    const std::string raiz = RaizDocumento();
    const std::string schema = comp.GerarNomeArqSchema(LayoutDocumento(), versao);
    const std::string curto = "Falha na validação dos dados do Conhecimento: " + std::to_string(ide.nCT) + "\r\n" + alertas_;
    // The verdict from signing is reused only for the very same text and schema. Any other text or
    // a changed schema file name leads to a full validation below.
    if (validadoAoAssinar_ && schema == schemaAoAssinar_ && xml == xmlAssinado_) {
        if (!validoAoAssinar_)
            falhar(curto, msgAoAssinar_);
        return;
    }
    // The schema describes the document element alone, so a surrounding protocol wrapper must not
    // be passed on.
    const std::string documento = ExtrairDFeXML(xml, raiz, kNs);
    if (documento.empty())
        falhar(curto, raiz + " não encontrada no XML");
    if (!comp.SSL().Validar(documento, schema, msg))
        falhar(curto, msg);
}

// Reports failure by its result and erroValidacao_ instead of raising, which lets the collection
// gather the messages of several documents. An unsigned document has an empty signed copy and
// fails at the first test.
bool Conhecimento::VerificarAssinatura() {
    const std::string raiz = RaizDocumento();
    const std::string documento = ExtrairDFeXML(xmlAssinado_, raiz, kNs);
    std::string msg;
    if (documento.empty())
        msg = raiz + " não encontrada no XML";
    else if (componente().SSL().VerificarAssinatura(documento, msg, "infCte"))
        return true;
    erroValidacao_ = "Falha na validação da assinatura do Conhecimento: " + std::to_string(cte_->ide.nCT) + "\r\n" +
                     (msg.empty() ? std::string("Documento não assinado") : msg);
    return false;
}

bool Conhecimento::ConferirChaveComCampos() const {
    const auto& c = *cte_;
    const std::string id = c.infCTe.Id;
    const int ano = c.ide.dhEmi.Valor.date.year, mes = c.ide.dhEmi.Valor.date.month;
    // An alphanumeric CNPJ keeps its letters in the key.
    std::string cnpj = DocumentoSemPontuacao(c.emit.CNPJ) + std::string(14, '0');
    // Each pair is a 1-based position in the Id and the text expected there; position 4 follows a
    // three-character prefix. The pieces join without gaps: the CNPJ at 10 with 14 characters ends
    // before the model at 24, the series at 26 before the number at 29, and the number before the
    // emission type at 38. Year 2024 gives 24, series 5 gives 005.
    const std::pair<std::size_t, std::string> partes[] = {
        {4, PoemZeros(c.ide.cUF, 2)},
        {6, PoemZeros(ano, 4).substr(2, 2)},
        {8, PoemZeros(mes, 2)},
        {10, cnpj.substr(0, 14)},
        {24, std::to_string(c.ide.modelo)},
        {26, PoemZeros(c.ide.serie, 3)},
        {29, PoemZeros(c.ide.nCT, 9)},
        {38, TpEmisToStr(c.ide.tpEmis)},
        {39, PoemZeros(c.ide.cCT, 8)}};
    // The length is tested before substr, so a short or empty Id gives false instead of an
    // exception.
    for (const auto& [pos, valor] : partes)
        if (id.size() < pos - 1 + valor.size() || id.substr(pos - 1, valor.size()) != valor)
            return false;
    return true;
}

bool Conhecimento::ValidarRegrasdeNegocios() {
    const auto& c = *cte_;
    auto& conf = configuracoes();
    std::string erros;
    // Every rule is evaluated and its message added on a line of its own, so one call reports all
    // broken rules together.
    auto regra = [&](bool falhou, const char* msg) {
        if (falhou)
            erros += std::string(msg) + "\r\n";
    };
    regra(!ConferirChaveComCampos(), "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes");
    regra(!ValidarCodigoDFe(c.ide.cCT, c.ide.nCT, 8), "897-Rejeição: Código numérico em formato inválido ");
    regra(conf.WebServices().Ambiente() != c.ide.tpAmb,
          "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do ambiente do Web Service)");
    regra(c.ide.serie > 889, "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)");
    // The first two digits of the municipality code are its state: 3550308 gives 35, which must
    // equal the configured state code.
    regra(std::to_string(c.emit.enderEmit.cMun).substr(0, 2) != std::to_string(conf.WebServices().UFCodigo()),
          "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    // The heading is added only when a rule failed, because an empty text is what marks success
    // below.
    if (!erros.empty())
        erros = "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(c.ide.nCT) + "\r\n" + erros;
    // Assigned on success too, which clears the messages of an earlier run.
    erroRegrasdeNegocios_ = erros;
    return erros.empty();
}

// Runs in a fixed order: the XML is tested, stored, read into the fields, and only then judged as
// preserved or not, since that depends on the protocol fields just read.
bool Conhecimento::LerXML(const std::string& AXML) {
    auto& comp = componente();
    // A broken document is reported, not read half-way.
    std::string msg;
    // The parsed tree serves only as a test for well-formed XML and is freed at once; the fields
    // are filled by the tag reader below.
    if (xmlDoc* d = LerXmlSeguro(ComDeclaracaoUtf8(AXML), msg))
        xmlFreeDoc(d);
    else
        comp.Falhar("XML do Conhecimento inválido: " + msg);
    SetXMLOriginal(AXML);
    // The tag reader decodes each field's entities itself: the text is read
    // as it is, so an escaped "<" in a value never becomes a tag.
    const std::string semBOM = AXML.rfind("\xEF\xBB\xBF", 0) == 0 ? AXML.substr(3) : AXML;
    reader_->Leitor.Arquivo = SemDeclaracao(semBOM);
    try {
        reader_->LerXml();
    } catch (const std::exception& e) {
        comp.Falhar(std::string("Erro ao ler o XML do Conhecimento: ") + e.what());
    }
    // A signature, a status code or a protocol number is each enough to freeze the document:
    // GerarXML will refuse it from here on.
    preservado_ = !xmlAssinado_.empty() || cte_->procCTe.cStat != 0 || !Trim(cte_->procCTe.nProt).empty();
    // A signed or authorised document is kept exactly as it came in.
    if (preservado_ && XmlGuardavelComoRecebido(AXML)) {
        // SetXMLOriginal may have added or replaced the declaration, so the received text is put
        // back and the signed copy is taken from it again.
        xmlOriginal_ = AXML;
        xmlAssinado_ = XmlPossuiAssinatura(xmlOriginal_) ? xmlOriginal_ : std::string();
    }
    return true;
}

// Joins the document and the authority's protocol into one XML, which becomes the current text.
void Conhecimento::AplicarProtocolo(const std::string& protCTeXml) {
    TProcCTe proc;
    // Takes four characters from offset 8: in versao="3.00" that skips the name, the equals sign
    // and the quote and gives 3.00.
    proc.Versao = cte_->infCTe.VersaoStr().substr(8, 4);
    // The document is about to be nested in another one, and XML allows a declaration only at the
    // very start.
    proc.XML_CTe = SemDeclaracao(xmlAssinado_.empty() ? xmlOriginal_ : xmlAssinado_);
    proc.XML_prot = protCTeXml;
    proc.Gerador.Opcoes = writer_->Gerador.Opcoes;
    if (proc.GerarXML() && !proc.Gerador.ArquivoFormatoXML.empty())
        SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);
    // Set even when no joined text was produced: the document has its protocol, so it must not be
    // generated or signed again.
    preservado_ = true;
}

std::string Conhecimento::MontarNomeArquivo() const {
    const std::string id = NumID();
    if (id.empty())
        throw EFiscCTeException("ID Inválido. Impossível Salvar XML");
    return id + "-cte.xml";
}

std::string Conhecimento::MontarPathArquivo() const {
    // EmissaoPathCTe chooses the issue date for the folder; otherwise the current date is used.
    const auto data = configuracoes().Arquivos().EmissaoPathCTe ? cte_->ide.dhEmi.Valor : trandor::DateTime::now();
    std::string p = configuracoes().Arquivos().GetPathCTe(data, cte_->emit.CNPJ, cte_->emit.IE, 0);
    if (!p.empty() && p.back() != '/')
        p += '/';
    return p;
}

// A name that already has a folder is returned as it is and PathArquivo is ignored. Otherwise a
// missing name comes from the key and a missing folder from the configuration; a.xml with /x gives
// /x/a.xml.
std::string Conhecimento::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
    if (NomeArquivo.empty())
        NomeArquivo = MontarNomeArquivo();
    if (std::filesystem::path(NomeArquivo).has_parent_path())
        return NomeArquivo;
    if (PathArquivo.empty())
        PathArquivo = MontarPathArquivo();
    else if (PathArquivo.back() != '/')
        PathArquivo += '/';
    return PathArquivo + NomeArquivo;
}

bool Conhecimento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
    // Generates only when there is no text yet. Fields changed after the last generation are not
    // in the saved file unless GerarXML is called first.
    if (xmlOriginal_.empty())
        GerarXML();
    // Remembered in NomeArq, so a later regeneration stays in the same folder.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return componente().Gravar(NomeArq, xmlOriginal_, "", true, preservado_);
}

bool Conhecimento::GravarStream(std::ostream& AStream) {
    if (xmlOriginal_.empty())
        GerarXML();
    AStream.write(xmlOriginal_.data(), static_cast<std::streamsize>(xmlOriginal_.size()));
    return true;
}

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                               const std::vector<std::string>& sMensagem, bool EnviaPDF,
                               const std::vector<std::string>& sCC, const std::vector<std::string>& Anexos,
                               const std::vector<std::string>& sReplyTo) {
    auto& comp = componente();
    if (!comp.MAIL)
        comp.Falhar("Componente VERaVuze não associado");
    std::vector<std::string> anexos = Anexos;
    std::ostringstream xml;
    // Done before NumID is used below, because this step generates the XML when there is none.
    GravarStream(xml);
    // Without a linked printer the message goes out with the XML only.
    if (EnviaPDF && comp.DACTE()) {
        comp.DACTE()->ImprimirDACTePDF(cte_.get());
        // The attachment is found by name, so this must match the file the printer has just
        // written.
        anexos.push_back(comp.DACTE()->PathPDF() + NumID() + "-cte.pdf");
    }
    // A named copy is needed because the e-mail call receives its address.
    const std::string bytes = xml.str();
    comp.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &bytes, NumID() + "-cte.xml", sReplyTo, {});
}

void Conhecimento::Imprimir() {
    // Raises when no printer is linked, so the pointer on the next line is not null.
    componente().VerificarDACTE();
    componente().DACTE()->ImprimirDACTe(cte_.get());
}

void Conhecimento::ImprimirPDF() {
    componente().VerificarDACTE();
    componente().DACTE()->ImprimirDACTePDF(cte_.get());
}

void Conhecimento::ImprimirPDF(std::ostream& AStream) {
    componente().VerificarDACTE();
    componente().DACTE()->ImprimirDACTePDF(AStream, cte_.get());
}

// ---------------------------------------------------------------- TConhecimentos

TConhecimentos::TConhecimentos(TFiscCTe& componente) : componente_(componente) {}

Conhecimento* TConhecimentos::Add() {
    // The vector holds pointers, so the returned document keeps its address when the collection
    // grows. It stays owned by the collection.
    itens_.push_back(std::make_unique<Conhecimento>(*this));
    return itens_.back().get();
}

Conhecimento* TConhecimentos::Insert(int Index) {
    // An index out of range is moved to the nearest end: with two items, -3 inserts at 0 and 9
    // inserts at 2.
    const auto pos = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(Index, 0)), 0, itens_.size());
    auto it = itens_.insert(itens_.begin() + static_cast<std::ptrdiff_t>(pos), std::make_unique<Conhecimento>(*this));
    return it->get();
}

void TConhecimentos::GerarCTe() {
    for (auto& c : itens_)
        c->GerarXML();
}

void TConhecimentos::Assinar() {
    // An exception stops the loop: documents before the failing one stay signed and those after it
    // are untouched.
    for (auto& c : itens_)
        c->Assinar();
}

void TConhecimentos::Validar() {
    for (auto& c : itens_)
        c->Validar();
}

// Goes through all documents even after a failure and collects their messages in Erros. An empty
// collection counts as a failure.
bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
    Erros.clear();
    if (itens_.empty()) {
        Erros = "Nenhum CTe carregado";
        return false;
    }
    bool ok = true;
    for (auto& c : itens_)
        if (!c->VerificarAssinatura()) {
            ok = false;
            Erros += c->ErroValidacao() + "\r\n";
        }
    return ok;
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) {
    // Unlike the signature check, an empty collection passes here.
    Erros.clear();
    bool ok = true;
    for (auto& c : itens_)
        if (!c->ValidarRegrasdeNegocios()) {
            ok = false;
            Erros += c->ErroRegrasdeNegocios() + "\r\n";
        }
    return ok;
}

void TConhecimentos::Imprimir() {
    componente_.VerificarDACTE();
    componente_.DACTE()->ImprimirDACTe(nullptr);
}

void TConhecimentos::ImprimirPDF() {
    componente_.VerificarDACTE();
    componente_.DACTE()->ImprimirDACTePDF(nullptr);
}

void TConhecimentos::ImprimirPDF(std::ostream& AStream) {
    componente_.VerificarDACTE();
    componente_.DACTE()->ImprimirDACTePDF(AStream, nullptr);
}

// Cuts the text into documents by their closing tags and adds one item for each. The tags are
// chosen once for the whole text, by the first kind found in the order CT-e OS, GTV-e, CT-e.
bool TConhecimentos::LoadFromString(std::string AXMLString, bool AGerarCTe) {
    std::string fimDoc = "</CTe>", fimProc1 = "</cteProc>", fimProc2 = "</procCTe>";
    if (AXMLString.find("</CTeOS>") != std::string::npos) {
        fimDoc = "</CTeOS>";
        fimProc1 = "</cteOSProc>";
        fimProc2 = "</procCTeOS>";
    } else if (AXMLString.find("</GTVe>") != std::string::npos) {
        fimDoc = "</GTVe>";
        fimProc1 = "</GTVeProc>";
        fimProc2 = "</procGTVe>";
    }
    // Each document is the text's own bytes: the first with the declaration
    // before it, the last with the blanks after it.
    const char* const brancos = " \t\r\n";
    std::size_t inicio = 0;
    while (AXMLString.find(fimDoc, inicio) != std::string::npos) {
        std::string fim = fimDoc;
        // The wrapper's closing tag is preferred to the document's own: in a cteProc the protocol
        // follows </CTe>, and cutting there would lose it.
        if (AXMLString.find(fimProc1, inicio) != std::string::npos)
            fim = fimProc1;
        else if (AXMLString.find(fimProc2, inicio) != std::string::npos)
            fim = fimProc2;
        std::size_t p = AXMLString.find(fim, inicio) + fim.size();
        if (AXMLString.find_first_not_of(brancos, p) == std::string::npos)
            p = AXMLString.size();
        const std::string peca = AXMLString.substr(inicio, p - inicio);
        // find_first_not_of gives npos when only blanks remain; limiting it to the size makes the
        // next search find nothing and ends the loop.
        inicio = std::min(AXMLString.find_first_not_of(brancos, p), AXMLString.size());
        Conhecimento* c = Add();
        try {
            c->LerXML(peca);
            if (AGerarCTe)
                c->GerarXML();
        } catch (...) {
            // The item was added before reading, so a failed one is removed before the exception
            // goes on. Documents read earlier from the same text stay in the collection.
            itens_.pop_back();
            throw;
        }
    }
    return !itens_.empty();
}

bool TConhecimentos::LoadFromStream(std::istream& AStream, bool AGerarCTe) {
    // A stream in a failed state does not seek, so its flags are cleared first; reading then
    // starts at the beginning, wherever the caller left it.
    AStream.clear();
    AStream.seekg(0);
    std::ostringstream ss;
    ss << AStream.rdbuf();
    return LoadFromString(TextoDeBytes(ss.str()), AGerarCTe);
}

bool TConhecimentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe) {
    auto bytes = LerArquivoInteiro(CaminhoArquivo);
    if (!bytes)
        componente_.Falhar("Arquivo não encontrado: " + CaminhoArquivo);
    // Marks where the new documents begin, so those loaded before keep their own file names.
    const int antes = Count();
    const bool ok = LoadFromString(TextoDeBytes(*bytes), AGerarCTe);
    if (ok)
        for (int i = antes; i < Count(); ++i)
            Items(i)->NomeArq = CaminhoArquivo;
    return ok;
}

bool TConhecimentos::GravarXML(const std::string& PathNomeArquivo) {
    std::string nome, pasta;
    if (!PathNomeArquivo.empty()) {
        // A path ending in a slash gives a folder and an empty name, so the documents are named by
        // their keys. Without the slash, the last part is taken as the file name.
        std::filesystem::path p(PathNomeArquivo);
        nome = p.filename().string();
        pasta = p.parent_path().string();
    }
    for (auto& c : itens_)
        if (!c->GravarXML(nome, pasta))
            return false;
    return true;
}

} // namespace fisc::cte
