/*
 * Supplies the fiscal components with a state's time zone and with the working company's
 * certificate, checked for validity. The certificate is found by a serial taken from the
 * configuration row or from the user's choice, then loaded and put through the same expiry check
 * in both cases. Failures end in a message and a null result, not in an exception of a standard
 * type reaching the caller.
 */
#include "client/registers/uConfigFiscal.h"

#include "client/registers/uDMEmpresas_Config.h"
#include "client/shell/uDialogos.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"
#include "fiscal/core/FiscDFeException.h"

#include <QString>
#include <cmath>
#include <ctime>

namespace trandor::client {

// The comparison is exact: "SP" gives "-03:00", while "sp" or "SP " gives the empty text. The
// offsets are fixed and take no account of daylight saving.
std::string FusoHorarioUF(const std::string& uf)
{
    static const std::pair<const char*, const char*> kFusos[] = {
        {"AM", "-04:00"}, {"RR", "-04:00"}, {"RO", "-04:00"}, {"MT", "-04:00"}, {"MS", "-04:00"},
        {"AP", "-03:00"}, {"PA", "-03:00"}, {"MA", "-03:00"}, {"PI", "-03:00"}, {"TO", "-03:00"},
        {"GO", "-03:00"}, {"CE", "-03:00"}, {"RN", "-03:00"}, {"PB", "-03:00"}, {"PE", "-03:00"},
        {"AL", "-03:00"}, {"SE", "-03:00"}, {"BA", "-03:00"}, {"MG", "-03:00"}, {"ES", "-03:00"},
        {"RJ", "-03:00"}, {"SP", "-03:00"}, {"PR", "-03:00"}, {"SC", "-03:00"}, {"RS", "-03:00"},
        {"DF", "-03:00"}, {"AC", "-05:00"}};
    for (auto [sigla, fuso] : kFusos)
        if (uf == sigla) return fuso;
    return {};
}

// Keeps the order in which the folder was listed. A certificate whose expiry equals the given
// instant still counts as valid, in line with ChecaValidadeCertificado.
std::vector<fisc::TDadosCertificado> CertificadosDisponiveis(const std::string& pasta, const std::string& senha,
                                                             std::chrono::system_clock::time_point agora)
{
    std::vector<fisc::TDadosCertificado> r;
    for (auto& d : fisc::ListarCertificados(pasta, senha))
        if (!d.CNPJ.empty() && d.DataVenc >= agora) r.push_back(std::move(d));
    return r;
}

std::chrono::system_clock::time_point InicioDoDia(std::chrono::system_clock::time_point agora)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(agora);
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // Lets mktime work out whether daylight saving holds at midnight, which may differ from the
    // hour the time was taken from.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

bool ChecaValidadeCertificado(std::chrono::system_clock::time_point dataVenc,
                              std::chrono::system_clock::time_point agora)
{
    // the days are counted from the start of today; a certificate that
    // expired earlier today is expired all the same
    const auto hoje = InicioDoDia(agora);
    // Compares with the present instant, not with midnight: one that expired at 08:00 today would
    // otherwise still show a positive fraction of a day at noon.
    if (agora > dataVenc) {
        MensagemErro("O prazo do certificado digital expirou.\r\rCadastre um novo ");
        return false;
    }
    // The limit is tested on the unrounded figure, the message shows the rounded one. Expiry today
    // at 18:00 gives 0.75 and reads "1 dias"; 14.6 days warns and reads 15; exactly 15.0 gives no
    // warning.
    const double dias = std::chrono::duration<double>(dataVenc - hoje).count() / 86400.0;
    if (dias < 15) {
        MensagemAviso("O prazo de validade do seu certificado digital está expirando.\r\rVocê tem " +
                      std::to_string(static_cast<long long>(std::llround(dias))) + " dias para emitir um novo.");
    }
    return true;
}

std::unique_ptr<fisc::TCertificadoPFX> LoadCertificadoEmpresa(const TEscolheCertificado& Escolher)
{
    try {
        const IniFile ini = LeArqLogin();
        const std::string pasta = ini.ReadString(kSecaoArqLogin, "PASTA_CERTIFICADOS");
        const std::string senha = ini.ReadString(kSecaoArqLogin, "CERTIFICADO_SENHA");
        auto& cfg = DMEmpresas_Config();
        cfg.ConsultarEmpresas_Config(EmpresaId);
        std::string serie;
        auto& t = *cfg.FDMemTableEmpresas_Config;
        if (t.active() && !t.isEmpty()) {
            t.first();
            // Trimmed so that a serial made of blanks counts as none and leads to the user's
            // choice.
            if (auto* f = t.findField("CERT_NUMSERIE")) serie = QString::fromStdString(f->asString()).trimmed().toStdString();
        }
        if (serie.empty() && Escolher) serie = Escolher(CertificadosDisponiveis(pasta, senha));
        // Thrown to reach the handler below, so a cancelled choice is reported like the other
        // failures.
        if (serie.empty()) throw fisc::EFiscDFeException("Nenhum certificado selecionado");
        auto c = fisc::CarregarCertificadoPorNumeroSerie(pasta, serie, senha);
        // A serial from the configuration row has not been filtered by date, so the check is
        // needed here. It has already told the user about an expired certificate; returning null
        // instead of throwing avoids a second message.
        if (!ChecaValidadeCertificado(c->Dados().DataVenc, std::chrono::system_clock::now()))
            return nullptr;
        return c;
    } catch (const std::exception& e) {
        TrataErro("Erro ao Selecionar Certificado.", e);
        return nullptr;
    }
}

} // namespace trandor::client
