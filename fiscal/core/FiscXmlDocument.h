// A small object model over libxml2 for reading the authorities' newer
// answers (and building documents): a document owns a tree of node
// wrappers; each node wrapper owns wrappers of its element children, its
// attributes and its namespace declarations. Outside XML is parsed without
// DTDs, entities or network access.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/DateTime.h"

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;
typedef struct _xmlAttr xmlAttr;
typedef struct _xmlNs xmlNs;

namespace fisc {

class EFiscXmlException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFiscXmlNode;
class TFiscXmlDocument;

class TFiscXmlAttribute {
public:
    TFiscXmlAttribute(TFiscXmlNode* node, xmlAttr* attr) : node_(node), attr_(attr) {}
    std::string Name() const;
    std::string Content() const;
    void SetContent(const std::string& v);
    xmlAttr* Attr() const { return attr_; }

private:
    TFiscXmlNode* node_;
    xmlAttr* attr_;
};

class TFiscXmlNamespace {
public:
    TFiscXmlNamespace(TFiscXmlNode* node, xmlNs* ns) : node_(node), ns_(ns) {}
    std::string Prefixo() const;
    std::string Content() const;
    xmlNs* Ns() const { return ns_; }

private:
    TFiscXmlNode* node_;
    xmlNs* ns_;
};

// Arrays of wrappers with an enumerator that starts before the first item
// and returns there after the last.
template <class T>
class TFiscXmlList {
public:
    explicit TFiscXmlList(TFiscXmlNode* parent) : parent_(parent) {}
    TFiscXmlNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(itens_.size()); }
    T* operator[](int i) const { return itens_.at(static_cast<size_t>(i)).get(); }
    T* Current() const { return pos_ >= 0 && pos_ < Count() ? itens_[static_cast<size_t>(pos_)].get() : nullptr; }
    bool MoveNext() {
        if (++pos_ < Count())
            return true;
        pos_ = -1;
        return false;
    }
    auto begin() const { return itens_.begin(); }
    auto end() const { return itens_.end(); }

protected:
    friend class TFiscXmlNode;
    // The item's place in the list ("Item não se encontra na lista." when it is not there).
    auto Localizar(const T* item) {
        auto it = std::find_if(itens_.begin(), itens_.end(), [&](const auto& p) { return p.get() == item; });
        if (it == itens_.end())
            throw EFiscXmlException("Item não se encontra na lista.");
        return it;
    }
    TFiscXmlNode* parent_;
    std::vector<std::unique_ptr<T>> itens_;
    int pos_ = -1;
};

class TFiscXMLNodeList : public TFiscXmlList<TFiscXmlNode> {
public:
    using TFiscXmlList::TFiscXmlList;
    TFiscXmlNode* Find(const std::string& name) const;
    std::vector<TFiscXmlNode*> FindAll(const std::string& name) const;
    TFiscXmlNode* FindAnyNs(const std::string& localName) const;
    std::vector<TFiscXmlNode*> FindAllAnyNs(const std::string& localName) const;
    // Removes the child from the list and from the tree ("Item não se
    // encontra na lista." when it is not there).
    void Remove(TFiscXmlNode* item);
};

class TFiscXMLAttributeList : public TFiscXmlList<TFiscXmlAttribute> {
public:
    using TFiscXmlList::TFiscXmlList;
    using TFiscXmlList::operator[];
    TFiscXmlAttribute* operator[](const std::string& name) const;
    void Remove(TFiscXmlAttribute* item);
};

class TFiscXMLNamespaceList : public TFiscXmlList<TFiscXmlNamespace> {
public:
    using TFiscXmlList::TFiscXmlList;
    void Remove(TFiscXmlNamespace* item);
};

class TFiscXmlNode {
public:
    // Wraps a libxml2 node (and, recursively, its element children).
    TFiscXmlNode(TFiscXmlDocument* doc, xmlNode* node);
    // Unlinks and frees the libxml2 node when it is still this wrapper's.
    ~TFiscXmlNode();
    TFiscXmlNode(const TFiscXmlNode&) = delete;
    TFiscXmlNode& operator=(const TFiscXmlNode&) = delete;

