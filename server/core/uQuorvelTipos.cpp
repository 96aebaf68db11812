#include "server/core/uQuorvelTipos.h"

namespace trandor::server {

std::string StatusNumeracaoTexto(std::string_view letra)
{
    if (letra == "U") return "Em Uso";
    if (letra == "D") return "Disponível";
    if (letra == "A") return "Emitido";
    if (letra == "S") return "Emitido em Modo Simulação";
    if (letra == "C") return "Cancelado";
    if (letra == "E") return "Encerrado";
    if (letra == "I") return "Inutilizado";
    if (letra == "N") return "Não Emitido";
    return {};
}

} // namespace trandor::server
