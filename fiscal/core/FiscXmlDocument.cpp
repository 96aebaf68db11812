/*
 * Keeps a tree of wrappers in step with a libxml2 tree. The document owns the xmlDoc and the root
 * wrapper, and each element wrapper owns its children's wrappers and, until released, its libxml2
 * node. Structural changes therefore have to reach both trees, in an order that frees no node
 * twice. Wrappers hold plain pointers into the xmlDoc, so they must be destroyed before it. Text
 * and comments have no wrappers and live in the libxml2 tree alone.
 */
#include "fiscal/core/FiscXmlDocument.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fisc {

namespace {

// The pointer borrows the string's buffer and is valid while that string lives; for a temporary,
// that is until the end of the full expression.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
// Null becomes empty text, as with the prefix of a default namespace declaration.
std::string S(const xmlChar* c) { return c ? reinterpret_cast<const char*>(c) : ""; }

// For strings that libxml2 allocated for the caller: copies, then frees. Strings that belong to
// the tree, such as node names, must go through S instead.
std::string TextoLibxml(xmlChar* c) {
    std::string s = S(c);
    xmlFree(c);
    return s;
}

// Covers n, its following siblings and their descendants. The element that holds the declaration
// is not included, so the caller clears that one itself.
void LimparReferenciasNs(xmlNode* n, xmlNs* ns) {
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (n->ns == ns)
            n->ns = nullptr;
        for (xmlAttr* a = n->properties; a; a = a->next)
            if (a->ns == ns)
                a->ns = nullptr;
        LimparReferenciasNs(n->children, ns);
    }
}

} // namespace

// ---------------------------------------------------------------- attribute / namespace

std::string TFiscXmlAttribute::Name() const { return S(attr_->name); }

std::string TFiscXmlAttribute::Content() const {
    return TextoLibxml(xmlNodeListGetString(attr_->doc, attr_->children, 1));
}

void TFiscXmlAttribute::SetContent(const std::string& v) { xmlSetProp(attr_->parent, attr_->name, X(v)); }

std::string TFiscXmlNamespace::Prefixo() const { return S(ns_->prefix); }
std::string TFiscXmlNamespace::Content() const { return S(ns_->href); }

// ---------------------------------------------------------------- lists

TFiscXmlNode* TFiscXMLNodeList::Find(const std::string& name) const {
    // The first match wins, and the comparison is exact with the prefix included: a child
    // <ds:Signature> is not found as "Signature", but FindAnyNs finds it.
    for (const auto& n : itens_)
        if (n->Name() == name)
            return n.get();
    return nullptr;
}

// The pointers still belong to the list and dangle once the child is removed.
std::vector<TFiscXmlNode*> TFiscXMLNodeList::FindAll(const std::string& name) const {
    std::vector<TFiscXmlNode*> r;
    for (const auto& n : itens_)
        if (n->Name() == name)
            r.push_back(n.get());
    return r;
}

TFiscXmlNode* TFiscXMLNodeList::FindAnyNs(const std::string& localName) const {
    for (const auto& n : itens_)
        if (n->LocalName() == localName)
            return n.get();
    return nullptr;
}

std::vector<TFiscXmlNode*> TFiscXMLNodeList::FindAllAnyNs(const std::string& localName) const {
    std::vector<TFiscXmlNode*> r;
    for (const auto& n : itens_)
        if (n->LocalName() == localName)
            r.push_back(n.get());
    return r;
}

// Erasing the wrapper runs its destructor, which unlinks and frees the libxml2 node, so the
// caller's pointer is dead afterwards.
void TFiscXMLNodeList::Remove(TFiscXmlNode* item) { itens_.erase(Localizar(item)); }

// Attribute names are compared without a prefix, unlike node names: "href" also matches
// xlink:href.
TFiscXmlAttribute* TFiscXMLAttributeList::operator[](const std::string& name) const {
    for (const auto& a : itens_)
        if (a->Name() == name)
            return a.get();
    return nullptr;
}