    std::string Name() const;
    std::string LocalName() const;
    std::string Content() const;
    // A value holding "CDATA" becomes a CDATA section with the text between
    // "<![CDATA[" and "]]>"; anything else replaces the text. Either
    // replaces what was set before (element children included).
    void SetContent(const std::string& v);
    std::string OuterXml() const;
    bool FloatIsIntString = false;

    TFiscXMLNodeList& Childrens() { return childrens_; }
    TFiscXMLAttributeList& Attributes() { return attributes_; }
    TFiscXMLNamespaceList& Namespaces() { return namespaces_; }
    const TFiscXMLNodeList& Childrens() const { return childrens_; }
    const TFiscXMLAttributeList& Attributes() const { return attributes_; }

    TFiscXmlNode* AddChild(const std::string& name, const std::string& nameSpace = "", const std::string& prefix = "");
    void AppendChild(std::unique_ptr<TFiscXmlNode> node);
    void ImportXml(const std::string& xml);
    void SetAttribute(const std::string& name, const std::string& content);
    void SetNamespace(const std::string& href, const std::string& prefix = "");

    bool GetNextChild(TFiscXmlNode*& item);
    bool GetNextAttribute(TFiscXmlAttribute*& item);
    bool GetNextNamespace(TFiscXmlNamespace*& item);

    std::string AsString() const { return Content(); }
    int AsInteger() const;        // raises on bad text
    double AsDouble() const;      // raises on bad text
    // Formats with YYYY, MM, DD, hh, nn, ss (e.g. "YYYY-MM-DDThh:nn:ss").
    trandor::DateTime AsDateTime(const std::string& formato) const;
    trandor::Date AsDate(const std::string& formato) const { return AsDateTime(formato).date; }
    trandor::Time AsTime(const std::string& formato) const { return AsDateTime(formato).time; }

    xmlNode* XmlNode() const { return node_; }
    TFiscXmlDocument* Document() const { return doc_; }

private:
    friend class TFiscXMLNodeList;
    friend class TFiscXmlDocument;
    void Soltar();   // the libxml2 node now belongs to someone else
    void LimparFilhos();

    TFiscXmlDocument* doc_;
    xmlNode* node_;
    bool dono_ = true;
    TFiscXMLNodeList childrens_{this};
    TFiscXMLAttributeList attributes_{this};
    TFiscXMLNamespaceList namespaces_{this};
};

class TFiscXmlDocument {
public:
    // A new document of version "1.0"; with a name, a root element of that
    // name (in the namespace, with the prefix, when given).
    explicit TFiscXmlDocument(const std::string& name = "", const std::string& prefix = "",
                              const std::string& nameSpace = "");
    ~TFiscXmlDocument();
    TFiscXmlDocument(const TFiscXmlDocument&) = delete;
    TFiscXmlDocument& operator=(const TFiscXmlDocument&) = delete;

    void LoadFromXml(const std::string& xml);
    void LoadFromFile(const std::string& arquivo);
    // The stream's whole content.
    void LoadFromStream(std::istream& stream);
    void SaveToFile(const std::string& arquivo) const;
    void SaveToStream(std::ostream& stream) const;
    std::string Xml() const;
    std::string Name() const;

    TFiscXmlNode* Root() const { return root_.get(); }
    void SetRoot(std::unique_ptr<TFiscXmlNode> node);
    std::unique_ptr<TFiscXmlNode> CreateElement(const std::string& name, const std::string& nameSpace = "",
                                                const std::string& prefix = "");
    void Clear();

    // libxml2 save options; 33 = formatted (1) + as XML (32).
    int SaveOptions = 33;
    xmlDoc* XmlDoc() const { return doc_; }

private:
    xmlDoc* doc_ = nullptr;
    std::unique_ptr<TFiscXmlNode> root_;
};

} // namespace fisc
