/*
 * Copies, saves and loads the endorsement settings on top of the general configuration tree. The
 * Assign, GravarIni and LerIni methods run the base class version first and then handle the fields
 * added here, with both branches using the ini section that SessaoIni names. Reading passes the
 * current value as the default, so a key absent from the ini leaves its setting unchanged.
 */
#include "fiscal/ane/FiscANeConfiguracoes.h"

namespace fisc::ane {

void TGeralConfANe::Assign(const TGeralConf& de) {
    TGeralConf::Assign(de);
    if (auto* c = dynamic_cast<const TGeralConfANe*>(&de)) VersaoDF = c->VersaoDF;
}

void TGeralConfANe::GravarIni(trandor::IniFile& ini) const {
    TGeralConf::GravarIni(ini);
    const std::string& s = conf_->SessaoIni();
    // Enumerations are stored as ordinals, so reordering their members would change the meaning of
    // ini files already written.
    ini.WriteInteger(s, "TipoDoc", static_cast<int>(TipoDoc));
    ini.WriteInteger(s, "VersaoDF", static_cast<int>(VersaoDF));
    ini.WriteString(s, "Usuario", Usuario);
    conf_->GravarSegredo(ini, s, "Senha", Senha);
    ini.WriteString(s, "CodATM", CodATM);
    ini.WriteString(s, "CNPJEmitente", CNPJEmitente);
    ini.WriteInteger(s, "Seguradora", static_cast<int>(Seguradora));
}

void TGeralConfANe::LerIni(const trandor::IniFile& ini) {
    TGeralConf::LerIni(ini);
    const std::string& s = conf_->SessaoIni();
    // An ordinal outside the lists leaves the setting as it was.
    const int t = ini.ReadInteger(s, "TipoDoc", static_cast<int>(TipoDoc));
    if (t >= 0 && t <= 3) TipoDoc = static_cast<TTipoDoc>(t);
    const int v = ini.ReadInteger(s, "VersaoDF", static_cast<int>(VersaoDF));
    // Ordinal 0 is the one version accepted; a new version needs its own case here to be read
    // back.
    if (v == 0) VersaoDF = TVersaoANe::ve200;
    Usuario = ini.ReadString(s, "Usuario", Usuario);
    // A missing key keeps the current password instead of deciphering an empty text.
    if (ini.ValueExists(s, "Senha")) Senha = conf_->LerSegredo(ini, s, "Senha");
    CodATM = ini.ReadString(s, "CodATM", CodATM);
    CNPJEmitente = ini.ReadString(s, "CNPJEmitente", CNPJEmitente);
    const int g = ini.ReadInteger(s, "Seguradora", static_cast<int>(Seguradora));
    if (g >= 0 && g <= 1) Seguradora = static_cast<TSeguradora>(g);
}

std::string TArquivosConfANe::GetPathANe(const std::string& cnpj, trandor::DateTime data) {
    return GetPath(PathANe, "ANe", cnpj, "", data, "");
}

void TArquivosConfANe::Assign(const TArquivosConf& de) {
    TArquivosConf::Assign(de);
    // A source of the plain base type passes on the base fields alone; the folder settings here
    // then stay.
    if (auto* c = dynamic_cast<const TArquivosConfANe*>(&de)) {
        EmissaoPathANe = c->EmissaoPathANe;
        PathANe = c->PathANe;
    }
}

void TArquivosConfANe::GravarIni(trandor::IniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    const std::string& s = conf_->SessaoIni();
    ini.WriteBool(s, "EmissaoPathANe", EmissaoPathANe);
    ini.WriteString(s, "PathANe", PathANe);
}

void TArquivosConfANe::LerIni(const trandor::IniFile& ini) {
    TArquivosConf::LerIni(ini);
    const std::string& s = conf_->SessaoIni();
    EmissaoPathANe = ini.ReadBool(s, "EmissaoPathANe", EmissaoPathANe);
    PathANe = ini.ReadString(s, "PathANe", PathANe);
}

TConfiguracoesANe::TConfiguracoesANe(TFiscDFe* owner)
    : TConfiguracoes(owner, std::make_unique<TGeralConfANe>(this), std::make_unique<TArquivosConfANe>(this)) {
    // Both branches ask conf_ for this name whenever they save or load, so it must be set before
    // either.
    SetSessaoIni("ANe");
    WebServices().ResourceName = "FiscANeServicos";
}

} // namespace fisc::ane