void TFiscXMLAttributeList::Remove(TFiscXmlAttribute* item) {
    auto it = Localizar(item);
    // Attribute wrappers free nothing themselves, so the libxml2 attribute is removed here.
    // Localizar comes first, so an item from another list raises before anything is freed, and
    // Attr() is read before erase destroys the wrapper.
    xmlRemoveProp(item->Attr());
    itens_.erase(it);
}

void TFiscXMLNamespaceList::Remove(TFiscXmlNamespace* item) {
    auto it = Localizar(item);
    xmlNode* no = parent_->XmlNode();
    xmlNs* ns = item->Ns();
    // Walks the addresses of the links, so unhooking the first declaration needs no special case.
    xmlNs** p = &no->nsDef;
    while (*p && *p != ns)
        p = &(*p)->next;
    if (*p) {
        *p = ns->next;
        ns->next = nullptr;
        // Nothing below may keep pointing at the declaration that goes away.
        if (no->ns == ns)
            no->ns = nullptr;
        for (xmlAttr* a = no->properties; a; a = a->next)
            if (a->ns == ns)
                a->ns = nullptr;
        // Descendants may use a declaration made on this element. Once their reference is cleared
        // they have no namespace, and Name() returns them without the prefix.
        LimparReferenciasNs(no->children, ns);
        xmlFreeNs(ns);
    }
    itens_.erase(it);
}

// ---------------------------------------------------------------- node

