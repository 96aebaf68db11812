#include "client/cte/uCarregaListaCTe.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "client/framework/uRegistroAtual.h"
#include "platform/dataset/JsonCodec.h"

namespace trandor::client {

namespace pd = platform::dataset;

void TCarregaListaCTe::LePrimeiraPagina(pd::Dataset& t, const std::string& corpo)
{
    auto pagina = nlohmann::ordered_json::parse(corpo);
    if (pagina.is_array()) std::reverse(pagina.begin(), pagina.end());
    pd::fromJsonValue(t, pagina);
}

void TCarregaListaCTe::PosicionaPrimeiraPagina(pd::Dataset& t) { PosicionaAposCarga(t); }

} // namespace trandor::client
