#include "fiscal/mdfe/fdlManifestosMDFe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/Cp1252.h"
#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/mdfe/FiscMDFe.h"
#include "fiscal/mdfe/FiscMDFeDAMDFeClass.h"
#include "fiscal/mdfe/fdlMDFeIni.h"
#include "fiscal/mdfe/fdlMDFeR.h"
#include "fiscal/mdfe/fdlMDFeW.h"

namespace fisc::mdfe {

namespace {

const char* const kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Removes the XML declaration at the start of a text.
std::string SemDeclaracao(const std::string& xml)
{
    const std::string t = Trim(xml);
    if (t.rfind("<?xml", 0) != 0) return t;
    const auto fim = t.find("?>");
    return fim == std::string::npos ? t : Trim(t.substr(fim + 2));
}

// The last added document of a set is taken out again when f raises.
template <class F>
void LerNovo(TFiscObjectList<Manifesto>& itens, F f)
{
    Manifesto& m = itens.New();
    try {
        f(m);
    } catch (...) {
        itens.Delete(static_cast<std::size_t>(itens.Count() - 1));
        throw;
    }
}

} // namespace

Manifesto::Manifesto() = default;
Manifesto::~Manifesto() = default;

void Manifesto::SetXMLOriginal(const std::string& xml)
{
    // A text that does not declare UTF-8 is taken in the Windows code page,
    // unless it already is valid UTF-8 (converting it again would corrupt
    // every accent).
    if (XmlDeclaraUtf8(xml)) {
        FXMLOriginal = xml;
    } else {
        const std::string corpo = SemDeclaracao(xml);
        FXMLOriginal = kDeclaracaoUtf8 + (trandor::isValidUtf8(corpo) ? corpo : AnsiParaUtf8(corpo));
    }
    FXMLAssinado = XmlPossuiAssinatura(FXMLOriginal) ? FXMLOriginal : std::string();
}

bool Manifesto::LerXML(const std::string& AXML)
{
    SetXMLOriginal(AXML);
    // The tag reader decodes each field's entities itself: the text is read
    // as it is, so an escaped "<" in a value never becomes a tag.
    TMDFeR leitor(FMDFe);
    leitor.Leitor.Arquivo = FXMLOriginal;
    const bool ok = leitor.LerXml();
    // A signed or authorised document is kept exactly as it came in.
    if ((!FXMLAssinado.empty() || !Trim(FMDFe.procMDFe.nProt).empty()) && XmlGuardavelComoRecebido(AXML)) {
        FXMLOriginal = AXML;
        FXMLAssinado = XmlPossuiAssinatura(FXMLOriginal) ? FXMLOriginal : std::string();
    }
    return ok;
}

std::string Manifesto::GerarXML()
{
    TMDFeW w(FMDFe);
    w.IdCSRT = IdCSRT;
    w.CSRT = CSRT;
    w.GerarXml();
    FAlertas.clear();
    for (const auto& a : w.Gerador.ListaDeAlertas) FAlertas += a + "\r\n";
    SetXMLOriginal(kDeclaracaoUtf8 + w.Gerador.ArquivoFormatoXML);
    return FXMLOriginal;
}

bool Manifesto::GravarXML(const std::string& caminhoArquivo)
{
    if (FXMLOriginal.empty()) GerarXML();
    NomeArq = caminhoArquivo;
    std::error_code ec;
    const std::filesystem::path p(caminhoArquivo);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << FXMLOriginal;
    return static_cast<bool>(f);
}

bool Manifesto::GravarStream(std::ostream& AStream)
{
    if (FXMLOriginal.empty()) GerarXML();
    AStream.write(FXMLOriginal.data(), static_cast<std::streamsize>(FXMLOriginal.size()));
    return true;
}

std::string Manifesto::GerarMDFeIni() const { return mdfe::GerarMDFeIni(FMDFe); }

bool Manifesto::LerArqIniTexto(const std::string& texto, double versaoPadrao)
{
    LerMDFeIniTexto(FMDFe, texto, versaoPadrao);
    GerarXML();
    return true;
}

bool Manifesto::LerArqIniArquivo(const std::string& caminho, double versaoPadrao)
{
    LerMDFeIniArquivo(FMDFe, caminho, versaoPadrao);
    GerarXML();
    return true;
}

bool TManifestos::LoadFromString(const std::string& AXMLString, bool AGerarMDFe)
{
    // Each document is the text's own bytes: the first with the declaration
    // before it, the last with the blanks after it.
    const std::string& texto = AXMLString;
    const char* const brancos = " \t\r\n";
    std::size_t inicio = 0;
    while (texto.find("</MDFe>", inicio) != std::string::npos) {
        std::string fecho = "</mdfeProc>";
        auto p = texto.find(fecho, inicio);
        if (p == std::string::npos) {
            fecho = "</procMDFe>";
            p = texto.find(fecho, inicio);
        }
        if (p == std::string::npos) {
            fecho = "</MDFe>";
            p = texto.find(fecho, inicio);
        }
        std::size_t fim = p + fecho.size();
        if (texto.find_first_not_of(brancos, fim) == std::string::npos)
            fim = texto.size();
        const std::string documento = texto.substr(inicio, fim - inicio);
        inicio = std::min(texto.find_first_not_of(brancos, fim), texto.size());
        LerNovo(FItens, [&](Manifesto& m) {
            m.LerXML(documento);
            if (AGerarMDFe) m.GerarXML();
        });
    }
    return FItens.Count() > 0;
}

bool TManifestos::LoadFromStream(std::istream& AStream, bool AGerarMDFe)
{
    std::string texto((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
    return LoadFromString(texto, AGerarMDFe);
}

bool TManifestos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe)
{
    const auto texto = LerArquivoInteiro(CaminhoArquivo);
    if (!texto) throw std::runtime_error("Arquivo: " + CaminhoArquivo + " não encontrado.");
    const int antes = FItens.Count();
    const bool ok = LoadFromString(*texto, AGerarMDFe);
    if (ok)
        for (int i = antes; i < FItens.Count(); ++i) FItens.Items(static_cast<std::size_t>(i)).NomeArq = CaminhoArquivo;
    return ok;
}

std::string TManifestos::GerarIni() const { return FItens.Vazia() ? std::string() : FItens.Items(0).GerarMDFeIni(); }

bool TManifestos::LoadFromIni(const std::string& texto, double versaoPadrao)
{
    LerNovo(FItens, [&](Manifesto& m) { m.LerArqIniTexto(texto, versaoPadrao); });
    return FItens.Count() > 0;
}

TFiscMDFe& TManifestos::Dono() const {
    if (!FComponente)
        throw EFiscMDFeException("AOwner deve ser do tipo TFiscMDFe");
    return *FComponente;
}

void TManifestos::Assinar() {
    for (int i = 0; i < Count(); ++i)
        Dono().Assinar(Items(i));
}

void TManifestos::Validar() {
    for (int i = 0; i < Count(); ++i)
        Dono().Validar(Items(i));
}

bool TManifestos::VerificarAssinatura(std::string& Erros) {
    Erros.clear();
    if (Count() == 0) {
        Erros = "Nenhum MDFe carregado";
        return false;
    }
    bool ok = true;
    for (int i = 0; i < Count(); ++i) {
        std::string e;
        if (!Dono().VerificarAssinatura(Items(i), e)) {
            ok = false;
            Erros += "Falha na validação da assinatura do Manifesto: " + std::to_string(Items(i).MDFe().Ide.nMDF) +
                     "\r\n" + e + "\r\n";
        }
    }
    return ok;
}

bool TManifestos::ValidarRegrasdeNegocios(std::string& Erros) {
    Erros.clear();
    bool ok = true;
    for (int i = 0; i < Count(); ++i) {
        std::string e;
        if (!Dono().ValidarRegrasdeNegocios(Items(i), e)) {
            ok = false;
            Erros += e;
        }
    }
    return ok;
}

bool TManifestos::GravarXML(const std::string& PathNomeArquivo) {
    namespace fs = std::filesystem;
    std::string nome, pasta;
    if (!PathNomeArquivo.empty()) {
        const fs::path p(PathNomeArquivo);
        if (PathNomeArquivo.back() == '/' || PathNomeArquivo.back() == '\\' || !p.has_extension())
            pasta = PathNomeArquivo;
        else
            nome = PathNomeArquivo;
    }
    bool ok = true;
    for (int i = 0; i < Count(); ++i)
        ok = Dono().GravarXMLDocumento(Items(i), nome, pasta) && ok;
    return ok;
}

void TManifestos::Imprimir() {
    auto* p = Dono().DAMDFE();
    if (!p)
        throw EFiscMDFeException("Componente DAMDFE não associado.");
    p->ImprimirDAMDFe(nullptr);
}

void TManifestos::ImprimirPDF() {
    auto* p = Dono().DAMDFE();
    if (!p)
        throw EFiscMDFeException("Componente DAMDFE não associado.");
    p->ImprimirDAMDFePDF(nullptr);
}

} // namespace fisc::mdfe