TFiscXmlNode::TFiscXmlNode(TFiscXmlDocument* doc, xmlNode* node) : doc_(doc), node_(node) {
    if (!doc)
        throw EFiscXmlException("XmlDocument não pode ser nulo.");
    if (!node)
        throw EFiscXmlException("XmlNode não pode ser nulo.");
    // Elements alone get wrappers, recursively, each one starting as the owner of its libxml2
    // node. Text, comments and CDATA stay reachable through Content().
    for (xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            childrens_.itens_.push_back(std::make_unique<TFiscXmlNode>(doc, c));
    for (xmlAttr* a = node->properties; a; a = a->next)
        attributes_.itens_.push_back(std::make_unique<TFiscXmlAttribute>(this, a));
    for (xmlNs* n = node->nsDef; n; n = n->next)
        namespaces_.itens_.push_back(std::make_unique<TFiscXmlNamespace>(this, n));
}

TFiscXmlNode::~TFiscXmlNode() {
    // Children go first: each frees its own libxml2 node and takes it out of the tree. In the
    // reverse order xmlFreeNode would free the whole subtree and the child wrappers would then
    // free it again.
    childrens_.itens_.clear();
    attributes_.itens_.clear();
    namespaces_.itens_.clear();
    if (dono_ && node_) {
        // xmlFreeNode does not detach the node from its parent and siblings, so it is unlinked
        // first.
        xmlUnlinkNode(node_);
        xmlFreeNode(node_);
    }
}

// Goes down the whole subtree, because a single descendant still marked as owner would free a node
// that libxml2 also frees.
void TFiscXmlNode::Soltar() {
    dono_ = false;
    for (auto& c : childrens_.itens_)
        c->Soltar();
}

// xmlNodeSetContent frees the libxml2 children, so the wrappers must give them up and disappear
// first. Attributes and namespaces stay, and the enumerator goes back to the start.
void TFiscXmlNode::LimparFilhos() {
    for (auto& c : childrens_.itens_)
        c->Soltar();
    childrens_.itens_.clear();
    childrens_.pos_ = -1;
    xmlNodeSetContent(node_, nullptr);
}

// An element in a default namespace has no prefix and returns its bare name.
std::string TFiscXmlNode::Name() const {
    std::string n = S(node_->name);
    if (node_->ns && node_->ns->prefix)
        return S(node_->ns->prefix) + ":" + n;
    return n;
}

std::string TFiscXmlNode::LocalName() const {
    std::string n = Name();
    auto p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

// Joins the text of all descendants: <a>1<b>2</b></a> gives "12".
std::string TFiscXmlNode::Content() const { return TextoLibxml(xmlNodeGetContent(node_)); }

void TFiscXmlNode::SetContent(const std::string& v) {
    LimparFilhos();
    // "<![CDATA[x<y]]>" has its start mark at 0 and its end mark at 12, so 3 characters are taken
    // from position 9: "x<y". Without an end mark the rest of the value is used, and without a
    // start mark the whole value is.
    auto p = v.find("CDATA");
    if (p != std::string::npos) {
        std::string texto = v;
        auto ini = v.find("<![CDATA[");
        if (ini != std::string::npos) {
            auto fim = v.find("]]>", ini + 9);
            texto = v.substr(ini + 9, fim == std::string::npos ? std::string::npos : fim - ini - 9);
        }
        xmlAddChild(node_, xmlNewCDataBlock(node_->doc, X(texto), static_cast<int>(texto.size())));
        return;
    }
    // This call takes raw text, so "a & b" needs no escaping by the caller; libxml2 escapes it
    // when the XML is written.
    xmlNodeAddContentLen(node_, X(v), static_cast<int>(v.size()));
}

// Writes the element and its subtree without indentation; the document's SaveOptions play no part
// here.
std::string TFiscXmlNode::OuterXml() const {
    xmlBufferPtr b = xmlBufferCreate();
    xmlNodeDump(b, node_->doc, node_, 0, 0);
    std::string r(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<size_t>(xmlBufferLength(b)));
    xmlBufferFree(b);
    return r;
}

TFiscXmlNode* TFiscXmlNode::AddChild(const std::string& name, const std::string& nameSpace, const std::string& prefix) {
    auto filho = doc_->CreateElement(name, nameSpace, prefix);
    // The pointer is taken before the move empties filho. The list owns the wrapper, so the caller
    // must not delete it.
    TFiscXmlNode* r = filho.get();
    AppendChild(std::move(filho));
    return r;
}

void TFiscXmlNode::AppendChild(std::unique_ptr<TFiscXmlNode> node) {
    if (!node)
        throw EFiscXmlException("XmlNode não pode ser nulo.");
    // The node is linked before the move, which leaves the parameter null. Both lists append at
    // the end, so wrappers and nodes keep the same order.
    xmlAddChild(node_, node->node_);
    childrens_.itens_.push_back(std::move(node));
}

void TFiscXmlNode::ImportXml(const std::string& xml) {
    std::string erro;
    // The enclosing <a> lets a fragment with several sibling elements parse as one document. The
    // fragment cannot bring an XML declaration, which XML allows at the very start only.
    xmlDoc* d = LerXmlSeguro("<a>" + xml + "</a>", erro);
    if (!d)
        throw EFiscXmlException(erro);
    for (xmlNode* c = xmlDocGetRootElement(d)->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        // A deep copy made for this document is needed because d is freed below. Text at the top
        // level of the fragment is skipped, and the copies join the existing children.
        xmlNode* copia = xmlDocCopyNode(c, node_->doc, 1);
        xmlAddChild(node_, copia);
        childrens_.itens_.push_back(std::make_unique<TFiscXmlNode>(doc_, copia));
    }
    xmlFreeDoc(d);
}

void TFiscXmlNode::SetAttribute(const std::string& name, const std::string& content) {
    if (name.empty())
        throw EFiscXmlException("O nome do atributo não pode ser vazio.");
    xmlAttr* a = xmlSetProp(node_, X(name), X(content));
    if (!a)
        throw EFiscXmlException("Erro ao adicionar atributo");
    // Setting an existing attribute returns the same xmlAttr, so a wrapper is added only when none
    // points to it yet.
    for (const auto& w : attributes_.itens_)
        if (w->Attr() == a)
            return;
    attributes_.itens_.push_back(std::make_unique<TFiscXmlAttribute>(this, a));
}

void TFiscXmlNode::SetNamespace(const std::string& href, const std::string& prefix) {
    std::string h = href;
    // For blank text find_first_not_of returns npos and the erase empties the string, which the
    // check below rejects.
    h.erase(0, h.find_first_not_of(" \t\r\n"));
    h.erase(h.find_last_not_of(" \t\r\n") + 1);
    if (h.empty())
        throw EFiscXmlException("Erro Namespace não pode ser vazio ou nulo");
    // An empty prefix passes null and declares the default namespace. libxml2 returns null when
    // this element already declares the prefix, and that raises here.
    xmlNs* ns = xmlNewNs(node_, X(h), prefix.empty() ? nullptr : X(prefix));
    if (!ns)
        throw EFiscXmlException("Erro ao adicionar namespace");
    // Puts the element itself in the new namespace; children that already exist are left as they
    // are.
    xmlSetNs(node_, ns);
    namespaces_.itens_.push_back(std::make_unique<TFiscXmlNamespace>(this, ns));
}

// The position is kept in the list, so a loop left early resumes there on the next call, and
// nested loops over the same node share it.
bool TFiscXmlNode::GetNextChild(TFiscXmlNode*& item) {
    bool r = childrens_.MoveNext();
    item = childrens_.Current();
    return r;
}

bool TFiscXmlNode::GetNextAttribute(TFiscXmlAttribute*& item) {
    bool r = attributes_.MoveNext();
    item = attributes_.Current();
    return r;
}

bool TFiscXmlNode::GetNextNamespace(TFiscXmlNamespace*& item) {
    bool r = namespaces_.MoveNext();
    item = namespaces_.Current();
    return r;
}

int TFiscXmlNode::AsInteger() const {
    std::string c = Content();
    char* fim = nullptr;
    long v = std::strtol(c.c_str(), &fim, 10);
    // Nothing may follow the number: "12 " raises, while strtol skips leading blanks. Empty text
    // needs its own test because fim then also points at the terminator.
    if (c.empty() || *fim != '\0')
        throw EFiscXmlException("'" + c + "' não é um valor inteiro válido");
    return static_cast<int>(v);
}

double TFiscXmlNode::AsDouble() const {
    std::string c = Content();
    // Every comma becomes a point, so "1234,56" is 1234.56, but "1.234,56" turns into "1.234.56"
    // and raises. The message reads Content() again to show the text unchanged.
    std::replace(c.begin(), c.end(), ',', '.');
    char* fim = nullptr;
    double v = std::strtod(c.c_str(), &fim);
    if (c.empty() || *fim != '\0')
        throw EFiscXmlException("'" + Content() + "' não é um valor numérico válido");
    return v;
}

trandor::DateTime TFiscXmlNode::AsDateTime(const std::string& formato) const {
    const std::string c = Content();
    trandor::DateTime d;
    // The date that stays when the format has no date marks, as with "hh:nn".
    d.date = trandor::Date{1899, 12, 30};
    auto ler = [&](size_t pos, size_t n) {
        if (pos + n > c.size())
            throw EFiscXmlException("'" + c + "' não confere com o formato " + formato);
        int v = 0;
        for (size_t i = pos; i < pos + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(c[i])))
                throw EFiscXmlException("'" + c + "' não confere com o formato " + formato);
            v = v * 10 + (c[i] - '0');
        }
        return v;
    };
    // A mark's place in the format is the place of its digits in the text: with "DD/MM/YYYY",
    // "05/03/2024" gives the year at 6, the month at 3 and the day at 0. Case matters, since MM is
    // the month and nn the minutes. Separators are not compared, and text beyond the marks is
    // ignored.
    for (const auto& [marca, n] : std::vector<std::pair<std::string, size_t>>{
             {"YYYY", 4}, {"MM", 2}, {"DD", 2}, {"hh", 2}, {"nn", 2}, {"ss", 2}}) {
        auto p = formato.find(marca);
        if (p == std::string::npos)
            continue;
        int v = ler(p, n);
        if (marca == "YYYY") d.date.year = v;
        else if (marca == "MM") d.date.month = v;
        else if (marca == "DD") d.date.day = v;
        else if (marca == "hh") d.time.hour = v;
        else if (marca == "nn") d.time.minute = v;
        else d.time.second = v;
    }
    return d;
}

