// The parsed services INI of a fiscal-document component and its lookup
// rules: sections per model, state or authorizer and environment
// ("CTe_SP_P"), keys per service and layout version ("CTeStatusServico_4.00"),
// the highest version not above the asked one, and "Usar" redirects.
#pragma once
#include <string>

#include "common/IniFile.h"

namespace fisc {

class TServicosIni {
public:
    // Replaces the parsed text.
    void Carregar(const std::string& textoIni);
    bool Carregado() const { return carregado_; }
    void Limpar();
    const trandor::IniFile& Ini() const { return ini_; }

    // Within one section: URL is cleared; a missing section leaves it empty
    // and Versao unchanged; the exact "service_version" key wins when not
    // empty; otherwise the highest version above 0 and not above Versao
    // (Versao becomes it, or 0, and then the bare service key is read).
    void LerServicoChaveDeParams(const std::string& nomeSessao, const std::string& nomeServico, double& versao,
                                 std::string& url) const;

    // Across sections, following "Usar" from ModeloDFe_UF_P/H until an
    // address is found. nomeArquivo names the table in the error messages.
    // Raises EFiscDFeException for an empty model or state, a circular
    // redirect, a missing section or a section without address nor "Usar".
    // versaoTrabalho receives the version of the key found (0 for a key
    // without version); each section along the way starts again from
    // versaoPedida.
    void LerServicoDeParams(const std::string& modeloDFe, const std::string& uf, bool producao,
                            const std::string& nomeServico, double versaoPedida, double& versaoTrabalho,
                            std::string& url, std::string& servico, std::string& soapAction,
                            const std::string& nomeArquivo) const;

private:
    trandor::IniFile ini_;
    bool carregado_ = false;
};

// "4.00": a version with two decimals and a point.
std::string VersaoParaTexto(double versao);
// Tolerant reading of a version text ("4.00", "4,00", "3"); 0 when unreadable.
double TextoParaVersao(const std::string& texto);

} // namespace fisc
