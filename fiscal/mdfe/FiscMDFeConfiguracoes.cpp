/*
 * Copies, saves and loads the MDF-e settings and builds the folders for its documents and events.
 * Each Assign, GravarIni and LerIni runs the base version first, then handles the fields added
 * here, in the INI section whose name the branch asks of its tree through conf_. A new setting has
 * to go into all three, with the same key for writing and reading.
 */
#include "fiscal/mdfe/FiscMDFeConfiguracoes.h"

#include "fiscal/core/FiscDFe.h"

namespace fisc::mdfe {

void TGeralConfMDFe::Assign(const TGeralConf& de) {
    TGeralConf::Assign(de);
    // A source of another branch type passes only its general part; the layout version here then
    // stays as it was.
    if (auto* c = dynamic_cast<const TGeralConfMDFe*>(&de))
        versaoDF_ = c->versaoDF_;
}

void TGeralConfMDFe::GravarIni(trandor::IniFile& ini) const {
    TGeralConf::GravarIni(ini);
    ini.WriteInteger(conf_->SessaoIni(), "VersaoDF", static_cast<int>(versaoDF_));
}

void TGeralConfMDFe::LerIni(const trandor::IniFile& ini) {
    TGeralConf::LerIni(ini);
    // The current value is the default, so a missing key changes nothing. The range is tested
    // before the cast: a stored 2 would match neither accepted version and is dropped.
    const int v = ini.ReadInteger(conf_->SessaoIni(), "VersaoDF", static_cast<int>(versaoDF_));
    if (v == 0 || v == 1)
        versaoDF_ = static_cast<TVersaoMDFe>(v);
}

std::string TArquivosConfMDFe::GetPathMDFe(trandor::DateTime data, const std::string& cnpj, const std::string& ie) {
    return GetPath(PathMDFe, "MDFe", cnpj, ie, data, "MDFe");
}

std::string TArquivosConfMDFe::GetPathEvento(TdfeTpEvento tipoEvento, const std::string& cnpj,
                                             const std::string& ie, trandor::DateTime data) {
    // The literal goes in empty, unlike in GetPathMDFe, because PastaDoEvento derives the event's
    // own folder from the path GetPath returns.
    return PastaDoEvento(GetPath(PathEvento, "Evento", cnpj, ie, data, ""), tipoEvento);
}

void TArquivosConfMDFe::Assign(const TArquivosConf& de) {
    TArquivosConf::Assign(de);
    if (auto* c = dynamic_cast<const TArquivosConfMDFe*>(&de)) {
        EmissaoPathMDFe = c->EmissaoPathMDFe;
        SalvarApenasMDFeProcessados = c->SalvarApenasMDFeProcessados;
        NormatizarMunicipios = c->NormatizarMunicipios;
        PathMDFe = c->PathMDFe;
        PathEvento = c->PathEvento;
        PathArquivoMunicipios = c->PathArquivoMunicipios;
    }
}

void TArquivosConfMDFe::GravarIni(trandor::IniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    const std::string& s = conf_->SessaoIni();
    ini.WriteBool(s, "SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados);
    ini.WriteBool(s, "EmissaoPathMDFe", EmissaoPathMDFe);
    ini.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
    ini.WriteString(s, "PathMDFe", PathMDFe);
    ini.WriteString(s, "PathEvento", PathEvento);
    ini.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfMDFe::LerIni(const trandor::IniFile& ini) {
    TArquivosConf::LerIni(ini);
    const std::string& s = conf_->SessaoIni();
    // Each read falls back on the field's present value, so loading a partial INI overwrites only
    // the settings it holds.
    SalvarApenasMDFeProcessados = ini.ReadBool(s, "SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados);
    EmissaoPathMDFe = ini.ReadBool(s, "EmissaoPathMDFe", EmissaoPathMDFe);
    NormatizarMunicipios = ini.ReadBool(s, "NormatizarMunicipios", NormatizarMunicipios);
    PathMDFe = ini.ReadString(s, "PathMDFe", PathMDFe);
    PathEvento = ini.ReadString(s, "PathEvento", PathEvento);
    PathArquivoMunicipios = ini.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

TConfiguracoesMDFe::TConfiguracoesMDFe(TFiscDFe* owner)
    : TConfiguracoes(owner, std::make_unique<TGeralConfMDFe>(this), std::make_unique<TArquivosConfMDFe>(this)) {
    // Set in the body, once the base holds both branches; they look the name up at each save or
    // load, not at construction.
    SetSessaoIni("MDFe");
    WebServices().ResourceName = "ZEDuDODiZodivadu";
}

} // namespace fisc::mdfe
