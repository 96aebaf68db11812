// Files of the fiscal documents on the client: names that come from the
// server or the authority checked before they become paths, whole files
// written or refused, and the private working folder of an e-mail.
#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace trandor::client {

// The first `de` removed from `s`, without regard to case.
std::string TiraPrimeiro(std::string s, const std::string& de);

// A name from the server or the authority used as a file name: only its
// last part, and only when it is a plain name (letters, digits, "-", "_",
// "."); empty otherwise.
std::string NomeSeguro(const std::string& nome);

// Writes the whole text to the file (folders created); throws when it
// could not be written.
void GravaArquivo(const std::filesystem::path& arq, const std::string& texto);

// A Boolean answer of a server method (true, or the text "true").
bool ComoBool(const nlohmann::json& j);

// A private working folder (owner only) under `base`, removed with
// everything in it when the object goes.
class PastaPrivada {
public:
    explicit PastaPrivada(const std::filesystem::path& base);
    ~PastaPrivada();
    PastaPrivada(const PastaPrivada&) = delete;
    PastaPrivada& operator=(const PastaPrivada&) = delete;
    const std::filesystem::path& caminho() const { return caminho_; }

private:
    std::filesystem::path caminho_;
};

} // namespace trandor::client
