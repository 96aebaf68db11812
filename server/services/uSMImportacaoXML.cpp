#include "server/services/uSMImportacaoXML.h"

#include "common/IniFile.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "platform/firebird/Query.h"
#include "server/core/LogServidor.h"
#include "server/core/uServerMethods.h"

#include <libxml/tree.h>

#include <cctype>
#include <chrono>
#include <filesystem>

namespace trandor::server {

std::recursive_mutex& TravaImportadores()
{
    static std::recursive_mutex trava;
    return trava;
}

bool ExecutaImportacao(TfServerMethods& chamada, const std::function<bool()>& importa)
{
    std::lock_guard<std::recursive_mutex> trava(TravaImportadores());
    platform::firebird::Transaction& tx = chamada.FDTransaction();
    bool ok = false;
    try {
        ok = importa();
    } catch (...) {
        tx.rollback();
        throw;
    }
    if (ok)
        tx.commit();
    else
        tx.rollback();
    return ok;
}

bool BlocoImportacao(const char* nome, const std::function<bool()>& bloco)
{
    try {
        return bloco();
    } catch (const ImportacaoRecusada&) {
        throw;
    } catch (const std::exception& e) {
        LogErro(std::string("Erro inesperado. Contate a Quorvel Sistemas - ") + nome + ": " + e.what());
        return false;
    }
}

std::string ConfereTextoImportado(const std::string& xml, const std::vector<std::string>& fins)
{
    if (xml.size() > kTamanhoMaximoXML)
        throw ErroRequisicao("XML maior que o limite de " + std::to_string(kTamanhoMaximoXML / (1024 * 1024)) + " MB");
    if (xml.find("<!DOCTYPE") != std::string::npos || xml.find("<!ENTITY") != std::string::npos)
        throw ErroRequisicao("XML com declaração DOCTYPE ou ENTITY não é aceito");
    std::string primeiro = PrimeiroDocumento(xml, fins);
    std::string msg;
    xmlDoc* d = fisc::LerXmlSeguro(primeiro, msg);
    if (!d)
        throw ErroRequisicao("XML inválido: " + msg);
    xmlFreeDoc(d);
    return primeiro;
}

std::string PrimeiroDocumento(const std::string& xml, const std::vector<std::string>& fins)
{
    for (const auto& fim : fins) {
        const auto p = xml.find(fim);
        if (p == std::string::npos)
            continue;
        const auto f = p + fim.size();
        // Only blanks after it: the text is one document, kept whole.
        if (xml.find_first_not_of(" \t\r\n", f) == std::string::npos)
            return xml;
        return xml.substr(0, f);
    }
    return xml;
}

std::string SemBOM(const std::string& xml)
{
    return xml.compare(0, 3, "\xEF\xBB\xBF") == 0 ? xml.substr(3) : xml;
}

fisc::TAssinaturaDocumento ConfereAssinatura(const std::string& xml, const std::string& raiz,
                                             const std::string& grupo, const std::string& protocolo,
                                             const std::string& documento)
{
    fisc::TAssinaturaDocumento a;
    std::string msg;
    if (!fisc::VerificarAssinaturaDocumento(xml, raiz, grupo, protocolo, a, msg))
        throw ImportacaoRecusada("Assinatura do " + documento + " não confere: " + msg);
    return a;
}

namespace {

std::string digitos(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9')
            r += c;
    return r;
}

// The instant of a fiscal date-time (its own offset; the Brasília offset
// when it has none).
std::chrono::system_clock::time_point instante(const fisc::TDataHoraFuso& d)
{
    int fuso = -3 * 3600;
    if (d.Fuso.size() == 6 && (d.Fuso[0] == '+' || d.Fuso[0] == '-')) {
        try {
            fuso = (std::stoi(d.Fuso.substr(1, 2)) * 3600 + std::stoi(d.Fuso.substr(4, 2)) * 60) *
                   (d.Fuso[0] == '-' ? -1 : 1);
        } catch (const std::exception&) {
        }
    }
    const auto& v = d.Valor;
    const int64_t s = (v.date.serial() - 25569) * 86400 + v.time.hour * 3600 + v.time.minute * 60 + v.time.second -
                      fuso;
    return std::chrono::system_clock::time_point{std::chrono::seconds{s}};
}

} // namespace

void ConfereCertificado(const TfServerMethods& chamada, const fisc::TAssinaturaDocumento& assinatura,
                        const std::string& emitente, const fisc::TDataHoraFuso& assinadoEm,
                        const std::string& documento)
{
    const std::string cnpj = digitos(emitente);
    const std::string doCertificado = digitos(assinatura.Certificado.CNPJ);
    if (cnpj.size() != 14 || doCertificado.size() != 14 || cnpj.compare(0, 8, doCertificado, 0, 8) != 0)
        throw ImportacaoRecusada("O certificado que assinou o " + documento + " não pertence ao emitente (CNPJ " +
                                 (cnpj.empty() ? std::string("não informado") : cnpj) + ")");
    const auto ini = trandor::IniFile(chamada.Diretorios().arquivoBD(), false);
    std::string bundle = ini.ReadString("DADOS", "CA_ICP_BRASIL");
    if (bundle.find_first_not_of(" \t") == std::string::npos)
        return;
    std::filesystem::path caminho(bundle);
    if (caminho.is_relative())
        caminho = chamada.Diretorios().ExeDiretorio / caminho;
    std::string msg;
    if (!fisc::VerificarCadeiaCertificado(assinatura.CertificadoDER, caminho.string(), instante(assinadoEm), msg))
        throw ImportacaoRecusada("Certificado do " + documento + " recusado: " + msg);
}

void ConfereProtocolo(const std::string& id, const std::string& prefixo, const std::string& chave, int cStat,
                      const std::string& nProt, const std::string& digVal, const std::string& digest,
                      const std::string& documento)
{
    if (nProt.empty() || chave.empty())
        throw ImportacaoRecusada(documento + " sem protocolo de autorização");
    if (cStat != 100 && cStat != 150)
        throw ImportacaoRecusada(documento + " não autorizado (cStat " + std::to_string(cStat) + ")");
    if (id != prefixo + chave)
        throw ImportacaoRecusada("Protocolo de autorização não corresponde à chave do " + documento);
    std::string dv;
    for (char c : digVal)
        if (!std::isspace(static_cast<unsigned char>(c)))
            dv += c;
    if (dv.empty() || dv != digest)
        throw ImportacaoRecusada("Protocolo de autorização não corresponde ao " + documento +
                                 " assinado (digVal difere do DigestValue)");
}

void ConfereEmpresa(platform::firebird::Transaction& tx, int64_t empresa)
{
    platform::firebird::Query q(tx, "SELECT FIRST 1 1 FROM EMPRESAS WHERE EMPRESAS_ID = :EMP");
    q.set("EMP", platform::dataset::Value{empresa});
    if (q.open().isEmpty())
        throw ErroRequisicao("O registro informado no campo Empresa não existe.");
}

int64_t InsereImportado(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave,
                        const CamposLinha& campos)
{
    std::string colunas, valores;
    for (std::size_t i = 0; i < campos.campos().size(); ++i) {
        colunas += (i ? ", " : "") + campos.campos()[i].first;
        valores += std::string(i ? ", " : "") + ":P" + std::to_string(i);
    }
    platform::firebird::Query q(tx, "INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores +
                                        ") RETURNING " + chave);
    for (std::size_t i = 0; i < campos.campos().size(); ++i)
        q.set("P" + std::to_string(i), campos.campos()[i].second);
    q.execute();
    return std::get<int64_t>(q.returnedValue(chave));
}

} // namespace trandor::server