// ---------------------------------------------------------------- document

TFiscXmlDocument::TFiscXmlDocument(const std::string& name, const std::string& prefix, const std::string& nameSpace) {
    InicializarBibliotecasXml();
    doc_ = xmlNewDoc(X("1.0"));
    // CreateElement takes the namespace before the prefix, the reverse of this constructor.
    // Without a name, Root() stays null.
    if (!name.empty())
        SetRoot(CreateElement(name, nameSpace, prefix));
}

TFiscXmlDocument::~TFiscXmlDocument() {
    // The root wrapper unlinks and frees its nodes, so it has to go while the xmlDoc still exists.
    root_.reset();
    if (doc_)
        xmlFreeDoc(doc_);
}

void TFiscXmlDocument::LoadFromXml(const std::string& xml) {
    std::string erro;
    // Parsed before anything is released, so a failed load raises and leaves the current tree
    // untouched. After a successful load, node pointers taken from the old tree are dead.
    xmlDoc* novo = LerXmlSeguro(xml, erro);
    if (!novo)
        throw EFiscXmlException(erro);
    root_.reset();
    if (doc_)
        xmlFreeDoc(doc_);
    doc_ = novo;
    root_ = std::make_unique<TFiscXmlNode>(this, xmlDocGetRootElement(doc_));
}

