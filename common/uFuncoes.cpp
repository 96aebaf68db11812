// Common routines of the programs that need no screen.
#include "common/uFuncoes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

#include "common/Cp1252.h"
#include "common/Quorvel.h"

#ifndef TRANDOR_VERSION_MAJOR
#define TRANDOR_VERSION_MAJOR 0
#define TRANDOR_VERSION_MINOR 0
#define TRANDOR_VERSION_PATCH 0
#endif

namespace trandor {

namespace {

std::string_view trimBlanks(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

size_t charCount(std::string_view s)
{
    size_t n = 0, pos = 0;
    while (pos < s.size()) {
        decodeUtf8(s, pos);
        ++n;
    }
    return n;
}

// Whole non-negative number of the text, or -1.
long long wholeNumber(std::string_view s)
{
    if (s.empty() || s.size() > 12) return -1;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string twoDigits(long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

std::string hoursText(long long h, long long m, long long s)
{
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s);
}

std::optional<DateTime> joined(std::string_view data, std::string_view hora)
{
    std::string text = std::string(trimBlanks(data)) + " " + std::string(trimBlanks(hora));
    return DateTime::parseBr(trimBlanks(text));
}

std::mutex gBoxMutex;
std::function<void(const std::string&)> gBox;

void mensagemErro(const std::string& texto)
{
    std::function<void(const std::string&)> box;
    {
        std::lock_guard lock(gBoxMutex);
        box = gBox;
    }
    try {
        if (box) box(texto);
        else std::fprintf(stderr, "%s\n", texto.c_str());
    } catch (...) {
    }
}

} // namespace

// ---------------------------------------------------------------- texts

std::string RetiraMascara(std::string_view Texto)
{
    std::string out;
    for (char c : Texto) {
        switch (c) {
        case '(': case ')': case ',': case '-': case '.': case '/': case ';': case '\\': case '_': case '|':
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SoNumeros(std::string_view Texto)
{
    std::string out;
    for (char c : Texto)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string AparaTexto(std::string_view Texto)
{
    const auto b = Texto.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    return std::string(Texto.substr(b, Texto.find_last_not_of(" \t\r\n") - b + 1));
}

std::string RetiraEspacos(std::string_view Texto)
{
    std::string out;
    for (char c : Texto)
        if (c != ' ') out += c;
    return out;
}

std::string RepeteCaractere(char C, int N)
{
    return N > 0 ? std::string(static_cast<size_t>(N), C) : std::string();
}

std::string RepeteCaractere(std::string_view C, int N)
{
    std::string out;
    for (int i = 0; i < N; ++i) out.append(C);
    return out;
}

std::string PreencheEsquerda(std::string_view Preenchimento, std::string_view Texto, int Tamanho)
{
    const long long missing = static_cast<long long>(Tamanho) - static_cast<long long>(charCount(Texto));
    std::string out;
    for (long long i = 0; i < missing; ++i) out.append(Preenchimento);
    out.append(Texto);
    return out;
}

std::string RetiraAcentos(std::string_view Texto)
{
    auto replacement = [](char32_t c) -> char {
        switch (c) {
        case U'á': case U'ã': case U'â': case U'ä': case U'à': case U'ª': return 'a';
        case U'Á': case U'Ã': case U'Â': case U'Ä': case U'À': return 'A';
        case U'é': case U'ê': case U'ë': return 'e';
        case U'É': case U'Ê': case U'Ë': return 'E';
        case U'í': case U'î': case U'ï': return 'i';
        case U'Í': case U'Î': case U'Ï': return 'I';
        case U'ó': case U'õ': case U'ô': case U'ö': case U'º': return 'o';
        case U'Ó': case U'Õ': case U'Ô': case U'Ö': return 'O';
        case U'ú': case U'û': case U'ü': return 'u';
        case U'Ú': case U'Û': case U'Ü': return 'U';
        case U'ç': return 'c';
        case U'Ç': return 'C';
        case U'&': return 'E';
        case U'§': case U'´': case U'`': case U'^': case U'~': case U'-': return ' ';
        default: return 0;
        }
    };
    std::string out;
    out.reserve(Texto.size());
    size_t pos = 0;
    while (pos < Texto.size()) {
        const size_t start = pos;
        const char32_t cp = decodeUtf8(Texto, pos);
        if (char r = replacement(cp)) out += r;
        else out.append(Texto.substr(start, pos - start));
    }
    return out;
}

std::string ConverteTexto(std::string_view Texto)
{
    try {
        return Converte(Texto);
    } catch (...) {
        return {};
    }
}

std::string DesconverteTexto(std::string_view Texto)
{
    try {
        return Desconverte(Texto);
    } catch (...) {
        return {};
    }
}

bool BoolDeByte(uint8_t B) { return B == 1; }
bool BoolDeWord(uint16_t W) { return W == 1; }

std::string VersaoExe(int major, int minor, int release)
{
    auto part = [](int v) {
        std::string s = std::to_string(v + 100);
        return s.size() > 2 ? s.substr(2, 2) : std::string();
    };
    return part(major) + "." + part(minor) + part(release);
}

std::string VersaoExe()
{
    return VersaoExe(TRANDOR_VERSION_MAJOR, TRANDOR_VERSION_MINOR, TRANDOR_VERSION_PATCH);
}

// ---------------------------------------------------------------- numbers

Currency ArredondaMoeda(Currency Valor)
{
    const int64_t raw = Valor.raw();
    const int64_t mag = raw < 0 ? -raw : raw;
    int64_t cut = mag - mag % 100;                 // kept up to the second decimal
    if ((mag / 10) % 10 >= 5) cut += 100;          // third decimal digit 5 or more
    return Currency::fromRaw(raw < 0 ? -cut : cut);
}

// ---------------------------------------------------------------- hours and dates

DateTime StrToDataHora(std::string_view Data, std::string_view Hora)
{
    DateTime result;
    auto d = Date::parseBr(Data);
    result.date = d ? *d : Date::today();
    auto t = Time::parse(Hora);
    if (t && *t != Time{}) {
        result.time = *t;
    } else {
        result.time = Time::now();
    }
    result.time.msec = 0;   // the joined text carries whole seconds
    return result;
}

std::string DiferencaHoras(std::string_view Data1, std::string_view Hora1, std::string_view Data2,
                           std::string_view Hora2)
{
    auto a = joined(Data1, Hora1);
    auto b = joined(Data2, Hora2);
    if (!a || !b) return {};
    auto seconds = [](const DateTime& dt) {
        return dt.date.serial() * 86400 + dt.time.hour * 3600 + dt.time.minute * 60 + dt.time.second;
    };
    long long diff = seconds(*a) - seconds(*b);
    if (diff < 0) diff = -diff;
    const long long hours = (diff / 3600) & 0xFFFF;
    return hoursText(hours, diff / 60 % 60, diff % 60);
}

std::string SomaHoras(std::string_view Hora1, std::string_view Hora2)
{
    auto read = [](std::string_view text, long long part[3]) {
        text = trimBlanks(text);
        if (text.empty()) text = "00:00:00";
        for (int i = 0; i < 3; ++i) part[i] = 0;
        int i = 0;
        while (true) {
            if (i == 3) return false;
            const size_t colon = text.find(':');
            const long long v = wholeNumber(trimBlanks(text.substr(0, colon)));
            if (v < 0) return false;
            part[i++] = v;
            if (colon == std::string_view::npos) return true;
            text.remove_prefix(colon + 1);
        }
    };
    long long a[3], b[3];
    if (!read(Hora1, a) || !read(Hora2, b)) return "00:00:00";
    const long long s = a[2] + b[2];
    const long long m = a[1] + b[1] + s / 60;
    const long long h = a[0] + b[0] + m / 60;
    return hoursText(h, m % 60, s % 60);
}

int HorasDoTexto(std::string_view Texto)
{
    std::string_view t = trimBlanks(Texto);
    t = trimBlanks(t.substr(0, t.find(':')));
    bool neg = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    const long long v = wholeNumber(t);
    if (v < 0 || v > INT32_MAX) return 0;
    return static_cast<int>(neg ? -v : v);
}

std::string RetiraAteDoisPontos(std::string_view Texto)
{
    const size_t colon = Texto.find(':');
    if (colon == std::string_view::npos || trimBlanks(Texto).empty()) return std::string(Texto);
    return std::string(Texto.substr(colon + 1));
}

// ---------------------------------------------------------------- filter texts

void ColocaParenteses(std::string& Expressao, bool Balanceado)
{
    bool wrap = false;
    if (!Balanceado) {
        std::string_view t = trimBlanks(Expressao);
        wrap = !t.empty() && !(t.front() == '(' && t.back() == ')');
    } else if (Expressao.size() > 1) {
        int depth = 0;
        for (size_t i = 0; i + 1 < Expressao.size(); ++i) {
            if (Expressao[i] == '(') ++depth;
            else if (Expressao[i] == ')') --depth;
            if (depth == 0) {
                wrap = true;
                break;
            }
        }
    }
    if (wrap) Expressao = "(" + Expressao + ")";
}

std::string QuotedStr(std::string_view Texto)
{
    std::string r = "'";
    for (char c : Texto) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r + "'";
}

void AdicionaFiltro(std::string& Filtro, std::string_view Condicao, std::string_view Operador, bool Parenteses)
{
    if (Condicao.empty()) return;
    std::string cond(Condicao);
    if (Parenteses) {
        ColocaParenteses(cond, true);
        ColocaParenteses(Filtro, true);
    }
    if (Filtro.empty()) Filtro = cond;
    else Filtro = Filtro + " " + std::string(Operador) + " " + cond;
}

// ---------------------------------------------------------------- lists

void AdicionaInteiro(TResultArray& Lista, int Valor, bool Limpar)
{
    if (Limpar) Lista.clear();
    Lista.push_back(Valor);
}

void AdicionaXmlEveImp(std::vector<TXmlEveImp>& Lista, std::string_view ID, std::string_view XML)
{
    Lista.push_back(TXmlEveImp{std::string(ID), std::string(XML)});
}

int IndiceXmlEveImp(const std::vector<TXmlEveImp>& Lista, std::string_view ID)
{
    for (size_t i = 0; i < Lista.size(); ++i)
        if (Lista[i].ID == ID) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- JSON and files

nlohmann::json ArquivoParaJSON(const std::filesystem::path& Arquivo)
{
    std::ifstream in(Arquivo, std::ios::binary);
    if (!in) throw std::runtime_error("Não foi possível abrir o arquivo " + Arquivo.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Não foi possível ler o arquivo " + Arquivo.string());
    return BytesParaJSON(bytes, Arquivo.filename().string());
}

nlohmann::json BytesParaJSON(const std::string& bytes, const std::string& nome)
{
    std::string list;
    list.reserve(bytes.size() * 5);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) list += ", ";
        list += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    nlohmann::json arr = nlohmann::json::array();
    arr.push_back(std::move(list));
    arr.push_back(static_cast<uint64_t>(bytes.size()));
    arr.push_back(nome);
    return arr;
}

int RetornoResultInteiro(std::string_view Texto)
{
    nlohmann::json j = nlohmann::json::parse(Texto, nullptr, false);
    if (j.is_discarded()) return 0;
    if (!j.is_object()) throw EInvalidCast("Invalid class typecast");
    auto it = j.find("result");
    if (it == j.end() || !it->is_array() || it->empty()) return 0;
    const auto& first = (*it)[0];
    if (first.is_number_integer()) {
        const auto v = first.get<int64_t>();
        return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
    }
    if (first.is_number_float()) return static_cast<int>(first.get<double>());
    if (first.is_string()) {
        const std::string s = first.get<std::string>();
        int v;
        try {
            size_t used = 0;
            v = std::stoi(s, &used);
            if (used != s.size()) return 0;
        } catch (...) {
            return 0;
        }
        return v;
    }
    return 0;
}

void SetMensagemErroHandler(std::function<void(const std::string& texto)> handler)
{
    std::lock_guard lock(gBoxMutex);
    gBox = std::move(handler);
}

void CriaDiretorio(const std::filesystem::path& Caminho)
{
    try {
        if (!std::filesystem::is_directory(Caminho)) std::filesystem::create_directories(Caminho);
    } catch (const std::exception& e) {
        mensagemErro("Erro ao Criar Diretorio no Caminho: \r\n" + Caminho.string() + "\r\nTente novamente \r\n" +
                     e.what());
    }
}

void ExcluiArquivo(const std::filesystem::path& Arquivo)
{
    try {
        std::error_code ec;
        if (std::filesystem::exists(Arquivo, ec)) std::filesystem::remove(Arquivo, ec);   // a refusal is silent
    } catch (const std::exception& e) {
        mensagemErro("Erro ao Excluir Arquivo no Caminho: \r\n" + Arquivo.string() + "\r\n" + e.what());
    }
}

} // namespace trandor
