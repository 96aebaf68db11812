// The stores on the server of what the authority already registered (an
// authorised or denied document, a cancellation, a closing, a voiding, an
// event). The authority's answer is final, so such a store is never given
// up: when the server does not take it, the user may try again at once,
// and otherwise it is kept on disk (one JSON file per store in
// "XML/Pendentes" of the program folder, beside the local XML copies) until
// a later attempt stores it. The kept stores are offered again when the
// program starts (after the login) and from the fiscal documents' lists.
//
// How a data module stores a registered state:
//
//     TGravacoesPendentes pendentes;
//     pendentes.Grava({"TfSMCTeNum", "CTe_GravaXML_Cancelado", {empresa, id}, args,
//                      "Cancelamento do CT-e 123"},
//                     [](const std::string& motivo) { return Pergunta("… " + motivo + " Tentar de novo?"); });
//
// `metodo` is POSTed with `caminho` as its path arguments and `args` as its
// body (a JSON array), as the server's XML stores take them; the answer
// `true` means stored. A store kept again for the same class, method and
// path replaces the kept one (the newer arguments stand). The files are the
// user's (owner only); one that cannot be read is left where it is.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace trandor::client {

class TGravacoesPendentes {
public:
    struct TGravacao {
        std::string classe;                 // server class ("TfSMCTeNum", …)
        std::string metodo;                 // the store (…_GravaXML_…)
        std::vector<std::string> caminho;   // path arguments: the company and the document (or pool row)
        std::vector<std::string> args;      // the store's arguments (the body)
        std::string descricao;              // what it stores, in the user's words
    };

    // `pasta`: where the kept stores live; empty: "XML/Pendentes" in the
    // program folder (read when used, so a later change of the folder counts).
    explicit TGravacoesPendentes(std::filesystem::path pasta = {});

    // Stores `g`; after each failure `tentaDeNovo(motivo)` says whether to
    // try again at once (none: no second attempt). False when the store was
    // not made and is kept on disk. Throws only when it could not be kept
    // either (then nothing of it is left anywhere but with the caller).
    bool Grava(TGravacao g, const std::function<bool(const std::string& motivo)>& tentaDeNovo);
    // Keeps `g` on disk without trying it now (the stores that follow a
    // failed one of the same batch).
    void Guarda(const TGravacao& g) const;
    // Stores again every kept one, removing each that the server took;
    // true when none is left.
    bool Repete();
    // The kept stores, oldest first.
    std::vector<TGravacao> Itens() const;
    std::filesystem::path Pasta() const;

private:
    std::filesystem::path arquivo(const TGravacao& g) const;

    std::filesystem::path pasta_;
};

// Offers the kept stores to the user (list and question) and, on yes,
// stores them; tells what is left. With none, nothing happens (or, when
// `avisaSemPendentes`, the user is told so). True when none is left.
bool OfereceGravacoesPendentes(bool avisaSemPendentes = false);

} // namespace trandor::client