void TFiscXmlDocument::LoadFromFile(const std::string& arquivo) {
    auto xml = LerArquivoInteiro(arquivo);
    if (!xml)
        throw EFiscXmlException("Arquivo não encontrado: " + arquivo);
    LoadFromXml(*xml);
}

void TFiscXmlDocument::LoadFromStream(std::istream& stream) {
    std::ostringstream ss;
    ss << stream.rdbuf();
    LoadFromXml(ss.str());
}

void TFiscXmlDocument::SaveToStream(std::ostream& stream) const { stream << Xml(); }

std::string TFiscXmlDocument::Xml() const {
    xmlBufferPtr b = xmlBufferCreate();
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(b, "UTF-8", SaveOptions);
    if (!ctx || xmlSaveDoc(ctx, doc_) < 0) {
        if (ctx)
            xmlSaveClose(ctx);
        xmlBufferFree(b);
        throw EFiscXmlException("Erro ao gerar o XML");
    }
    // Closing flushes the pending output into the buffer, so it must come before the buffer is
    // read.
    xmlSaveClose(ctx);
    std::string r(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<size_t>(xmlBufferLength(b)));
    xmlBufferFree(b);
    return r;
}

void TFiscXmlDocument::SaveToFile(const std::string& arquivo) const {
    // Binary mode writes the bytes exactly as Xml() returns them, line ends included.
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EFiscXmlException("Não foi possível gravar " + arquivo);
    out << Xml();
}

std::string TFiscXmlDocument::Name() const { return root_ ? root_->Name() : std::string(); }

// xmlDocSetRootElement detaches the old root without freeing it; the assignment below then
// destroys its wrapper, which does. With a null node that assignment alone removes the old root.
void TFiscXmlDocument::SetRoot(std::unique_ptr<TFiscXmlNode> node) {
    if (node)
        xmlDocSetRootElement(doc_, node->node_);
    root_ = std::move(node);
}

std::unique_ptr<TFiscXmlNode> TFiscXmlDocument::CreateElement(const std::string& name, const std::string& nameSpace,
                                                              const std::string& prefix) {
    if (name.empty())
        throw EFiscXmlException("O nome do nó não pode ser vazio.");
    xmlNode* n = xmlNewDocNode(doc_, nullptr, X(name), nullptr);
    // Wrapped at once, so the node is freed if SetNamespace raises or the caller drops the result
    // without attaching it. A prefix given without a namespace is ignored.
    auto w = std::make_unique<TFiscXmlNode>(this, n);
    if (!nameSpace.empty())
        w->SetNamespace(nameSpace, prefix);
    return w;
}

// The root's destructor takes its node out of the xmlDoc, which stays alive and can receive a new
// root through SetRoot.
void TFiscXmlDocument::Clear() { root_.reset(); }

} // namespace fisc
