/*
 * Generates, loads, saves and mails the endorsement requests. A Documento fills its request
 * through the reader or the caller, and GerarXML turns it into text with the writer. Assinar then
 * splits that text in two: xmlAssinado_, which is posted, and xmlOriginal_, the wrapped copy for
 * disk. XMLAssinado triggers this on demand, while the collection applies the same steps to its
 * documents and splits loaded text into several of them.
 */
#include "fiscal/ane/FiscANeDocumentos.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/DateTime.h"
#include "fiscal/ane/FiscANe.h"
#include "fiscal/core/FiscEmail.h"
#include "fiscal/core/FiscSoapUtil.h"
#include "fiscal/core/FiscTextoUtil.h"

namespace fisc::ane {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string ComDeclaracao(const std::string& xml) {
    return xml.find("<?xml") == std::string::npos ? kDeclaracao + xml : xml;
}

} // namespace

// Copies the text up to each opening tag, writes an empty pair and resumes after the closing tag,
// whose length is the 8 added below. For "<a><senha>xy</senha></a>" i is 3, f is 12 and pos
// becomes 20, leaving "</a>" for the final append. An opening tag with no closing one ends the
// loop, and the rest is copied as it is.
std::string SemSenha(const std::string& xml) {
    std::string r;
    size_t pos = 0;
    for (;;) {
        size_t i = xml.find("<senha>", pos);
        if (i == std::string::npos) break;
        size_t f = xml.find("</senha>", i);
        if (f == std::string::npos) break;
        r += xml.substr(pos, i - pos) + "<senha></senha>";
        pos = f + 8;
    }
    return r + xml.substr(pos);
}

// Matches an opening tag without attributes; when either tag is absent the text comes back
// unchanged.
std::string SemElemento(const std::string& xml, const std::string& tag) {
    size_t i = xml.find("<" + tag + ">");
    if (i == std::string::npos) return xml;
    const std::string fecha = "</" + tag + ">";
    size_t f = xml.find(fecha, i);
    if (f == std::string::npos) return xml;
    return xml.substr(0, i) + xml.substr(f + fecha.size());
}

// ---------------------------------------------------------------- Documento

Documento::Documento(TDocumentos& colecao) : colecao_(colecao), escritor_(&ane_), leitor_(&ane_) {
    // The credentials are copied once, at construction, so the configuration must be complete
    // before Add or Insert; later changes do not reach documents already held.
    const auto& g = colecao_.FiscANe().Configuracoes().Geral();
    ane_.usuario = g.Usuario;
    ane_.senha = g.Senha;
    ane_.codatm = g.CodATM;
    ane_.CNPJ = g.CNPJEmitente;
}

// Read from the clock at each call and not stored: 5 March 2024, 14:07:09 gives "20240305140709".
std::string Documento::NumID() const {
    const trandor::DateTime a = trandor::DateTime::now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", a.date.year, a.date.month, a.date.day, a.time.hour,
                  a.time.minute, a.time.second);
    return buf;
}

std::string Documento::GerarXML() {
    TFiscANe& comp = colecao_.FiscANe();
    const auto& g = comp.Configuracoes().Geral();
    // The options are copied at each generation, so a changed configuration takes effect the next
    // time without recreating the document.
    escritor_.Gerador.Opcoes.FormatoAlerta = g.FormatoAlerta();
    escritor_.Gerador.Opcoes.RetirarAcentos = g.RetirarAcentos;
    escritor_.Gerador.Opcoes.RetirarEspacos = g.RetirarEspacos;
    escritor_.Gerador.Opcoes.IdentarXML = g.IdentarXML;
    escritor_.TipoDoc = g.TipoDoc;
    escritor_.Seguradora = g.Seguradora;
    escritor_.GerarXml();
    gerado_ = ComDeclaracao(escritor_.Gerador.ArquivoFormatoXML);
    xmlOriginal_ = gerado_;
    // Without a signature element in the new text this empties xmlAssinado_, which makes the next
    // XMLAssinado call prepare the request again instead of returning the text of an earlier
    // generation.
    xmlAssinado_ = LowerAscii(gerado_).find("<signature") != std::string::npos ? gerado_ : std::string();
    // Only the folder of the earlier name is kept; the file gets a new timestamp name, so a later
    // save does not overwrite the file the document was loaded from.
    if (!NomeArq.empty()) NomeArq = CalcularNomeArquivoCompleto("", fs::path(NomeArq).parent_path().string());
    alertas_.clear();
    for (const auto& a : escritor_.Gerador.ListaDeAlertas) alertas_ += a + "\r\n";
    return xmlOriginal_;
}

void Documento::Assinar() {
    TFiscANe& comp = colecao_.FiscANe();
    const auto& g = comp.Configuracoes().Geral();
    GerarXML();
    // Taken before the wrapping and the emptying of the password below, because this is the text
    // the insurer receives.
    xmlAssinado_ = gerado_;
    const std::string corpo = RetiraDeclaracaoXml(xmlAssinado_);
    if (g.Seguradora == TSeguradora::tsELT) {
        // Both ANe wrappers end in "</ANe>", the mark LoadFromString uses to cut a text into
        // documents.
        xmlOriginal_ = "<ANe xmlns:tem=\"" + comp.NameSpaceELT + "\">" + corpo + "</ANe>";
    } else if (g.TipoDoc == TTipoDoc::tdAddBackMail) {
        xmlOriginal_ = "<AddBackMail>" + corpo + "</AddBackMail>";
    } else {
        std::string c = corpo;
        if (g.TipoDoc == TTipoDoc::tdCTe) c = SemElemento(c, "infCTeSupl");
        if (g.TipoDoc == TTipoDoc::tdMDFe) c = SemElemento(c, "infMDFeSupl");
        xmlOriginal_ = "<ANe>" + c + "</ANe>";
    }
    // The copy kept on disk never carries the insurer password.
    xmlOriginal_ = SemSenha(xmlOriginal_);
    if (comp.Configuracoes().Arquivos().Salvar) {
        const std::string nome = NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq;
        comp.Gravar(fs::path(nome).filename().string(), xmlOriginal_, fs::path(nome).parent_path().string());
    }
}

