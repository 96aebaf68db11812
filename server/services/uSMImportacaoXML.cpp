#include "server/services/uSMImportacaoXML.h"

#include "fiscal/core/FiscSSLXmlSign.h"
#include "platform/firebird/Query.h"
#include "server/core/LogServidor.h"
#include "server/core/uServerMethods.h"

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

void ConfereAssinatura(const std::string& xml, const std::string& grupo, const std::string& documento)
{
    std::string msg;
    if (!fisc::VerificarAssinaturaXml(xml, msg, grupo))
        throw ImportacaoRecusada("Assinatura do " + documento + " não confere: " +
                                 (msg.empty() ? std::string("documento não assinado") : msg));
}

void ConfereProtocolo(const std::string& id, const std::string& prefixo, const std::string& chave, int cStat,
                      const std::string& nProt, const std::string& documento)
{
    if (nProt.empty() || chave.empty())
        throw ImportacaoRecusada(documento + " sem protocolo de autorização");
    if (cStat != 100 && cStat != 150)
        throw ImportacaoRecusada(documento + " não autorizado (cStat " + std::to_string(cStat) + ")");
    if (id != prefixo + chave)
        throw ImportacaoRecusada("Protocolo de autorização não corresponde à chave do " + documento);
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
