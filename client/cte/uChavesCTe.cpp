/*
 * Checks the access keys of a CT-e and gathers one line of text for each refusal. ConfereChavesCTe
 * picks the accepted models for each list, ConfereLinhas walks the rows and Confere words the
 * refusal. The tables are read through their own cursors, so a checked table is left on its first
 * row, not where the caller had it.
 */
#include "client/cte/uChavesCTe.h"

#include "client/cte/uLeituraCampos.h"
#include "fiscal/core/FiscDFeUtil.h"

namespace trandor::client {

namespace {

void Confere(std::vector<std::string>& r, const std::string& onde, const std::string& chave,
             std::initializer_list<int> modelos)
{
    // An empty reason means the key is accepted. A blank key is refused without the brackets that
    // would show it.
    const std::string motivo = fisc::ConfereChaveAcesso(chave, modelos);
    if (!motivo.empty())
        r.push_back(onde + ": " + motivo + (cte_campos::Trim(chave).empty() ? "" : " (" + cte_campos::Trim(chave) + ")"));
}

bool TemChaves(platform::dataset::Dataset* t)
{
    // A null or closed table, or one without the key column, is skipped without a refusal.
    return t && t->active() && t->fieldIndex("CHAVE_ACESSO") >= 0;
}

// The rows of `t` numbered from `linha` on.
void ConfereLinhas(std::vector<std::string>& r, platform::dataset::Dataset& t, const std::string& onde,
                   std::initializer_list<int> modelos, int& linha)
{
    // The counter belongs to the caller and goes on between calls: with two rows under the first
    // issuer, the first row of the second is "linha 3".
    for (t.first(); !t.eof(); t.next())
        Confere(r, onde + ", linha " + std::to_string(++linha), cte_campos::Txt(t, "CHAVE_ACESSO"), modelos);
    t.first();
}

} // namespace

std::vector<std::string> ConfereChavesCTe(const TChavesCTe& c, platform::dataset::Dataset* nfe,
                                          platform::dataset::Dataset* docAnt, platform::dataset::Dataset* docAntNFe)
{
    std::vector<std::string> r;
    // A complement or an annulment lists the CT-e it refers to; the others the NF-e they carry.
    const bool refereCTe = c.finalidade == 1 || c.finalidade == 2;
    int linha = 0;
    if (TemChaves(nfe)) {
        if (refereCTe)
            ConfereLinhas(r, *nfe, "Documentos › Documento Fiscal Eletrônico", {57}, linha);
        else
            ConfereLinhas(r, *nfe, "Documentos › Documento Fiscal Eletrônico", {55}, linha);
    }
    // Each issuer's electronic documents (the detail follows its issuer), numbered in one run.
    linha = 0;
    if (TemChaves(docAntNFe)) {
        if (docAnt && docAnt->active() && docAnt->recordCount() > 0) {
            // Moving the issuer changes which detail rows docAntNFe shows, so its rows are walked
            // again for each one.
            for (docAnt->first(); !docAnt->eof(); docAnt->next())
                ConfereLinhas(r, *docAntNFe, "Documentos › Documentos Anteriores", {55, 57}, linha);
            docAnt->first();
        } else {
            ConfereLinhas(r, *docAntNFe, "Documentos › Documentos Anteriores", {55, 57}, linha);
        }
    }
    if (c.finalidade == 3) {
        // The original key is checked even when blank, while the annulment key may be left out.
        // Only the taker's key that matches the document type is looked at.
        Confere(r, "CTe de Substituição › Chave do CTe Original", c.chaveOriginal, {57});
        if (!cte_campos::Trim(c.chaveAnulacao).empty())
            Confere(r, "CTe de Substituição › Chave do CTe de Anulação", c.chaveAnulacao, {57});
        if (c.tipoDocSubst == "Conhecimento de Transporte Eletrônico")
            Confere(r, "CTe de Substituição › CTe emitido pelo tomador", c.chaveTomadorCTe, {57});
        else if (c.tipoDocSubst == "Nota Fiscal Eletrônica")
            Confere(r, "CTe de Substituição › NFe emitida pelo Tomador", c.chaveTomadorNFe, {55});
    }
    return r;
}

std::string TextoChavesRecusadas(const std::vector<std::string>& linhas)
{
    std::string t;
    // The separator goes before each line but the first: "a" and "b" give "a\rb".
    for (const auto& l : linhas)
        t += (t.empty() ? "" : "\r") + l;
    return t;
}

} // namespace trandor::client
