/*
 * Turns XML text into lookup tables of element paths, leaf texts and attributes that outlive the
 * parsed libxml2 tree. Ler parses, Procurar descends to the anchor elements, and Indexar records
 * what lies beneath them. The finished object is handed out as const, and its lookups match whole
 * path strings, so a caller must build them with Passo.
 */
#include "fiscal/core/FiscElementosLidos.h"

#include <libxml/tree.h>

#include <memory>

#include "fiscal/core/FiscSSLXml.h"

namespace fisc {

struct TLeituraElementos {
    TElementosLidos& e;

    static std::string Nome(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

    void Indexar(const xmlNode* n, const std::string& caminho)
    {
        e.elementos_.insert(caminho);
        for (const xmlAttr* a = n->properties; a; a = a->next) {
            // libxml2 returns an allocated copy, or null for an attribute without a value. Null is
            // stored as "", so Atributo can tell empty from absent.
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            e.atributos_[caminho + "@" + reinterpret_cast<const char*>(a->name)] =
                v ? reinterpret_cast<const char*>(v) : "";
            xmlFree(v);
        }
        // Counted per name: the siblings infNFe, infNF, infNFe become infNFe[1], infNF[1],
        // infNFe[2].
        std::map<std::string, int> ocorrencias;
        bool temFilho = false;
        for (const xmlNode* f = n->children; f; f = f->next) {
            if (f->type != XML_ELEMENT_NODE) continue;
            temFilho = true;
            const std::string nome = Nome(f);
            Indexar(f, caminho + "/" + TElementosLidos::Passo(nome, ++ocorrencias[nome]));
        }
        // Only leaves get a text, so the blanks that indent a group's children are not stored.
        if (!temFilho) {
            xmlChar* t = xmlNodeGetContent(n);
            e.textos_[caminho] = t ? reinterpret_cast<const char*>(t) : "";
            xmlFree(t);
        }
    }

    void Procurar(const xmlNode* n)
    {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            const std::string nome = Nome(n);
            // The path starts at the anchor, whatever encloses it, so an envelope around the
            // document does not change the paths.
            if (e.Ancora(nome))
                Indexar(n, TElementosLidos::Passo(nome, 1));
            else
                Procurar(n->children);
        }
    }
};

std::string TElementosLidos::Passo(std::string_view nome, int ocorrencia)
{
    return std::string(nome) + "[" + std::to_string(ocorrencia) + "]";
}

std::shared_ptr<const TElementosLidos> TElementosLidos::Ler(const std::string& xml,
                                                            std::initializer_list<std::string_view> ancoras)
{
    std::string msg;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(LerXmlSeguro(xml, msg), xmlFreeDoc);
    if (!doc) return nullptr;
    auto r = std::make_shared<TElementosLidos>();
    for (auto a : ancoras) r->ancoras_.insert(std::string(a));
    TLeituraElementos{*r}.Procurar(xmlDocGetRootElement(doc.get()));
    return r;
}

const std::string* TElementosLidos::Texto(const std::string& caminho) const
{
    auto it = textos_.find(caminho);
    return it == textos_.end() ? nullptr : &it->second;
}

const std::string* TElementosLidos::Atributo(const std::string& caminho, std::string_view nome) const
{
    auto it = atributos_.find(caminho + "@" + std::string(nome));
    return it == atributos_.end() ? nullptr : &it->second;
}

} // namespace fisc
