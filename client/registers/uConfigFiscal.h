// What the fiscal components take from the working company before every
// emission, print, cancellation or event: the time zone of its state and the
// digital certificate. Certificates are PKCS#12 files in the certificate
// folder (ArqLogin.ini, section DADOS, PASTA_CERTIFICADOS), opened with the
// password of that folder (CERTIFICADO_SENHA; never logged or shown); the
// company's configuration row names the one to use by its serial
// (CERT_NUMSERIE).
#pragma once
#include "fiscal/core/FiscSSLCertificado.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trandor::client {

// The time zone set by hand for a state: "-04:00", "-03:00" or "-05:00";
// empty for any other text (the component keeps the one it has).
std::string FusoHorarioUF(const std::string& uf);

// The certificates of the folder a user may choose: those that open with
// the password, have a CNPJ and have not expired at `agora`, by holder.
std::vector<fisc::TDadosCertificado> CertificadosDisponiveis(
    const std::string& pasta, const std::string& senha,
    std::chrono::system_clock::time_point agora = std::chrono::system_clock::now());

// The validity check before a certificate is used; the days left are
// counted from the start of the current day. Expired: the error box "O prazo do certificado digital
// expirou." and false. Fewer than 15 days left: the warning with the days
// left, then true. Otherwise true.
bool ChecaValidadeCertificado(std::chrono::system_clock::time_point dataVenc,
                              std::chrono::system_clock::time_point agora);
// The start of the current day in the computer's local time.
std::chrono::system_clock::time_point InicioDoDia(std::chrono::system_clock::time_point agora);

// The working company's certificate: the one of the folder whose serial its
// configuration row names; without a row or serial, the one the user picks
// (`Escolher` answers a serial, empty when cancelled). Checks the validity.
// Null on a failure, which was reported to the user.
using TEscolheCertificado = std::function<std::string(const std::vector<fisc::TDadosCertificado>&)>;
std::unique_ptr<fisc::TCertificadoPFX> LoadCertificadoEmpresa(const TEscolheCertificado& Escolher);

} // namespace trandor::client
