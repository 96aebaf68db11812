#include "fiscal/core/fdlAuxiliar.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/FiscTextoUtil.h"

namespace fisc {

std::string LimparTextoXml(bool retirarEspacos, std::string_view texto, bool retirarAcentos,
                           std::string_view quebraLinha, bool trocarQuebra)
{
    std::string r = retirarAcentos ? TiraAcentos(texto) : std::string(texto);
    r = NormalizarAnsi(r);
    r = SubstituirTodos(std::move(r), "&", "&amp;");
    r = SubstituirTodos(std::move(r), "<", "&lt;");
    r = SubstituirTodos(std::move(r), ">", "&gt;");
    r = SubstituirTodos(std::move(r), "\"", "&quot;");
    r = SubstituirTodos(std::move(r), "'", "&#39;");
    if (retirarEspacos)
        while (r.find("  ") != std::string::npos) r = SubstituirTodos(std::move(r), "  ", " ");
    if (trocarQuebra && !Trim(r).empty()) {
        r = SubstituirTodos(std::move(r), "\r\n", "\n");
        r = SubstituirTodos(std::move(r), "\r", "\n");
        if (quebraLinha != "\n") r = SubstituirTodos(std::move(r), "\n", quebraLinha);
    }
    return Trim(r);
}

namespace {

int valorHex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string DecodificarTextoXml(std::string_view texto)
{
    std::string r(texto);
    std::size_t cdata = r.find("<![CDATA[");
    if (cdata != std::string::npos) {
        r.erase(cdata, 9);
        std::size_t fim = r.find("]]>");
        if (fim != std::string::npos) r.erase(fim, 3);
        return Trim(r);
    }
    r = SubstituirTodos(std::move(r), "&amp;", "&");
    r = SubstituirTodos(std::move(r), "&lt;", "<");
    r = SubstituirTodos(std::move(r), "&gt;", ">");
    r = SubstituirTodos(std::move(r), "&quot;", "\"");
    r = SubstituirTodos(std::move(r), "&#39;", "'");
    // Hexadecimal references: two digits a byte, taken in the ANSI code page.
    // Each round replaces one reference (every occurrence of it) by a text
    // with fewer characters, so the loop ends.
    for (std::size_t p = r.find("&#x"); p != std::string::npos; p = r.find("&#x")) {
        std::size_t fim = r.find(';', p + 3);
        std::string entidade = fim == std::string::npos ? r.substr(p) : r.substr(p, fim + 1 - p);
        std::string digitos = fim == std::string::npos ? r.substr(p + 3) : r.substr(p + 3, fim - p - 3);
        bool hex = true;
        for (char c : digitos)
            if (valorHex(c) < 0) hex = false;
        std::string troca;
        if (hex) {
            std::string bytes;
            for (std::size_t i = 0; i + 1 < digitos.size(); i += 2)
                bytes += static_cast<char>(valorHex(digitos[i]) * 16 + valorHex(digitos[i + 1]));
            troca = AnsiParaUtf8(bytes);
        } else {
            troca = digitos;
        }
        r = SubstituirTodos(std::move(r), entidade, troca);
    }
    return Trim(r);
}

std::string InteiroComZeros(long long valor, int tamanho)
{
    if (tamanho <= 0) return {};
    std::string s = std::string(static_cast<std::size_t>(tamanho), '0') + std::to_string(valor);
    return s.substr(s.size() - static_cast<std::size_t>(tamanho));
}

// The key checks and the registration checks are those of the document
// routines; these names take the text reduced to its digits.

bool DigitoChaveAcesso(std::string_view texto, int& digito)
{
    return CalcularDVChaveAcesso(NormalizarChaveAcesso(texto), digito);
}

bool AnoMesValido(std::string_view texto) { return ValidarAAMM(texto); }

bool CodigoUFValido(int codigo) { return ValidarCodigoUF(codigo); }

bool CNPJValido(std::string_view documento) { return ValidarCNPJ(documento); }

bool CPFValido(std::string_view documento) { return ValidarCPF(documento); }

bool TextoNumerico(std::string_view texto) { return StrIsNumber(texto); }

int PosicaoDesde(std::string_view subTexto, std::string_view texto, int inicio)
{
    if (inicio < 1) inicio = 1;
    if (subTexto.empty() || static_cast<std::size_t>(inicio - 1) + subTexto.size() > texto.size()) return 0;
    std::size_t p = texto.find(subTexto, static_cast<std::size_t>(inicio - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int ModeloDaChave(std::string_view chave)
{
    std::string modelo = ExtrairModeloChaveAcesso(NormalizarChaveAcesso(chave));
    return StrIsNumber(modelo) ? std::stoi(modelo) : 0;
}

int SerieDaChave(std::string_view chave) { return ExtrairSerieChaveAcesso(NormalizarChaveAcesso(chave)); }

int TipoEmissaoDaChave(std::string_view chave) { return ExtrairTipoEmissaoChaveAcesso(NormalizarChaveAcesso(chave)); }

std::string DocumentoDaChave(std::string_view chave) { return ExtrairCNPJCPFChaveAcesso(NormalizarChaveAcesso(chave)); }

bool ChaveAcessoValida(std::string_view chave) { return ValidarChave(chave); }

} // namespace fisc
