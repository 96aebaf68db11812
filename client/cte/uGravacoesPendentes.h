// The stores on the server of what the authority already registered (an
// authorisation, a cancellation, a closing): when the server does not take
// one, the user may try again at once; otherwise it is kept and Repete
// stores it later. A store kept again for the same document and method keeps
// the newer arguments.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace trandor::client {

class TGravacoesPendentes {
public:
    struct TGravacao {
        std::string classe;              // server class ("TfSMCTeNum", …)
        std::string metodo;              // …_GravaXML_…
        std::vector<std::string> caminho;   // path arguments: the company and the document
        std::vector<std::string> args;      // the store's arguments (the body)
    };
    // Stores `g`; after each failure `tentaDeNovo(motivo)` says whether to try
    // again at once. False when the store was given up and kept.
    bool Grava(TGravacao g, const std::function<bool(const std::string& motivo)>& tentaDeNovo);
    // Stores again every kept one; true when none is left.
    bool Repete();
    const std::vector<TGravacao>& Itens() const { return itens_; }

private:
    std::vector<TGravacao> itens_;
};

} // namespace trandor::client
