// Tolls: a fleet cost of the family whose total is the sum of its passages
// (one per toll plaza: operator, place, axles, value per axle and total),
// edited one by one inside the toll's editor and saved nested in it with the
// toll's single instalment "1/1".
#pragma once
#include "client/registers/uDeclCadastro.h"
#include "common/Currency.h"

namespace platform::dataset {
class Dataset;
}

namespace trandor::client {

class TfForEditCadastro;

TDeclCadastro DeclaracaoPedagio();

// The toll's total: the passages' totals added up (a null counts 0).
Currency TotalPassagens(platform::dataset::Dataset& passagens);

// The per-axle value and total of a passage when one of them is left, with
// the axle count read from the axle item's caption: leaving the per-axle
// value gives total = axles x value, rounded as money (no axle count: 0);
// leaving the total gives value = total / axles when there is an axle count
// and the total is not that product still (tabbing through the total keeps
// the value typed per axle: 7,455). Nothing is divided by zero.
struct TValoresEixo {
    Currency eixo, total;
};
TValoresEixo CalculaEixos(int eixos, TValoresEixo v, bool saiuDoTotal);

} // namespace trandor::client
