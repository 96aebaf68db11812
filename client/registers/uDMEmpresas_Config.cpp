#include "client/registers/uDMEmpresas_Config.h"

#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"

#include <QString>

namespace trandor::client {

TfDMEmpresas_Config* fDMEmpresas_Config = nullptr;

namespace {
const TDeclCadastro& declaracao()
{
    static const TDeclCadastro d = [] {
        TDeclCadastro d;
        d.Stem = "Empresas_Config";
        d.Classe = "TfSMEmpresas_Config";
        d.Recurso = "Empresas_Config";
        d.PorEmpresa = true;
        d.Tabela = "EMPRESAS_CONFIG";
        d.Grade.Chave = "EMPRESAS_CONFIG_ID";
        d.Edicao.Chave = "EMPRESAS_CONFIG_ID";
        return d;
    }();
    return d;
}

bool temLinha(Dataset& t) { return t.active() && !t.isEmpty(); }

std::string texto(Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f ? QString::fromStdString(f->asString()).trimmed().toStdString() : std::string();
}

int64_t inteiro(Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    if (!f || f->isNull()) return 0;
    bool ok = false;
    const auto n = QString::fromStdString(f->asString()).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
} // namespace

TfDMEmpresas_Config& DMEmpresas_Config()
{
    if (!fDMEmpresas_Config) fDMEmpresas_Config = new TfDMEmpresas_Config();
    return *fDMEmpresas_Config;
}

TfDMEmpresas_Config::TfDMEmpresas_Config() : TfDmCadastro(declaracao()) {}

TfDMEmpresas_Config::~TfDMEmpresas_Config()
{
    if (fDMEmpresas_Config == this) fDMEmpresas_Config = nullptr;
}

bool TfDMEmpresas_Config::ChecaAmbiente()
{
    try {
        ConsultarEmpresas_Config(EmpresaId);
        auto& t = *FDMemTable;
        if (!temLinha(t)) return false;
        t.first();
        return inteiro(t, "AMBIENTE_ID") > 0;
    } catch (...) {
        return false;
    }
}

bool TfDMEmpresas_Config::TemConfiguracaoEmail()
{
    try {
        ConsultarEmpresas_Config(EmpresaId);
        auto& t = *FDMemTable;
        if (!temLinha(t)) return false;
        t.first();
        return !texto(t, "SMTP_HOST").empty() && !texto(t, "SMTP_PASS").empty() && !texto(t, "SMTP_USER").empty() &&
               inteiro(t, "SMTP_PORT") > 0;
    } catch (...) {
        return false;
    }
}

void RegistraEmpresas_Config()
{
    RegistraDataModule("TfDMEmpresas_Config", [] { return &DMEmpresas_Config(); });
    SetChecaAmbiente([] { return DMEmpresas_Config().ChecaAmbiente(); });
}

} // namespace trandor::client
