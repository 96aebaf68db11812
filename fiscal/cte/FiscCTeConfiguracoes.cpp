/*
 * Keeps the CT-e specific settings on top of the general configuration tree and moves them between
 * objects and an INI file. Both branches follow one pattern: Assign, GravarIni and LerIni call the
 * inherited version first and then handle the fields added here. The INI section comes from the
 * owning tree, so both branches write under the one name the tree's constructor sets. A new
 * setting has to be added to all three methods of its branch, or it is lost on copying, saving or
 * loading.
 */
#include "fiscal/cte/FiscCTeConfiguracoes.h"
#include "fiscal/core/FiscDFe.h"

#include <filesystem>

namespace fisc::cte {

// ---------------------------------------------------------------- Geral

void TGeralConfCTe::SetModeloDF(TModeloCTe v) {
    // The enum and its numeric code are stored side by side and must change together, as the
    // defaults moCTe and 57 do; the other methods therefore go through this setter. std::stoi
    // throws if the model's text does not start with a number.
    modeloDF_ = v;
    modeloDFCodigo_ = std::stoi(ModeloCTeToStr(v));
}

void TGeralConfCTe::Assign(const TGeralConf& de) {
    TGeralConf::Assign(de);
    // A source that is a plain TGeralConf still passes on its general settings; the model and
    // version here then stay as they were.
    if (auto* c = dynamic_cast<const TGeralConfCTe*>(&de)) {
        SetModeloDF(c->modeloDF_);
        versaoDF_ = c->versaoDF_;
    }
}

void TGeralConfCTe::GravarIni(trandor::IniFile& ini) const {
    TGeralConf::GravarIni(ini);
    const std::string& s = conf_->SessaoIni();
    // Both enums are saved as ordinals, so reordering their enumerators would change the meaning
    // of files already written.
    ini.WriteInteger(s, "ModeloDF", static_cast<int>(modeloDF_));
    ini.WriteInteger(s, "VersaoDF", static_cast<int>(versaoDF_));
}

void TGeralConfCTe::LerIni(const trandor::IniFile& ini) {
    TGeralConf::LerIni(ini);
    const std::string& s = conf_->SessaoIni();
    // A stored ordinal outside the lists leaves the setting as it was.
    int m = ini.ReadInteger(s, "ModeloDF", static_cast<int>(modeloDF_));
    if (m >= 0 && m <= 2)
        SetModeloDF(static_cast<TModeloCTe>(m));
    // The current value is the default, so a missing key changes nothing.
    int v = ini.ReadInteger(s, "VersaoDF", static_cast<int>(versaoDF_));
    if (v >= 0 && v <= 2)
        SetVersaoDF(static_cast<TVersaoCTe>(v));
}

// ---------------------------------------------------------------- Arquivos

std::string TArquivosConfCTe::GetPathCTe(trandor::DateTime data, const std::string& cnpj, const std::string& ie,
                                         int modelo) {
    std::string nome;
    // The name serves both as the literal and as the last argument of GetPath. Model 0 asks the
    // owning component, with CTe when there is no owner; a model not listed leaves the name empty.
    switch (modelo) {
    case 0:
        nome = conf_->Owner() ? conf_->Owner()->GetNomeModeloDFe() : "CTe";
        break;
    case 57: nome = "CTe"; break;
    case 64: nome = "GTVe"; break;
    case 67: nome = "CTeOS"; break;
    default: break;
    }
    return GetPath(PathCTe, nome, cnpj, ie, data, nome);
}

std::string TArquivosConfCTe::GetPathInu(trandor::DateTime, const std::string& cnpj, const std::string& ie) {
    return GetPath(PathInu, "Inu", cnpj, ie, {}, "");
}

std::string TArquivosConfCTe::GetPathEvento(TdfeTpEvento tipoEvento, const std::string& cnpj, const std::string& ie,
                                            trandor::DateTime data) {
    return PastaDoEvento(GetPath(PathEvento, "Evento", cnpj, ie, data, ""), tipoEvento);
}

void TArquivosConfCTe::Assign(const TArquivosConf& de) {
    TArquivosConf::Assign(de);
    if (auto* c = dynamic_cast<const TArquivosConfCTe*>(&de)) {
        EmissaoPathCTe = c->EmissaoPathCTe;
        SalvarApenasCTeProcessados = c->SalvarApenasCTeProcessados;
        NormatizarMunicipios = c->NormatizarMunicipios;
        PathCTe = c->PathCTe;
        PathInu = c->PathInu;
        PathEvento = c->PathEvento;
        PathArquivoMunicipios = c->PathArquivoMunicipios;
    }
}

void TArquivosConfCTe::GravarIni(trandor::IniFile& ini) const {
    TArquivosConf::GravarIni(ini);
    const std::string& s = conf_->SessaoIni();
    ini.WriteBool(s, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
    ini.WriteBool(s, "EmissaoPathCTe", EmissaoPathCTe);
    ini.WriteBool(s, "NormatizarMunicipios", NormatizarMunicipios);
    ini.WriteString(s, "PathCTe", PathCTe);
    ini.WriteString(s, "PathInu", PathInu);
    ini.WriteString(s, "PathEvento", PathEvento);
    ini.WriteString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfCTe::LerIni(const trandor::IniFile& ini) {
    TArquivosConf::LerIni(ini);
    const std::string& s = conf_->SessaoIni();
    SalvarApenasCTeProcessados = ini.ReadBool(s, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
    EmissaoPathCTe = ini.ReadBool(s, "EmissaoPathCTe", EmissaoPathCTe);
    NormatizarMunicipios = ini.ReadBool(s, "NormatizarMunicipios", NormatizarMunicipios);
    PathCTe = ini.ReadString(s, "PathCTe", PathCTe);
    PathInu = ini.ReadString(s, "PathInu", PathInu);
    PathEvento = ini.ReadString(s, "PathEvento", PathEvento);
    PathArquivoMunicipios = ini.ReadString(s, "PathArquivoMunicipios", PathArquivoMunicipios);
}

// ---------------------------------------------------------------- tree

TConfiguracoesCTe::TConfiguracoesCTe(TFiscDFe* owner)
    : TConfiguracoes(owner, std::make_unique<TGeralConfCTe>(this), std::make_unique<TArquivosConfCTe>(this)) {
    // The section name is read by both branches whenever they save or load, so it is fixed here,
    // before any INI file can be handled.
    SetSessaoIni("CTe");
    WebServices().ResourceName = "FiscCTeServicos";
}

} // namespace fisc::cte
