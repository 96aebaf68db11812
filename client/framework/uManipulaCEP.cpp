/*
 * Looks up a postal code over HTTP and writes the first address found into whichever controls are
 * attached. ProcuraCEPClick reads the code from _edCep and hands it to BuscaCEP, which takes the
 * service's address and key from the process-wide slot that SetServico fills, or from the settings
 * when that slot was never filled. A failed lookup leaves as an exception before any control has
 * been changed.
 */
#include "client/framework/uManipulaCEP.h"

#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "common/uFuncoes.h"

#include <QLineEdit>
#include <nlohmann/json.hpp>

namespace trandor::client {

namespace {
struct Servico {
    std::string url, chave;
    // Set by SetServico even for an empty url; the settings are read only while this is false.
    bool definido = false;
};
Servico& servico()
{
    static Servico s;
    return s;
}
std::string apara(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }
std::string maius(const std::string& s) { return QString::fromStdString(s).trimmed().toUpper().toStdString(); }
} // namespace

void TManipulaCEP::SetServico(const std::string& url, const std::string& chave)
{
    servico() = {url, chave, true};
}

TManipulaCEP::TManipulaCEP(QObject* parent) : QObject(parent) {}

std::vector<TEnderecoCEP> TManipulaCEP::BuscaCEP(const std::string& cep)
{
    // A copy, so values read from the settings are not kept and the next lookup reads them again.
    Servico s = servico();
    if (!s.definido) {
        auto ini = LeArqLogin();
        s.url = ini.ReadString("CEP", "URL");
        s.chave = ini.ReadString("CEP", "CHAVE_ACESSO");
    }
    if (s.url.empty()) throw std::runtime_error("O serviço de consulta de CEP não está configurado");
    std::string url = s.url + (s.url.find('?') == std::string::npos ? "?" : "&") + "auth=" + EscapaSegmento(s.chave) +
                      "&formato=json&cep=" + EscapaSegmento(SoNumeros(cep));
    TRespostaRest r = EnviaRequisicao("GET", url, "", "", "", 25000);
    // Tested before the general failure so that callers can tell an unreachable service from a
    // refused request by the exception's type.
    if (ServicoIndisponivel(r)) throw TErroServicoIndisponivel(kMsgCEPIndisponivel);
    if (!r.ok()) throw std::runtime_error("Falha na consulta do CEP: " + MensagemDoServidor(r));
    auto j = nlohmann::json::parse(r.corpo);
    std::vector<TEnderecoCEP> lista;
    // An absent or non-string field reads as empty; a bare get<std::string>() would throw on a
    // number or null.
    auto le = [](const nlohmann::json& o, const char* k) {
        return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : std::string();
    };
    auto um = [&](const nlohmann::json& o) {
        // "resultado" may come as text or as a number: dump() turns the number 0 into "0", so both
        // forms compare alike. An absent one counts as found.
        std::string res = o.contains("resultado") ? (o["resultado"].is_string() ? o["resultado"].get<std::string>()
                                                                                 : o["resultado"].dump())
                                                  : "1";
        if (res == "0" || le(o, "uf").empty()) return;
        lista.push_back({le(o, "tipo_logradouro"), le(o, "logradouro"), le(o, "bairro"), le(o, "cidade"), le(o, "uf")});
    };
    if (j.is_array())
        for (auto& o : j) um(o);
    else if (j.is_object())
        um(j);
    return lista;
}

void TManipulaCEP::ProcuraCEPClick()
{
    if (!_edCep) return;
    std::string cep = apara(_edCep->text().toStdString());
    if (SoNumeros(cep).empty()) return;
    auto lista = BuscaCEP(cep);
    if (lista.empty()) return;
    const auto& e = lista.front();
    // Either part may be missing: the outer trim removes the blank left by the join, so "" and
    // "Central" give "CENTRAL".
    if (_edLogradouro)
        _edLogradouro->setText(QString::fromStdString(maius(apara(apara(e.TipoLogradouro) + " " + apara(e.Logradouro)))));
    if (_edBairro) _edBairro->setText(QString::fromStdString(maius(e.Bairro)));
    if (_edPais) {
        auto pais = LoadNomePais("BRASIL");
        // Codigo is 0 when the country was not found; the control then keeps its value.
        if (pais && pais->Codigo > 0) _edPais->SetValor(std::to_string(pais->Codigo));
    }
    if (_cbUF) _cbUF->LoadUF(apara(e.UF));
    if (_edCidade) _edCidade->LoadNomeMunicipio(apara(e.Municipio));
}

} // namespace trandor::client
