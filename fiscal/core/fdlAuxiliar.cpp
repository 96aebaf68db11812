#include "fiscal/core/fdlAuxiliar.h"

#include "common/Cp1252.h"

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

// A character an XML text may hold (tab, line breaks, and from the blank on).
bool CaractereXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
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
    // Hexadecimal references of two digits: a byte, taken in the ANSI code page.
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
        if (hex && !digitos.empty() && digitos.size() != 2 && digitos.size() <= 6) {
            // Any other length is the character of that number ("&#xA;", a
            // line break; "&#x20AC;"); a control character is dropped.
            char32_t codigo = 0;
            for (char c : digitos) codigo = codigo * 16 + static_cast<char32_t>(valorHex(c));
            if (CaractereXml(codigo)) trandor::appendUtf8(troca, codigo);
        } else if (hex) {
            std::string bytes;
            for (std::size_t i = 0; i + 1 < digitos.size(); i += 2)
                bytes += static_cast<char>(valorHex(digitos[i]) * 16 + valorHex(digitos[i + 1]));
            troca = AnsiParaUtf8(bytes);
        } else {
            troca = digitos;
        }
        r = SubstituirTodos(std::move(r), entidade, troca);
    }
    // Decimal references ("&#10;", "&#233;"): the character of that number.
    for (std::size_t p = r.find("&#"); p != std::string::npos; p = r.find("&#", p)) {
        std::size_t fim = p + 2;
        char32_t codigo = 0;
        while (fim < r.size() && r[fim] >= '0' && r[fim] <= '9' && codigo <= 0x10FFFF)
            codigo = codigo * 10 + static_cast<char32_t>(r[fim++] - '0');
        if (fim == p + 2 || fim >= r.size() || r[fim] != ';' || codigo > 0x10FFFF) {
            p += 2;
            continue;
        }
        std::string troca;
        if (CaractereXml(codigo)) trandor::appendUtf8(troca, codigo);
        r.replace(p, fim + 1 - p, troca);
        p += troca.size();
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
