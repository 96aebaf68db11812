// Manifesto and TManifestos: the MDF-e documents of one emission or import,
// each with its model and the XML text it was last generated or loaded as
// (XMLOriginal). A document read from XML keeps its text: saving it writes
// that text, not a regeneration from the model, so a signed MDF-e from
// another issuer's program (optional zero values, its own UTC offsets) is
// saved as it was signed and still verifies. Loading reports a document
// that cannot be read and leaves no half-read document in the set.
#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "fiscal/core/FiscObjectList.h"
#include "fiscal/mdfe/fdlMDFe.h"

namespace fisc::mdfe {

class TFiscMDFe;

class Manifesto {
public:
    Manifesto();
    ~Manifesto();
    Manifesto(const Manifesto&) = delete;
    Manifesto& operator=(const Manifesto&) = delete;

    TMDFe& MDFe() { return FMDFe; }
    const TMDFe& MDFe() const { return FMDFe; }
    // Always UTF-8 text with the UTF-8 declaration; XMLAssinado is the same
    // text when it carries a signature, else empty.
    const std::string& XMLOriginal() const { return FXMLOriginal; }
    void SetXMLOriginal(const std::string& xml);
    const std::string& XMLAssinado() const { return FXMLAssinado; }
    // The writer's alerts of the last generation, one per line.
    const std::string& Alertas() const { return FAlertas; }
    std::string NomeArq;
    // Writer settings of the technical responsible's CSRT.
    int IdCSRT = 0;
    std::string CSRT;

    // Keeps the text as XMLOriginal and reads it into the model (the
    // reader's errors propagate).
    bool LerXML(const std::string& AXML);
    // Writes the model's XML into XMLOriginal (with its alerts) and returns it.
    std::string GerarXML();
    // Writes XMLOriginal (generated first when empty) to the file, creating
    // its folders; NomeArq becomes the file. False when it cannot be written.
    bool GravarXML(const std::string& caminhoArquivo);
    // XMLOriginal (generated first when empty) as UTF-8 bytes.
    bool GravarStream(std::ostream& AStream);
    // The authority's verdict kept in procMDFe: confirmed 100 and 150;
    // processed also 110, 301 and 302.
    bool Confirmado() const { int c = FMDFe.procMDFe.cStat; return c == 100 || c == 150; }
    bool Processado() const {
        int c = FMDFe.procMDFe.cStat;
        return c == 100 || c == 110 || c == 150 || c == 301 || c == 302;
    }
    // The INI exchange form of the model (see fdlMDFeIni.h); reading
    // regenerates the XML from what was read.
    std::string GerarMDFeIni() const;
    bool LerArqIniTexto(const std::string& texto, double versaoPadrao = 3.0);
    bool LerArqIniArquivo(const std::string& caminho, double versaoPadrao = 3.0);

private:
    TMDFe FMDFe;
    std::string FXMLOriginal;
    std::string FXMLAssinado;
    std::string FAlertas;
};

class TManifestos {
public:
    // The component whose certificate, schemas, folders and printer the
    // operations below use; a set without one (the server's importer) only
    // reads, writes and loads.
    TFiscMDFe* Componente() const { return FComponente; }
    void SetComponente(TFiscMDFe* c) { FComponente = c; }
    void Assinar();
    void Validar();
    // False with the reasons of every document ("Nenhum MDFe carregado" for
    // an empty set).
    bool VerificarAssinatura(std::string& Erros);
    bool ValidarRegrasdeNegocios(std::string& Erros);
    // A full file name writes every document to it; a folder (or nothing)
    // writes each under its own key name.
    bool GravarXML(const std::string& PathNomeArquivo = "");
    void Imprimir();
    void ImprimirPDF();

    Manifesto& Add() { return FItens.New(); }
    Manifesto& Items(std::size_t i) { return FItens.Items(i); }
    int Count() const { return FItens.Count(); }
    void Clear() { FItens.Clear(); }

    // Adds one document per MDF-e of the text (bare or in its mdfeProc
    // wrapper), reading each; a document whose reading fails is taken out
    // again and the error goes on. True when the set holds a document.
    bool LoadFromString(const std::string& AXMLString, bool AGerarMDFe = false);
    // The same from a file; the documents added get NomeArq = the file.
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe = false);
    // The same from the whole stream (UTF-8 when the text declares it).
    bool LoadFromStream(std::istream& AStream, bool AGerarMDFe = false);
    // The INI of the first document; empty for an empty set.
    std::string GerarIni() const;
    // Adds a document read from INI text; a document that cannot be read
    // is taken out again and the error goes on.
    bool LoadFromIni(const std::string& texto, double versaoPadrao = 3.0);

private:
    TFiscMDFe& Dono() const;
    TFiscObjectList<Manifesto> FItens;
    TFiscMDFe* FComponente = nullptr;
};

} // namespace fisc::mdfe
