/*
 * Turns an operator's password into a self-describing text and checks a typed password against
 * such a text. Both directions clean the password first and derive with the same PBKDF2 call; the
 * check takes the iteration count, salt and hash length from the stored text, so hashes made with
 * another count still verify. A stored value without the prefix is compared as a password.
 */
#include "server/services/uSenhaOperador.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace trandor::server {

namespace {

constexpr std::string_view kPrefixo = "pbkdf2-sha256$";
constexpr int kIteracoes = 210000;
constexpr size_t kSal = 16;
constexpr size_t kHash = 32;

std::string base64(const unsigned char* p, size_t n)
{
    // Four characters for every three bytes begun: the 16-byte salt gives 24, the 32-byte hash 44.
    // EVP_EncodeBlock also writes a final NUL, which lands on the string's own terminator.
    std::string out(4 * ((n + 2) / 3), '\0');
    int m = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), p, static_cast<int>(n));
    out.resize(static_cast<size_t>(m));
    return out;
}

bool deBase64(std::string_view s, std::vector<unsigned char>& out)
{
    if (s.empty() || s.size() % 4 != 0)
        return false;
    out.assign(3 * s.size() / 4, 0);
    int m = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    if (m < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut here: "QQ==" decodes to 3
    // bytes, less 2 for the padding, leaving 1. Left in, they would change the salt and the hash
    // length.
    size_t pad = 0;
    if (s.back() == '=')
        ++pad;
    if (s.size() > 1 && s[s.size() - 2] == '=')
        ++pad;
    out.resize(static_cast<size_t>(m) - pad);
    return true;
}

bool deriva(std::string_view senha, const unsigned char* sal, size_t nSal, int iteracoes, unsigned char* out,
            size_t nOut)
{
    return PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()), sal, static_cast<int>(nSal), iteracoes,
                             EVP_sha256(), static_cast<int>(nOut), out) == 1;
}

bool iguais(const void* a, const void* b, size_t n)
{
    return CRYPTO_memcmp(a, b, n) == 0;
}

} // namespace

std::string LimpaSenha(std::string_view s)
{
    // The cast keeps bytes of 0x80 and up, such as UTF-8 letters, from being negative where char
    // is signed and so taken for blanks.
    auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; };
    while (!s.empty() && branco(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && branco(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string GeraHashSenha(std::string_view senha)
{
    const std::string limpa = LimpaSenha(senha);
    unsigned char sal[kSal];
    unsigned char hash[kHash];
    if (RAND_bytes(sal, sizeof sal) != 1 || !deriva(limpa, sal, sizeof sal, kIteracoes, hash, sizeof hash))
        throw std::runtime_error("Falha ao gerar o hash da senha");
    return std::string(kPrefixo) + std::to_string(kIteracoes) + "$" + base64(sal, sizeof sal) + "$" +
           base64(hash, sizeof hash);
}

bool EhHashSenha(std::string_view armazenada)
{
    // Looks at the prefix only; the parts after it are checked in ConfereSenha. A text shorter
    // than the prefix simply compares unequal.
    return armazenada.substr(0, kPrefixo.size()) == kPrefixo;
}

bool ConfereSenha(std::string_view senha, std::string_view armazenada)
{
    const std::string limpa = LimpaSenha(senha);
    if (!EhHashSenha(armazenada)) {
        const std::string antiga = LimpaSenha(armazenada);
        // An empty stored password matches nothing, not even an empty typed one. Equal lengths are
        // also what lets iguais read the same count from both.
        if (antiga.empty() || antiga.size() != limpa.size())
            return false;
        return iguais(antiga.data(), limpa.data(), limpa.size());
    }
    std::string_view resto = armazenada.substr(kPrefixo.size());
    size_t p1 = resto.find('$');
    if (p1 == std::string_view::npos)
        return false;
    size_t p2 = resto.find('$', p1 + 1);
    if (p2 == std::string_view::npos)
        return false;
    int iteracoes = 0;
    auto [fim, ec] = std::from_chars(resto.data(), resto.data() + p1, iteracoes);
    // The number must fill the whole part before the first '$': "210000" passes, "21x" stops early
    // and is refused. The upper limit bounds the time one check can take.
    if (ec != std::errc() || fim != resto.data() + p1 || iteracoes < 1 || iteracoes > 10'000'000)
        return false;
    std::vector<unsigned char> sal, esperado;
    if (!deBase64(resto.substr(p1 + 1, p2 - p1 - 1), sal) || !deBase64(resto.substr(p2 + 1), esperado) ||
        esperado.empty() || esperado.size() > 64)
        return false;
    // Derives as many bytes as the stored hash has (1 to 64 after the test above), so the two
    // buffers compare in full.
    std::vector<unsigned char> obtido(esperado.size());
    if (!deriva(limpa, sal.data(), sal.size(), iteracoes, obtido.data(), obtido.size()))
        return false;
    return iguais(obtido.data(), esperado.data(), esperado.size());
}

} // namespace trandor::server
