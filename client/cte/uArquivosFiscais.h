// Files of the fiscal documents on the client: names that come from the
// server or the authority checked before they become paths, whole files
// written or refused, and the private working folder of an e-mail; the
// program's certificate settings and the check of the company's
// certificate that every emission makes.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace fisc {
class TDFeSSL;
}

namespace fisc {
class TConfiguracoes;
}

namespace trandor::client {

struct TConfigFiscCTe;

// What every fiscal component of the client gets before it is used: the
// files it saves under `pastaXml`, split by the company's CNPJ, the model
// and the month (so two companies never share a folder), and the
// authority's waits: 15,000 ms per call, 7,500 ms before the first receipt
// query (the authority's average time when it gives one), 4,000 ms between
// attempts, 10 attempts.
void AjustaComponenteFiscal(fisc::TConfiguracoes& c, const std::filesystem::path& pastaXml);

// The first `de` removed from `s`, without regard to case.
std::string TiraPrimeiro(std::string s, const std::string& de);

// A name from the server or the authority used as a file name: only its
// last part, and only when it is a plain name (letters, digits, "-", "_",
// "."); empty otherwise.
std::string NomeSeguro(const std::string& nome);

// Writes the whole text to the file (folders created); throws when it
// could not be written.
void GravaArquivo(const std::filesystem::path& arq, const std::string& texto);
// The same into `pasta` under `nome` made safe (`NomeSeguro`); a name that
// cannot be made safe throws "Nome de arquivo inválido: <nome>".
void GravaArquivoEm(const std::filesystem::path& pasta, const std::string& nome, const std::string& texto);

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

// The program's settings of a fiscal component: the certificate file and
// its password from ArqLogin.ini (CERTIFICADO_PFX, CERTIFICADO_SENHA), the
// authority's CA bundle (ARQUIVO_CA; empty: the system's). The certificate
// the working company chose on its settings screen (its serial, among the
// files of PASTA_CERTIFICADOS) takes the place of CERTIFICADO_PFX.
bool LeConfigFiscalPadrao(TConfigFiscCTe& c);
// The file of the working company's chosen certificate in `pasta`; none
// when it chose none or the folder does not hold it.
std::optional<std::filesystem::path> ArquivoDoCertificadoEscolhido(const std::string& pasta, const std::string& senha);

// The certificate and the authority's CA bundle of the settings put into
// the component's configuration, every time it is set up: a changed field
// (an emptied CA bundle included, which means the system's authorities)
// serves the next call without a restart.
void AplicaCertificadoFiscal(fisc::TConfiguracoes& c, const TConfigFiscCTe& cfg);

// The company's certificate before anything is signed: an expired one is
// refused (with its box); one that expires within 15 days warns and the
// send goes on. The certificate is the component's own, the one that signs:
// loaded once and kept from document to document.
bool ConfereCertificadoEmpresa(fisc::TDFeSSL& ssl);

} // namespace trandor::client
