// TFontesCTe: what the CT-e builders read besides the CT-e's own rows: the
// selected company and its configuration, the parties, the operation
// nature, the items-combo items, the tax situation, the operator, and the
// server's check of a changed taker. The program reads them from the server
// (TFontesCTeServidor); the builders' tests give fixed records.
//
// Each lookup answers a dataset positioned on the row found, or nullptr when
// nothing was found.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/DateTime.h"
#include "platform/dataset/Dataset.h"

namespace trandor::client {

using platform::dataset::Dataset;

// The company's SMTP settings (EMPRESAS_CONFIG).
struct TConfigEmail {
    std::string Host;
    int Porta = 25;
    std::string Usuario, Senha, Mensagem;
    bool SSL = false, TLS = false;
};

class TFontesCTe {
public:
    virtual ~TFontesCTe() = default;
    // The selected company's row (LoadEmpSel); nullptr when it cannot be loaded.
    virtual Dataset* Empresa() = 0;
    // Caption of the configuration's AMBIENTE_ID; nullopt without a configuration row.
    virtual std::optional<std::string> AmbienteConfigurado() = 0;
    // The company's configuration row (EMPRESAS_CONFIG); nullptr without one.
    virtual Dataset* Configuracao() { return nullptr; }
    virtual Dataset* Cliente(int id) = 0;
    virtual Dataset* NaturezaOperacao(int id) = 0;
    virtual Dataset* ItemCombo(int id) = 0;
    virtual Dataset* SitTributaria(int id) = 0;
    // A vehicle of the company's register (the CT-e OS road modal); none by default.
    virtual Dataset* VeiculoAssoc(int /*id*/) { return nullptr; }
    // Name of the logged-in operator; nullopt when not located.
    virtual std::optional<std::string> NomeOperador() = 0;
    virtual bool TomadorFoiAlterado(int tomador, const std::string& chaveOriginal) = 0;
    // The random numeric code of the key (0 to 99999998).
    virtual int CodigoNumerico() = 0;
    virtual trandor::DateTime Agora() = 0;
    // The company's e-mail settings; nullopt when it has none (TemConfiguracaoEmail).
    virtual std::optional<TConfigEmail> ConfigEmail() = 0;
};

// The lookups through the server: the company and operator modules of the
// shell, the items-combo module, and the registers' detail requests.
class TFontesCTeServidor : public TFontesCTe {
public:
    TFontesCTeServidor();
    ~TFontesCTeServidor() override;
    Dataset* Empresa() override;
    std::optional<std::string> AmbienteConfigurado() override;
    Dataset* Configuracao() override;
    Dataset* Cliente(int id) override;
    Dataset* NaturezaOperacao(int id) override;
    Dataset* ItemCombo(int id) override;
    Dataset* SitTributaria(int id) override;
    Dataset* VeiculoAssoc(int id) override;
    std::optional<std::string> NomeOperador() override;
    bool TomadorFoiAlterado(int tomador, const std::string& chaveOriginal) override;
    int CodigoNumerico() override;
    trandor::DateTime Agora() override;
    std::optional<TConfigEmail> ConfigEmail() override;

private:
    Dataset* detalhe(Dataset& ds, const std::string& classe, const std::string& area, const std::string& chave,
                     int id, bool comEmpresa);
    struct Tabelas;
    std::unique_ptr<Tabelas> t_;
};

} // namespace trandor::client
