// What each bank does differently from the common layouts: its number and
// name, the fields it replaces in the FEBRABAN 240 records, its CNAB 400
// records, how it composes the "nosso número", what its return codes mean and
// how it names the remittance file. One declaration per bank.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "platform/boleto/CnabLayouts.h"
#include "platform/boleto/FiscBoleto.h"

namespace trandor::boleto {

// Return codes by meaning; a code in none of them is srOutra.
struct ClassificacaoOcorrencias {
    std::vector<std::string_view> entrada, rejeitado, liquidado, baixado, parcial;
    TFiscSituacaoRetorno Classifica(std::string_view codigo) const;
};

struct DeclaracaoBanco {
    TFiscTipoCobranca tipo = TFiscTipoCobranca::cobNenhum;
    int numero = 0;
    std::string_view nome;                 // as written in the 240 header
    std::optional<Layout240> cnab240;      // the FEBRABAN records with the bank's fields
    std::string_view versaoArquivo240, versaoLote240, densidade240;
    ClassificacaoOcorrencias ocorrencias240;
    const Layout400* cnab400 = nullptr;
    ClassificacaoOcorrencias ocorrencias400;
    // Bank-specific values of the header records and of each title.
    std::function<void(const TFiscBoleto&, Valores&)> valoresArquivo;
    std::function<void(const TFiscBoleto&, const TFiscTitulo&, TFiscLayoutRemessa, Valores&)> valoresTitulo;
    // The sequence of the number range in the "nosso número" field of a
    // return line (the field as the bank wrote it, check digits included
    // where the field holds them); empty when there is none.
    std::function<std::string(const TFiscBoleto&, TFiscLayoutRemessa, std::string_view campo)> sequenciaRetorno;
    // The file name of the `seq`-th remittance of the day (1 for the first).
    std::function<std::string(const TFiscBoleto&, const Date&, int seq)> nomeArquivo;
};

// The declaration of a bank kind; nullptr for kinds without layouts here.
const DeclaracaoBanco* DeclaracaoDoBanco(TFiscTipoCobranca tipo);

} // namespace trandor::boleto
