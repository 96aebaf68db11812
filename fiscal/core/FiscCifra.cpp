/*
 * Encryption and decryption mirror each other around OpenSSL's EVP calls: both derive the key
 * through Chave and share one byte layout, which Base64 carries as text. Salt and nonce travel
 * inside that value, so only the pass phrase has to be known to read it back. The XOR scramble
 * stands apart and uses none of this.
 */
#include "fiscal/core/FiscCifra.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <memory>

namespace fisc {

namespace {
// Sizes in bytes, except kRodadas, the PBKDF2 iteration count. None of them is recorded in the
// output, so changing one makes values already written unreadable.
constexpr int kSal = 16, kNonce = 12, kTag = 16, kRodadas = 100000;

// The same phrase and salt give the same key, which is how decryption rebuilds it. The array goes
// by reference so that sizeof yields its 32 bytes and not the size of a pointer.
bool Chave(const std::string& frase, const unsigned char* sal, unsigned char (&chave)[32]) {
    return PKCS5_PBKDF2_HMAC(frase.data(), static_cast<int>(frase.size()), sal, kSal, kRodadas, EVP_sha256(),
                             sizeof chave, chave) == 1;
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
} // namespace

std::string EmbaralharTexto(const std::string& texto, const std::string& chave) {
    // An empty key would make the modulo below divide by zero.
    if (chave.empty())
        return texto;
    std::string r(texto);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(r[i] ^ chave[i % chave.size()]);
    return r;
}

std::string NovaChaveEmbaralhamento() {
    std::string k(32, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), static_cast<int>(k.size()));
    return k;
}

std::string CodificarBase64(std::string_view dados) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 5 bytes need 4 * 2 + 1 = 9. The returned count leaves out the NUL,
    // so the resize drops it.
    std::string r(4 * ((dados.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                            reinterpret_cast<const unsigned char*>(dados.data()), static_cast<int>(dados.size()));
    r.resize(static_cast<size_t>(n));
    return r;
}

std::optional<std::string> DecodificarBase64(std::string_view texto) {
    std::string t;
    for (char c : texto)
        if (!std::isspace(static_cast<unsigned char>(c)))
            t += c;
    if (t.size() % 4 != 0)
        return std::nullopt;
    if (t.empty())
        return std::string();
    std::string r(t.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                            reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size()));
    if (n < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: for "QQ==" it returns 3, and taking off a pad
    // of 2 leaves the one real byte.
    size_t pad = 0;
    if (t.back() == '=')
        pad = t[t.size() - 2] == '=' ? 2 : 1;
    r.resize(static_cast<size_t>(n) - pad);
    return r;
}

std::string CifrarTextoIni(const std::string& texto, const std::string& fraseChave) {
    unsigned char sal[kSal], nonce[kNonce], chave[32], tag[kTag];
    RAND_bytes(sal, kSal);
    RAND_bytes(nonce, kNonce);
    if (!Chave(fraseChave, sal, chave))
        return {};
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string cifra(texto.size(), '\0');
    int n = 0, m = 0;
    // The cipher is chosen without key or nonce because the nonce length has to be set before the
    // nonce is supplied.
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr);
    EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, chave, nonce);
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifra.data()), &n,
                      reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size()));
    EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifra.data()) + n, &m);
    // The tag can be read only after the final step has closed the encryption.
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, tag);
    // A plain memset of a buffer that is not read again could be optimised away; OPENSSL_cleanse
    // is not.
    OPENSSL_cleanse(chave, sizeof chave);
    std::string tudo(reinterpret_cast<char*>(sal), kSal);
    tudo.append(reinterpret_cast<char*>(nonce), kNonce);
    tudo.append(cifra.data(), static_cast<size_t>(n + m));
    tudo.append(reinterpret_cast<char*>(tag), kTag);
    return CodificarBase64(tudo);
}

std::optional<std::string> DecifrarTextoIni(const std::string& base64, const std::string& fraseChave) {
    auto dados = DecodificarBase64(base64);
    // The minimum is 16 + 12 + 16 = 44 bytes, the envelope of an empty text; the check also keeps
    // tamCifra from going negative.
    if (!dados || dados->size() < static_cast<size_t>(kSal + kNonce + kTag))
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(dados->data());
    unsigned char chave[32];
    if (!Chave(fraseChave, p, chave))
        return std::nullopt;
    const int tamCifra = static_cast<int>(dados->size()) - kSal - kNonce - kTag;
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string texto(static_cast<size_t>(tamCifra), '\0');
    int n = 0, m = 0;
    EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr);
    EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, chave, p + kSal);
    OPENSSL_cleanse(chave, sizeof chave);
    EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(texto.data()), &n, p + kSal + kNonce, tamCifra);
    // The tag must be set before the final step, which compares it. Until that succeeds the
    // decrypted bytes are unverified, so they are not returned on failure.
    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag,
                        const_cast<unsigned char*>(p + kSal + kNonce + tamCifra));
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(texto.data()) + n, &m) != 1)
        return std::nullopt;
    texto.resize(static_cast<size_t>(n + m));
    return texto;
}

} // namespace fisc
