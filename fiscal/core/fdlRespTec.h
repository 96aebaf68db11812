// The technical responsible of a document (the software house that wrote the
// issuing program): its group in the CT-e and the MDF-e alike.
#pragma once
#include <string>

#include "fiscal/core/fdlGerador.h"

namespace fisc {

struct TinfRespTec {
    std::string CNPJ, xContato, email, fone;
    int idCSRT = 0;
    std::string hashCSRT;
};

// Writes infRespTec (nothing without a CNPJ); idCSRT and hashCSRT (the CSRT
// hashed with the access key) only when both the id and the CSRT are given.
void GerarInfRespTec(TGerador& gerador, const TinfRespTec& r, int idCSRT, const std::string& csrt,
                     const std::string& chave);

} // namespace fisc
