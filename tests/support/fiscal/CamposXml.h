// The fields of an XML document as "path = text" pairs (each element with
// its occurrence among its siblings of the same name, attributes as
// "path@name"), to compare a document with the same document written again
// field by field: the differences come out one a line, naming the field.
#pragma once
#include <libxml/tree.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/FiscSSLXml.h"

namespace trandor::test {

inline void CamposDoElemento(const xmlNode* n, const std::string& caminho, std::map<std::string, std::string>& r)
{
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        r[caminho + "@" + reinterpret_cast<const char*>(a->name)] = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
    }
    std::map<std::string, int> ocorrencias;
    bool grupo = false;
    for (const xmlNode* f = n->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE) continue;
        grupo = true;
        const std::string nome = reinterpret_cast<const char*>(f->name);
        CamposDoElemento(f, caminho + "/" + nome + "[" + std::to_string(++ocorrencias[nome]) + "]", r);
    }
    if (!grupo) {
        xmlChar* t = xmlNodeGetContent(n);
        r[caminho] = t ? reinterpret_cast<const char*>(t) : "";
        xmlFree(t);
    }
}

// Every field of the document; empty when the text is no XML.
inline std::map<std::string, std::string> CamposXml(const std::string& xml)
{
    std::map<std::string, std::string> r;
    std::string msg;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(fisc::LerXmlSeguro(xml, msg), xmlFreeDoc);
    if (!doc) return r;
    const xmlNode* raiz = xmlDocGetRootElement(doc.get());
    CamposDoElemento(raiz, std::string(reinterpret_cast<const char*>(raiz->name)), r);
    return r;
}

// The fields that differ between two documents, one a line: a changed
// value, a field the second lacks, a field only the second has.
inline std::string DiferencasDeCampos(const std::string& original, const std::string& escrito)
{
    const auto a = CamposXml(original), b = CamposXml(escrito);
    std::string r;
    if (a.empty()) r += "o original não é XML\n";
    if (b.empty()) r += "o escrito não é XML\n";
    for (const auto& [caminho, valor] : a) {
        auto it = b.find(caminho);
        if (it == b.end())
            r += caminho + ": falta (era \"" + valor + "\")\n";
        else if (it->second != valor)
            r += caminho + ": \"" + valor + "\" virou \"" + it->second + "\"\n";
    }
    for (const auto& [caminho, valor] : b)
        if (!a.count(caminho)) r += caminho + ": a mais (\"" + valor + "\")\n";
    return r;
}

} // namespace trandor::test
