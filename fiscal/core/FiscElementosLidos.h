// TElementosLidos: the elements of a fiscal document as it was read (from a
// stored file, another issuer, the authority), so that the document's model
// can be written again with what the document holds: the text of each
// element exactly as it came (accents, blanks, line breaks, "370" rather
// than "0370", "Exterior"), and the optional elements and groups it carried
// even when they are zero ("0.00"), which a new document leaves out.
//
// Elements are found by their path below an anchor element (infCte,
// infMDFe, ...), each step with its occurrence among the siblings of the
// same name: "infCte[1]/infCTeNorm[1]/infDoc[1]/infNFe[2]/chave[1]". The
// generator (TGerador) builds the same paths as it writes.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace fisc {

class TElementosLidos {
public:
    // The elements below every anchor of the XML text; none (nullptr) when
    // the text does not parse as XML.
    static std::shared_ptr<const TElementosLidos> Ler(const std::string& xml,
                                                      std::initializer_list<std::string_view> ancoras);

    bool Ancora(std::string_view nome) const { return ancoras_.count(std::string(nome)) > 0; }
    // The text of the element at that path (element without child elements);
    // nullptr when the document has no such element.
    const std::string* Texto(const std::string& caminho) const;
    // Whether the document has an element (a group or a field) at that path.
    bool Existe(const std::string& caminho) const { return elementos_.count(caminho) > 0; }
    // An attribute of the element at that path; nullptr when absent.
    const std::string* Atributo(const std::string& caminho, std::string_view nome) const;

    // The path step of an element: "infNFe[2]".
    static std::string Passo(std::string_view nome, int ocorrencia);

private:
    std::set<std::string> ancoras_;
    std::set<std::string> elementos_;
    std::map<std::string, std::string> textos_;
    std::map<std::string, std::string> atributos_;  // "caminho@nome"
    friend struct TLeituraElementos;
};

} // namespace fisc
