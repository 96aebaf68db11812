/*
 * Builds the request by driving a TGerador: GerarXML resets it, opens the optional message group
 * and distDFeInt, writes the environment, the author and one query group, then closes everything
 * in reverse. The caller fills the public fields first and afterwards finds the text and the
 * alerts in Gerador. NSUComZeros gives both NSU fields their form.
 */
#include "fiscal/core/fdlDistDFeInt.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/fdlAuxiliar.h"

namespace fisc {

TDistDFeInt::TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                         std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor)
    : Versao(std::move(AVersao)), NameSpace(std::move(ANameSpace)), tagGrupoMsg(std::move(AtagGrupoMsg)),
      tagconsChDFe(std::move(AtagconsChDFe)), tagchDFe(std::move(AtagchDFe)), GerarcUFAutor(AGerarcUFAutor)
{
}

std::string NSUComZeros(const std::string& nsu)
{
    const std::string t = Trim(nsu);
    long long v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first foreign character, so the end check is what turns "12a" into 0
    // instead of 12; "123" gives 000000000000123.
    if (ec != std::errc() || p != t.data() + t.size() || v < 0 || v > 2147483647) v = 0;
    return InteiroComZeros(v, 15);
}

bool TDistDFeInt::GerarXML()
{
    using enum TdfeTipoCampo;
    // Alerts of an earlier run would otherwise stay in the list and make the result false.
    Gerador.LimparArquivo();
    if (!tagGrupoMsg.empty()) Gerador.wGrupo(tagGrupoMsg);
    Gerador.wGrupo("distDFeInt " + NameSpace + " versao=\"" + Versao + "\"");
    Gerador.wCampo(tcStr, "A03", "tpAmb", 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    if (GerarcUFAutor) Gerador.wCampo(tcInt, "A04", "cUFAutor", 2, 2, 0, cUFAutor, "Sigla da UF");
    Gerador.wCampoCNPJCPF("A05", "A06", CNPJCPF);
    // NSU wins over Chave, and ultNSU is used only when both are empty.
    if (!NSU.empty()) {
        Gerador.wGrupo("consNSU");
        Gerador.wCampo(tcStr, "A10", "NSU", 1, 15, 1, NSUComZeros(NSU), "NSU específico");
        Gerador.wGrupo("/consNSU");
    } else if (!Chave.empty()) {
        Gerador.wGrupo(tagconsChDFe);
        Gerador.wCampo(tcStr, "A12", tagchDFe, 44, 44, 1, Chave, "Chave do DFe");
        // An invalid key is still written; the alert makes the result false.
        if (!ChaveAcessoValida(Chave)) Gerador.wAlerta("A12", tagchDFe, "Chave do DFe", "Chave do DFe inválida");
        Gerador.wGrupo("/" + tagconsChDFe);
    } else {
        Gerador.wGrupo("distNSU");
        Gerador.wCampo(tcStr, "A08", "ultNSU", 1, 15, 1, NSUComZeros(ultNSU), "Último NSU recebido pela Empresa");
        Gerador.wGrupo("/distNSU");
    }
    Gerador.wGrupo("/distDFeInt");
    if (!tagGrupoMsg.empty()) Gerador.wGrupo("/" + tagGrupoMsg);
    return Gerador.ListaDeAlertas.empty();
}

std::string TDistDFeInt::ObterNomeArquivo() const
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return std::string(buf) + "-con-dist-dfe.xml";
}

} // namespace fisc
