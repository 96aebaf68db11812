// Return files as each bank writes them, for the tests that read them back:
// every record is typed field by field from the bank's own return layout
// (FEBRABAN 240 v10.9 with each bank's deviations, the own 240 layouts of
// Santander and Itaú, the CNAB 400 returns of Bradesco, Itaú, Banco do
// Brasil, Santander and Sicredi), numeric fields zero-filled and texts
// blank-padded, headers and trailers with the company's data, counts and
// totals. The tables are the test's own, apart from the system's layouts,
// so a position the system reads wrong shows up.
#pragma once
#include "common/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trandor::client::test {

// The company and its wallet as the bank knows them.
struct ContaRetorno {
    std::string cnpj, nome;
    std::string agencia, agenciaDv, conta, contaDv;
    std::string cedente, convenio, carteira;   // as the registered-billing wallet holds them
};

// One event the bank reports for a title.
struct EventoRetorno {
    int64_t nossoNumero = 0;       // the sequence of the number range the remittance used
    int titulo = 0;                // the key the remittance wrote in the company's field (0: not echoed)
    std::string documento;         // the document number ("seu número") the remittance wrote
    std::string ocorrencia;        // the bank's code
    int64_t valor = 0, juros = 0, desconto = 0, pago = 0, tarifa = 0;   // cents
    trandor::Date vencimento;
    std::string pagadorCnpj, pagadorNome;
};

enum class BancoRetorno {
    BancoDoBrasil240, Santander240, Caixa240, Bradesco240, Itau240, Sicredi240, Sicoob240, Banrisul240,
    Bradesco400, Itau400, BancoDoBrasil400, Santander400, Sicredi400
};

// The lines of a return file of the bank written on `hoje` (credit the next day).
std::vector<std::string> RetornoDoBanco(BancoRetorno banco, const ContaRetorno& conta,
                                        const std::vector<EventoRetorno>& eventos, const Date& hoje);

} // namespace trandor::client::test
