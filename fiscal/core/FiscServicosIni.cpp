/*
 * Turns a model, state, environment, service and version into a service address read from the INI
 * text held in ini_. LerServicoDeParams builds the section name and moves from section to section;
 * LerServicoChaveDeParams picks the key inside one of them, with VersaoParaTexto writing the exact
 * key and TextoParaVersao reading the versions of the others. Carregar must come first: on an
 * empty ini_ the search ends in the exception for a section not found. Lookups change no member
 * and answer through their reference parameters, which may already be overwritten when an
 * exception is thrown.
 */
#include "fiscal/core/FiscServicosIni.h"
#include "fiscal/core/FiscDFeException.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace fisc {

std::string VersaoParaTexto(double versao) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", versao);
    return buf;
}

double TextoParaVersao(const std::string& texto) {
    std::string t;
    for (char c : texto) {
        if (c == ',')
            c = '.';
        if (c != ' ')
            t += c;
    }
    if (t.empty())
        return 0;
    char* fim = nullptr;
    double v = std::strtod(t.c_str(), &fim);
    // Leftover text means no version: "4.00a" and "abc" give 0, and so does an overflow such as
    // "1e999", which strtod turns into infinity.
    if (!fim || *fim != '\0' || !std::isfinite(v))
        return 0;
    return v;
}

void TServicosIni::Carregar(const std::string& textoIni) {
    ini_ = trandor::IniFile::fromText(textoIni);
    carregado_ = true;
}

void TServicosIni::Limpar() {
    ini_ = trandor::IniFile();
    carregado_ = false;
}

void TServicosIni::LerServicoChaveDeParams(const std::string& nomeSessao, const std::string& nomeServico,
                                           double& versao, std::string& url) const {
    url.clear();
    if (!ini_.SectionExists(nomeSessao))
        return;
    // The underscore keeps CTeRecepcao from matching CTeRecepcaoOS_4.00.
    const std::string prefixo = trandor::IniFile::fold(nomeServico + "_");
    std::string chave = nomeServico + "_" + VersaoParaTexto(versao);
    url = ini_.ReadString(nomeSessao, chave);
    if (!url.empty())
        return;

    double melhor = 0;
    std::string chaveMelhor;
    for (const auto& k : ini_.ReadSection(nomeSessao)) {
        std::string f = trandor::IniFile::fold(k);
        if (f.compare(0, prefixo.size(), prefixo) != 0)
            continue;
        double v = TextoParaVersao(k.substr(prefixo.size()));
        // Versions compare at the two decimals they are written with.
        if (v > 0 && std::round(v * 100) <= std::round(versao * 100) && v > melhor) {
            melhor = v;
            chaveMelhor = k;
        }
    }
    // Asked for CTeInutilizacao at 4.00 in CTe_SP_P, the 3.00 key is taken and versao becomes 3. A
    // blank key still counts as the best version, so url can stay empty here.
    versao = melhor;
    url = melhor > 0 ? ini_.ReadString(nomeSessao, chaveMelhor) : ini_.ReadString(nomeSessao, nomeServico);
}

void TServicosIni::LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, bool producao,
                                      const std::string& nomeServico, double versaoPedida, double& versaoTrabalho,
                                      std::string& url, std::string& servico, std::string& soapAction,
                                      const std::string& nomeArquivo) const {
    if (modeloDFe.empty())
        throw EFiscDFeException("ModeloDFe não pode ser vazio");
    if (uf.empty())
        throw EFiscDFeException("UF não pode ser vazia");
    std::string sessao = modeloDFe + "_" + uf + "_" + (producao ? "P" : "H");

    auto lerNaSessao = [&]() {
        versaoTrabalho = versaoPedida;
        LerServicoChaveDeParams(sessao, nomeServico, versaoTrabalho, url);
        servico.clear();
        soapAction.clear();
        std::string sessaoWsdl = ini_.ReadString(sessao, "WSDL");
        if (!sessaoWsdl.empty()) {
            // A copy of the version, so that the WSDL lookup cannot change versaoTrabalho.
            double v = versaoPedida;
            LerServicoChaveDeParams(sessaoWsdl, nomeServico, v, servico);
        }
        std::string sessaoAction = ini_.ReadString(sessao, "SoapAction");
        if (!sessaoAction.empty()) {
            double v = versaoPedida;
            LerServicoChaveDeParams(sessaoAction, nomeServico, v, soapAction);
        }
    };

    const std::string arq = "\"" + nomeArquivo + "\"";
    std::set<std::string> visitadas;
    lerNaSessao();
    while (url.empty()) {
        const std::string s = "\"" + sessao + "\"";
        // Each section met is recorded, so redirects from A to B to A stop at the second A instead
        // of looping forever.
        if (!visitadas.insert(trandor::IniFile::fold(sessao)).second)
            throw EFiscDFeException("Redirecionamento circular detectado: Sessão " + s + " no arquivo " + arq);
        if (!ini_.SectionExists(sessao))
            throw EFiscDFeException("Sessão " + s + ", não encontrada no arquivo " + arq);
        std::string usar = ini_.ReadString(sessao, "Usar");
        if (usar.empty())
            throw EFiscDFeException("URL para o serviço \"" + nomeServico + "\" não encontrada na sessão " + s +
                                    " no arquivo " + arq);
        sessao = usar;
        lerNaSessao();
    }
}

} // namespace fisc
