#include "fiscal/core/fdlAuxiliar.h"

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscValidador.h"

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

bool DigitoChaveAcesso(std::string_view texto, int& digito)
{
    static constexpr std::string_view kPesos = "4329876543298765432987654329876543298765432";
    std::string s = OnlyNumber(texto);
    if (s.size() != 43) return false;
    int soma = 0;
    for (std::size_t i = 0; i < 43; ++i) soma += (s[i] - '0') * (kPesos[i] - '0');
    int r = soma % 11;
    digito = (r == 0 || r == 1) ? 0 : 11 - r;
    return true;
}

bool AnoMesValido(std::string_view texto)
{
    if (texto.size() != 4 || !TextoNumerico(texto)) return false;
    int mes = (texto[2] - '0') * 10 + (texto[3] - '0');
    return mes >= 1 && mes <= 12;
}

bool CodigoUFValido(int codigo)
{
    static constexpr int kCodigos[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                                       41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};
    for (int c : kCodigos)
        if (c == codigo) return true;
    return false;
}

bool CNPJValido(std::string_view documento)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docCNPJ, documento).empty();
}

bool CPFValido(std::string_view documento)
{
    return TFiscValidador::Validar(TFiscValTipoDocto::docCPF, documento).empty();
}

bool TextoNumerico(std::string_view texto) { return StrIsNumber(texto); }

int PosicaoDesde(std::string_view subTexto, std::string_view texto, int inicio)
{
    if (inicio < 1) inicio = 1;
    if (subTexto.empty() || static_cast<std::size_t>(inicio - 1) + subTexto.size() > texto.size()) return 0;
    std::size_t p = texto.find(subTexto, static_cast<std::size_t>(inicio - 1));
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

namespace {

int inteiro(std::string_view s)
{
    if (!TextoNumerico(s) || s.size() > 9) return 0;
    return std::stoi(std::string(s));
}

std::string trecho(const std::string& s, std::size_t pos1, std::size_t n)
{
    if (pos1 == 0 || pos1 > s.size()) return {};
    return s.substr(pos1 - 1, n);
}

} // namespace

int ModeloDaChave(std::string_view chave) { return inteiro(trecho(OnlyNumber(chave), 21, 2)); }

int SerieDaChave(std::string_view chave)
{
    std::string s = OnlyNumber(chave);
    return inteiro(trecho(s, 23, trecho(s, 21, 2) == "59" ? 9 : 3));
}

int TipoEmissaoDaChave(std::string_view chave)
{
    std::string s = OnlyNumber(chave);
    if (trecho(s, 21, 2) == "59") return 0;
    return inteiro(trecho(s, 35, 1));
}

std::string DocumentoDaChave(std::string_view chave)
{
    std::string s = OnlyNumber(chave);
    int modelo = ModeloDaChave(s);
    int tpEmis = TipoEmissaoDaChave(s);
    int serie = SerieDaChave(s);
    bool cpf = false;
    if (modelo == 55 || modelo == 65)
        cpf = tpEmis == 3 ? trecho(s, 30, 1) == "2" : (serie >= 910 && serie <= 969);
    else if (modelo == 57)
        cpf = tpEmis == 3;
    else if (modelo == 58)
        cpf = serie >= 920 && serie <= 969;
    return cpf ? trecho(s, 10, 11) : trecho(s, 7, 14);
}

bool ChaveAcessoValida(std::string_view chave)
{
    try {
        std::string s = OnlyNumber(chave);
        if (s.size() != 44) return false;
        int dv = 0;
        if (!DigitoChaveAcesso(s.substr(0, 43), dv) || dv != s[43] - '0') return false;
        if (!CodigoUFValido(inteiro(s.substr(0, 2)))) return false;
        if (!AnoMesValido(s.substr(2, 4))) return false;
        std::string doc = DocumentoDaChave(s);
        return doc.size() == 11 ? CPFValido(doc) : CNPJValido(doc);
    } catch (...) {
        return false;
    }
}

} // namespace fisc
