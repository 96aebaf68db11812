// The record tables of the remittance and return files: the common FEBRABAN
// CNAB 240 records and the CNAB 400 records of each bank that has them.
#pragma once
#include "platform/boleto/CnabRegistro.h"

namespace trandor::boleto {

struct Layout240 {
    LayoutRegistro headerArquivo, headerLote, P, Q, R, trailerLote, trailerArquivo, T, U;
};

struct Layout400 {
    LayoutRegistro header, detalhe, multa, trailer;        // remittance (multa: size 0 when the bank has none)
    LayoutRegistro retHeader, retDetalhe, retTrailer;      // return
    char tipoDetalhe = '1';                                 // first character of a title line
};

// FEBRABAN 240, version 10.9, collection service.
const Layout240& Febraban240();

// The banks whose 240 layout is their own, not FEBRABAN's with a few fields changed.
const Layout240& Santander240();
const Layout240& Itau240();

// CNAB 400 of Bradesco, Itaú, Banco do Brasil (agreements of 7 digits), Santander and Sicredi.
const Layout400& Bradesco400();
const Layout400& Itau400();
const Layout400& BancoDoBrasil400();
const Layout400& Santander400();
const Layout400& Sicredi400();

} // namespace trandor::boleto
