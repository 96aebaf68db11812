// Conhecimento and TConhecimentos: the documents of one emission held by the
// CT-e component. A Conhecimento is one CT-e, CT-e OS or GTV-e: its model,
// the writer and reader bound to it, and its XML as generated or loaded
// (XMLOriginal) and as signed (XMLAssinado). It generates, signs, validates
// (the modal part, then the main schema), verifies the signature, checks
// the business rules, names and saves its file, writes itself to a stream,
// e-mails and prints itself. The collection loads one or more documents
// from a file, a stream or a text.
//
// A document loaded with a signature or a protocol, or protocolled by the
// authority, is kept as the text it came in: the collection never writes it
// anew (its signature would no longer verify); asking for that raises.
#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/IniFile.h"
#include "fiscal/cte/fdlCTe.h"
#include "fiscal/cte/fdlCTeR.h"
#include "fiscal/cte/fdlCTeW.h"

namespace fisc::cte {

class TFiscCTe;
class TConhecimentos;
class TConfiguracoesCTe;

class Conhecimento {
public:
    explicit Conhecimento(TConhecimentos& colecao);
    ~Conhecimento();
    Conhecimento(const Conhecimento&) = delete;
    Conhecimento& operator=(const Conhecimento&) = delete;

    TCTe& CTe() { return *cte_; }
    const TCTe& CTe() const { return *cte_; }

    // Writes the XML from the model; refused for a document kept as loaded
    // or protocolled (see the header comment).
    std::string GerarXML();
    // Signs (certificate against the issuer's CNPJ, QR code, signature) and
    // saves when configured. A document kept as loaded that is already
    // signed stays as it is.
    void Assinar();
    // Modal part, then the main schema; raises on failure.
    void Validar();
    bool VerificarAssinatura();
    bool ValidarRegrasdeNegocios();
    // Loads an XML text into the model; a text that is not well-formed XML
    // or that the reader cannot read raises.
    bool LerXML(const std::string& AXML);
    bool GravarXML(const std::string& NomeArquivo = "", const std::string& PathArquivo = "");
    // The document's UTF-8 bytes.
    bool GravarStream(std::ostream& AStream);
    void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const std::vector<std::string>& sMensagem,
                     bool EnviaPDF = true, const std::vector<std::string>& sCC = {},
                     const std::vector<std::string>& Anexos = {}, const std::vector<std::string>& sReplyTo = {});
    std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = "", std::string PathArquivo = "");
    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(std::ostream& AStream);

    // The authority's protocol (its protCTe element as received) applied to
    // the signed document: the model's procCTe is filled by the caller; the
    // document becomes the processed wrapper built around the signed text.
    void AplicarProtocolo(const std::string& protCTeXml);
    // The INI exchange form of the model (fdlCTeIni). GerarCTeIni writes it
    // under the configured model and layout. LerArqIni reads INI text (a
    // text is never taken for a file name) and LerArqIniArquivo an INI file
    // into the model, then regenerate the XML under the model and layout the
    // INI names; the component's configuration is left as it was.
    std::string GerarCTeIni() const;
    bool LerArqIni(const std::string& AIniString);
    bool LerArqIniArquivo(const std::string& ACaminhoArquivo);

    const std::string& XML() const { return xmlOriginal_; }
    const std::string& XMLOriginal() const { return xmlOriginal_; }
    void SetXMLOriginal(const std::string& valor);
    // Never signs: empty while the document is not signed.
    const std::string& XMLAssinado() const { return xmlAssinado_; }
    // True when the document is kept as the text it came in.
    bool Preservado() const { return preservado_; }

    bool Confirmado() const;
    bool Processado() const;
    bool Cancelado() const;
    int cStat() const { return cte_->procCTe.cStat; }
    const std::string& Msg() const { return cte_->procCTe.xMotivo; }
    std::string NumID() const;

    std::string NomeArq;
    std::string NomeArqPDF;
    const std::string& Alertas() const { return alertas_; }
    const std::string& ErroValidacao() const { return erroValidacao_; }
    const std::string& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }
    const std::string& ErroRegrasdeNegocios() const { return erroRegrasdeNegocios_; }

private:
    TFiscCTe& componente() const;
    TConfiguracoesCTe& configuracoes() const;
    std::string MontarNomeArquivo() const;
    bool LerIni(const trandor::IniFile& ini);
    std::string MontarPathArquivo() const;
    std::string RaizDocumento() const;
    TLayOutCTe LayoutDocumento() const;
    bool ConferirChaveComCampos() const;

    TConhecimentos& colecao_;
    std::unique_ptr<TCTe> cte_;
    std::unique_ptr<TCTeW> writer_;
    std::unique_ptr<TCTeR> reader_;
    std::string xmlOriginal_, xmlAssinado_;
    std::string alertas_, erroValidacao_, erroValidacaoCompleto_, erroRegrasdeNegocios_;
    bool preservado_ = false;
    // The main schema's verdict on the signed tree, given while signing
    // (valid for XMLAssinado until the text changes).
    bool validadoAoAssinar_ = false, validoAoAssinar_ = false;
    std::string schemaAoAssinar_, msgAoAssinar_;
};

class TConhecimentos {
public:
    explicit TConhecimentos(TFiscCTe& componente);
    TConhecimentos(const TConhecimentos&) = delete;
    TConhecimentos& operator=(const TConhecimentos&) = delete;

    TFiscCTe& FiscCTe() const { return componente_; }
    Conhecimento* Add();
    Conhecimento* Insert(int Index);
    int Count() const { return static_cast<int>(itens_.size()); }
    Conhecimento* Items(int i) const { return itens_.at(static_cast<std::size_t>(i)).get(); }
    Conhecimento* operator[](int i) const { return Items(i); }
    void Clear() { itens_.clear(); }
    std::string GetNamePath() const { return "Conhecimento"; }

    void GerarCTe();
    void Assinar();
    void Validar();
    bool VerificarAssinatura(std::string& Erros);
    bool ValidarRegrasdeNegocios(std::string& Erros);
    void Imprimir();
    void ImprimirPDF();
    void ImprimirPDF(std::ostream& AStream);
    bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe = false);
    bool LoadFromStream(std::istream& AStream, bool AGerarCTe = false);
    bool LoadFromString(std::string AXMLString, bool AGerarCTe = false);
    bool GravarXML(const std::string& PathNomeArquivo = "");
    // Adds one document read from INI text (LoadFromIniFile: from an INI
    // file); a document that could not be read is not kept. True when the
    // collection is not empty.
    bool LoadFromIni(const std::string& AIniString);
    bool LoadFromIniFile(const std::string& ACaminhoArquivo);
    // The INI text of the first document; empty for an empty collection.
    std::string GerarIni() const;

private:
    bool CarregarIni(const std::string& origem, bool arquivo);
    TFiscCTe& componente_;
    std::vector<std::unique_ptr<Conhecimento>> itens_;
};

} // namespace fisc::cte
