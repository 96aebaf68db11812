// The server's small shared types: the origin of a payable title created by
// a fleet cost, the record of a listed backup file and the texts of the
// status letters of the document number pools and document lists.
#pragma once
#include "common/DateTime.h"

#include <string>
#include <string_view>

namespace trandor::server {

enum class TControleFrota : int {
    TControleFrota_Nenhum = 0,
    TControleFrota_ConsumoCombust = 1,
    TControleFrota_Seguro = 2,
    TControleFrota_Licenciamento = 3,
    TControleFrota_Pedagio = 4,
    TControleFrota_Multa = 5,
    TControleFrota_TrocaPneus = 6,
    TControleFrota_TrocaOleo = 7,
    TControleFrota_Revisao = 8,
    TControleFrota_Manutencao = 9,
    TControleFrota_Destino = 10,
    TControleFrota_CtrlViag = 11,
};

class TArquivoInfo {
public:
    std::string Nome;                // file name
    trandor::DateTime DataModificacao;
};

// "U" -> "Em Uso", "D" -> "Disponível", …; any other text (lower case
// included) gives an empty text. The client's table of captions
// (StatusNumeracaoCaption in common/) is the one table of these texts.
std::string StatusNumeracaoTexto(std::string_view letra);

} // namespace trandor::server
