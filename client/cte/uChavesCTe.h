// The access keys a CT-e carries, checked before it is saved and again
// before it is emitted: the electronic documents of its "Documento Fiscal
// Eletrônico" list (NF-e for a normal or substitute CT-e; the CT-e it
// complements or annuls for the other finalities), the previous electronic
// documents and, for a substitute CT-e, the keys of its substitution page.
// Each key must be 44 digits of the right model with a check digit that
// agrees; each refusal names where the key is (page, list and row).
#pragma once
#include <string>
#include <vector>

#include "platform/dataset/Dataset.h"

namespace trandor::client {

// What the CT-e's header says about its keys.
struct TChavesCTe {
    int finalidade = 0;   // the finality's code: 0 normal, 1 complement, 2 annulment, 3 substitute
    std::string chaveOriginal, chaveAnulacao;       // CHAVE_ORIGINAL, CHAVE_ANULACAO
    std::string tipoDocSubst;                       // caption of ITEMSCOMBO_ID_TIPO_DOC_SUBS
    std::string chaveTomadorCTe, chaveTomadorNFe;   // CHAVE_TOMADOR_CTE, CHAVE_TOMADOR_NFE
};

// One line per key that cannot be what it stands for, in the order of the
// pages ("Documentos › Documento Fiscal Eletrônico, linha 2: o dígito
// verificador … (3524…)"); empty when every key is right. `nfe` is the
// CT-e's table of those rows, `docAnt` its previous documents' issuers and
// `docAntNFe` their electronic documents, a detail of `docAnt` (any may be
// null).
std::vector<std::string> ConfereChavesCTe(const TChavesCTe& cte, platform::dataset::Dataset* nfe,
                                          platform::dataset::Dataset* docAnt, platform::dataset::Dataset* docAntNFe);

// The lines one under the other, as a message shows them.
std::string TextoChavesRecusadas(const std::vector<std::string>& linhas);

} // namespace trandor::client
