// Documento and TDocumentos: the endorsement requests held by the endorsement
// component. A Documento is one request (TANe) with the writer and reader
// bound to it; it generates the request body, prepares it for sending and
// saves, streams, loads and mails it. The copies written to disk carry the
// insurer password empty; only the message posted to the insurer keeps it.
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fiscal/ane/fdaANeR.h"
#include "fiscal/ane/fdaANeW.h"

namespace fisc::ane {

class TFiscANe;
class TDocumentos;

// The text with the content of every <senha> element emptied.
std::string SemSenha(const std::string& xml);
// The text without its first element `tag` (opening tag through closing tag).
std::string SemElemento(const std::string& xml, const std::string& tag);

class Documento {
public:
    explicit Documento(TDocumentos& colecao);
    Documento(const Documento&) = delete;
    Documento& operator=(const Documento&) = delete;

    TANe& ANe() { return ane_; }
    const TANe& ANe() const { return ane_; }

    std::string GerarXML();
    // Prepares the request for sending (no signature is computed) and saves
    // the copy when the configuration says so.
    void Assinar();
    bool LerXML(const std::string& AXML);
    bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    bool GravarStream(std::ostream& AStream);
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::vector<std::string>& sMensagem,
                     const std::vector<std::string>& sCC = {}, const std::vector<std::string>& Anexos = {},
                     const std::vector<std::string>& sReplyTo = {});
    std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");

    // Generates the request first when it is still empty.
    const std::string& XMLAssinado();
    const std::string& XMLOriginal() const { return xmlOriginal_; }
    const std::string& Alertas() const { return alertas_; }
    std::string NomeArq;
    bool Confirmado() const { return true; }
    bool Processado() const { return true; }
    std::string Msg() const { return {}; }
    // The current date and time "yyyymmddhhnnss".
    std::string NumID() const;

private:
    TDocumentos& colecao_;
    TANe ane_;
    TANeW escritor_;
    TANeR leitor_;
    std::string xmlOriginal_, xmlAssinado_, alertas_;
    std::string gerado_;  // the last generated text, with its declaration
};

class TDocumentos {
public:
    explicit TDocumentos(TFiscANe& owner) : owner_(owner) {}
    TFiscANe& FiscANe() const { return owner_; }

    Documento& Add();
    Documento& Insert(int Index);
    Documento& Items(int Index) const { return *itens_.at(static_cast<size_t>(Index)); }
    int Count() const { return static_cast<int>(itens_.size()); }
    void Clear() { itens_.clear(); }
    std::string GetNamePath() const { return "Documento"; }

    void Assinar();
    void GerarANe();
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarANe = false);
    bool LoadFromString(const std::string& AXMLString, bool AGerarANe = false);
    bool LoadFromStream(std::istream& AStream, bool AGerarANe = false);
    bool GravarXML(const std::string& PathNomeArquivo = "");

private:
    TFiscANe& owner_;
    std::vector<std::unique_ptr<Documento>> itens_;
};

} // namespace fisc::ane
