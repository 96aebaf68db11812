/*
 * Each conversion tests a single enumerator and gives its second result for any other value,
 * including enumerators added later.
 */
#include "fiscal/ane/fdaConversao.h"

namespace fisc::ane {

std::string LayOutANeToServico(TLayOutANe l) {
    return l == TLayOutANe::LayANeAverbacao ? "ANeAverbacao" : "ANeRetAverbacao";
}

double VersaoANeToNumero(TVersaoANe v) { return v == TVersaoANe::ve200 ? 2.00 : 0.0; }

std::string SeguradoraToStr(TSeguradora s) { return s == TSeguradora::tsATM ? "ATM" : "ELT"; }

} // namespace fisc::ane