// The first call may also write the copy to disk, since it goes through Assinar. The reference is
// to a member, so its content changes when the document is generated again.
const std::string& Documento::XMLAssinado() {
    if (xmlAssinado_.empty()) Assinar();
    return xmlAssinado_;
}

bool Documento::LerXML(const std::string& AXML) {
    xmlOriginal_ = AXML;
    // The reader gets the text with entities decoded, while xmlOriginal_ keeps it as received,
    // which is what GravarXML writes if nothing is generated in between.
    leitor_.Leitor.Arquivo = DecodificarEntidadesXml(AXML);
    leitor_.LerXml();
    return true;
}

std::string Documento::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) {
    TFiscANe& comp = colecao_.FiscANe();
    if (NomeArquivo.empty()) {
        const std::string id = NumID();
        if (id.empty()) throw EFiscANeException("ID Inválido. Impossível Salvar XML");
        NomeArquivo = id + "-ANe.xml";
    }
    // A name that brings its own folder wins over PathArquivo and over the configured folder;
    // "x.xml" with "/tmp" gives "/tmp/x.xml".
    if (fs::path(NomeArquivo).has_parent_path()) return NomeArquivo;
    if (PathArquivo.empty())
        PathArquivo = comp.Configuracoes().Arquivos().GetPathANe(comp.Configuracoes().Geral().CNPJEmitente,
                                                                 trandor::DateTime::now());
    return (fs::path(PathArquivo) / NomeArquivo).string();
}

bool Documento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
    if (xmlOriginal_.empty()) GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    // GerarXML and LerXML leave the password in xmlOriginal_, so it is emptied again at this point
    // and in GravarStream.
    return colecao_.FiscANe().Gravar(fs::path(NomeArq).filename().string(), SemSenha(xmlOriginal_),
                                     fs::path(NomeArq).parent_path().string());
}

bool Documento::GravarStream(std::ostream& AStream) {
    if (xmlOriginal_.empty()) GerarXML();
    const std::string texto = SemSenha(xmlOriginal_);
    AStream.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    return true;
}

void Documento::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                            const std::vector<std::string>& sMensagem, const std::vector<std::string>& sCC,
                            const std::vector<std::string>& Anexos, const std::vector<std::string>& sReplyTo) {
    TFiscANe& comp = colecao_.FiscANe();
    if (!comp.MAIL) throw EFiscANeException("Componente VERaVuze não associado");
    std::ostringstream s;
    GravarStream(s);
    // EnviarEmail receives a pointer to this local, so the bytes must live until that call
    // returns.
    const std::string bytes = s.str();
    comp.EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, &bytes, NumID() + "-ANe.xml", sReplyTo, {});
}

// ---------------------------------------------------------------- TDocumentos

Documento& TDocumentos::Add() {
    itens_.push_back(std::make_unique<Documento>(*this));
    return *itens_.back();
}

Documento& TDocumentos::Insert(int Index) {
    // A negative index inserts at the front and one beyond the end appends.
    auto it = itens_.begin() + std::clamp(Index, 0, Count());
    return **itens_.insert(it, std::make_unique<Documento>(*this));
}

void TDocumentos::Assinar() {
    for (auto& d : itens_) d->Assinar();
}

void TDocumentos::GerarANe() {
    for (auto& d : itens_) d->GerarXML();
}

bool TDocumentos::LoadFromString(const std::string& AXMLString, bool AGerarANe) {
    std::string resto = Trim(AXMLString);
    for (size_t f; (f = resto.find("</ANe>")) != std::string::npos;) {
        Documento& d = Add();
        // The 6 is the length of "</ANe>", so each piece keeps its closing tag. Whatever follows
        // the last closing tag is ignored.
        d.LerXML(resto.substr(0, f + 6));
        if (AGerarANe) d.GerarXML();
        resto = Trim(resto.substr(f + 6));
    }
    return Count() > 0;
}

bool TDocumentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarANe) {
    std::ifstream f(CaminhoArquivo, std::ios::binary);
    if (!f) return false;
    const int antes = Count();
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!LoadFromString(texto, AGerarANe)) return false;
    // Starts at the count taken before loading, so documents already held keep their own names.
    for (int i = antes; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
    return true;
}

bool TDocumentos::LoadFromStream(std::istream& AStream, bool AGerarANe) {
    // Reads from the start, wherever the caller left the stream.
    AStream.seekg(0);
    const std::string texto((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
    return LoadFromString(texto, AGerarANe);
}

bool TDocumentos::GravarXML(const std::string& PathNomeArquivo) {
    const fs::path p(PathNomeArquivo);
    // The first failure ends the loop; documents saved before it stay on disk.
    for (auto& d : itens_)
        if (!d->GravarXML(p.filename().string(), p.parent_path().string())) return false;
    return true;
}

} // namespace fisc::ane
