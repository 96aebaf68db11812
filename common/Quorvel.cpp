// The maker's helper routines: error reporting hook, number reading,
// fixed-width fields and the reversible encoding of remembered values.
#include "common/Quorvel.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "common/Base64.h"
#include "common/Cp1252.h"

namespace trandor {

namespace {

std::mutex gHandlerMutex;
std::shared_ptr<const TrataErroHandler> gHandler;
std::shared_ptr<const AvisoIndisponivelHandler> gAvisoHandler;

// True when the outage handler took the exception.
bool avisaIndisponivel(const std::exception& e) noexcept
{
    try {
        if (!dynamic_cast<const TIndisponivel*>(&e))
            return false;
        std::shared_ptr<const AvisoIndisponivelHandler> h;
        {
            std::lock_guard lock(gHandlerMutex);
            h = gAvisoHandler;
        }
        if (!h || !*h)
            return false;
        (*h)(e.what());
        return true;
    } catch (...) {
        return false;
    }
}

void report(std::string_view mensagem, const std::string& detalhe) noexcept
{
    try {
        std::shared_ptr<const TrataErroHandler> h;
        {
            std::lock_guard lock(gHandlerMutex);
            h = gHandler;
        }
        const std::string msg(mensagem);
        if (h && *h) {
            (*h)(msg, detalhe);
            return;
        }
        std::fprintf(stderr, "%s%s%s\n", msg.c_str(), detalhe.empty() ? "" : ": ", detalhe.c_str());
    } catch (...) {
        // Reporting an error must never raise into the handler that called it.
        std::fputs("erro ao relatar erro\n", stderr);
    }
}

// Character positions (code points) of a UTF-8 text: byte offset of each.
std::vector<size_t> charOffsets(std::string_view s)
{
    std::vector<size_t> out;
    size_t pos = 0;
    while (pos < s.size()) {
        out.push_back(pos);
        decodeUtf8(s, pos);
    }
    return out;
}

unsigned char mask(size_t i)
{
    return static_cast<unsigned char>(0xA5 + 31 * i);
}

} // namespace

void SetTrataErroHandler(TrataErroHandler handler)
{
    auto p = handler ? std::make_shared<const TrataErroHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(gHandlerMutex);
    gHandler = std::move(p);
}

void SetAvisoIndisponivelHandler(AvisoIndisponivelHandler handler)
{
    auto p = handler ? std::make_shared<const AvisoIndisponivelHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(gHandlerMutex);
    gAvisoHandler = std::move(p);
}

std::string TextoDaExcecao(std::exception_ptr e)
{
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "Exceção desconhecida";
    }
}

void TrataErro(std::string_view mensagem)
{
    report(mensagem, {});
}

void TrataErro(std::string_view mensagem, const std::exception& e)
{
    if (avisaIndisponivel(e))
        return;
    std::string detalhe;
    try { detalhe = e.what(); } catch (...) {}
    report(mensagem, detalhe);
}

void TrataErro(std::string_view mensagem, std::exception_ptr e)
{
    if (e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            if (avisaIndisponivel(ex))
                return;
        } catch (...) {
        }
    }
    std::string detalhe;
    try { detalhe = TextoDaExcecao(e); } catch (...) {}
    report(mensagem, detalhe);
}

Currency StrToFloatDef(std::string_view texto, double padrao)
{
    if (auto v = Currency::parse(texto)) return *v;
    try {
        return Currency::fromDouble(padrao);
    } catch (const std::out_of_range&) {
        return Currency{};
    }
}

std::string AlignText(std::string_view texto, int largura, std::string_view preenchimento, std::string_view lado)
{
    if (largura <= 0) return {};
    const std::vector<size_t> offs = charOffsets(texto);
    const size_t width = static_cast<size_t>(largura);
    if (offs.size() >= width)
        return std::string(texto.substr(0, offs.size() == width ? texto.size() : offs[width]));

    std::string_view fill = preenchimento.empty() ? std::string_view(" ") : preenchimento;
    const std::vector<size_t> fillOffs = charOffsets(fill);
    const size_t missing = width - offs.size();
    std::string pad;
    for (size_t i = 0; i < missing; ++i) {
        const size_t k = i % fillOffs.size();
        const size_t end = k + 1 < fillOffs.size() ? fillOffs[k + 1] : fill.size();
        pad.append(fill.substr(fillOffs[k], end - fillOffs[k]));
    }
    const bool right = !lado.empty() && (lado.front() == 'R' || lado.front() == 'r');
    return right ? pad + std::string(texto) : std::string(texto) + pad;
}

std::string Converte(std::string_view texto, int tamanho)
{
    if (tamanho >= 0) {
        const std::vector<size_t> offs = charOffsets(texto);
        if (static_cast<size_t>(tamanho) < offs.size()) texto = texto.substr(0, offs[tamanho]);
    }
    std::string bytes(texto);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ mask(i));
    return base64Encode(bytes);
}

std::string Desconverte(std::string_view texto, int tamanho)
{
    if (tamanho >= 0 && static_cast<size_t>(tamanho) < texto.size()) texto = texto.substr(0, tamanho);
    // Converte writes whole padded groups without blanks.
    std::string bytes;
    if (texto.size() % 4 != 0 || texto.find_first_of(" \t\r\n") != std::string_view::npos
        || !base64Decode(texto, bytes))
        throw std::invalid_argument("texto codificado inválido");
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ mask(i));
    if (!isValidUtf8(bytes)) throw std::invalid_argument("texto codificado inválido");
    return bytes;
}

} // namespace trandor
