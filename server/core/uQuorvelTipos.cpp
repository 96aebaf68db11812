/*
 * Forwards the status-letter lookup to the caption table shared in common.
 */
#include "server/core/uQuorvelTipos.h"

#include "common/uQuorvelTipos.h"

namespace trandor::server {

std::string StatusNumeracaoTexto(std::string_view letra)
{
    return trandor::StatusNumeracaoCaption(letra);
}

} // namespace trandor::server
