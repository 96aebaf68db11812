// TfSMOrdColeta_Saida: the pickup manifests (ORDCOLETA_SAIDA). A manifest
// takes whole collection orders (ORDCOLETA.ORDCOLETA_SAIDA_ID) and keeps its
// trip legs (CONT_VIAGENS.ORDCOLETA_SAIDA_ID); the search lists the orders of
// the company that are on no pickup manifest yet.
#pragma once
#include "server/services/uSMRomaneio.h"

namespace trandor::server {

class TfSMOrdColeta_Saida : public TfSMRomaneio {
public:
    TfSMOrdColeta_Saida();
    static const DeclaracaoRomaneio& DeclaracaoOrdColeta_Saida();
};

namespace frete {
// The list of a manifest table (alias S) with the vehicles', driver's and
// places' captions; WHERE on the company.
std::string SqlListaRomaneio(const std::string& tabela);
// "<ID_INTERNO> - <NOME>" of the row of alias `a` (empty code: " - <NOME>").
std::string CodigoNome(const std::string& a);
// The manifest block of the report (alias S) and its joins.
std::string ColunasRelatorioRomaneio(const std::string& chave, const std::string& data, const std::string& hora);
std::string JuncoesRelatorioRomaneio(const std::string& tabela);
// The line block of the reports (with ORDCOLETA_ID when asked) and its joins (alias D).
std::string ColunasLinhaRelatorio(bool comOrdem);
const char* JuncoesLinhaRelatorio();
// The party's principal active address, or none (alias EN): both searches.
const char* CondicaoEndereco();
} // namespace frete

} // namespace trandor::server
