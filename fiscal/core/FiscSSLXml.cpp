#include "fiscal/core/FiscSSLXml.h"

#include <cstring>
#include <algorithm>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlerror.h>
#include <openssl/provider.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace fisc {

namespace {

xmlExternalEntityLoader g_carregadorPadrao = nullptr;

// Outside documents and schemas may only pull local files: anything with a
// scheme other than file:// is refused before libxml2 tries to open it.
xmlParserInputPtr CarregadorSoLocal(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
    if (url) {
        std::string u(url);
        auto p = u.find("://");
        if (p != std::string::npos) {
            std::string esquema = u.substr(0, p);
            std::transform(esquema.begin(), esquema.end(), esquema.begin(), ::tolower);
            if (esquema != "file")
                return nullptr;
        }
    }
    return g_carregadorPadrao ? g_carregadorPadrao(url, id, ctxt) : nullptr;
}

std::once_flag g_init;

void Inicializar() {
    xmlInitParser();
    g_carregadorPadrao = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(CarregadorSoLocal);
    // Old PKCS#12 files use RC2/3DES: keep the legacy algorithms available.
    OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER_load(nullptr, "legacy");
    if (xmlSecInit() < 0)
        throw EFiscSSLException("Falha ao inicializar a biblioteca xmlsec");
    if (xmlSecCheckVersion() != 1)
        throw EFiscSSLException("Versão da biblioteca xmlsec incompatível");
    if (xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
        throw EFiscSSLException("Falha ao inicializar o xmlsec com OpenSSL");
    // Failures reach the caller as messages of ours; xmlsec's own trace on
    // stderr would only repeat them.
    xmlSecErrorsSetCallback([](const char*, int, const char*, const char*, const char*, int, const char*) {});
    // The authorities want base64 values without line breaks: a line longer
    // than any value we write.
    xmlSecBase64SetDefaultLineSize(1 << 24);
}

// The element a validation message is about, as the path of local names
// from the root ("/CTe/infCte/rem/xNome"), a repeated element with its
// position among its namesakes ("infNFe[2]"); empty when the message names none.
std::string CaminhoDoNo(const xmlNode* no) {
    std::string caminho;
    for (; no && no->type == XML_ELEMENT_NODE; no = no->parent) {
        std::string passo = reinterpret_cast<const char*>(no->name);
        int antes = 0, iguais = 0;
        if (no->parent)
            for (const xmlNode* i = no->parent->children; i; i = i->next)
                if (i->type == XML_ELEMENT_NODE && xmlStrEqual(i->name, no->name)) {
                    ++iguais;
                    if (i == no)
                        antes = iguais;
                }
        if (iguais > 1)
            passo += "[" + std::to_string(antes) + "]";
        caminho = "/" + passo + caminho;
    }
    return caminho;
}

void ColetarErro(void* ctx, xmlErrorPtr err) {
    if (!err || !err->message)
        return;
    auto* msgs = static_cast<std::string*>(ctx);
    std::string m = err->message;
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' '))
        m.pop_back();
    // Schema messages name the element only by its tag: the path says which one it is.
    if (err->domain == XML_FROM_SCHEMASV)
        if (const std::string c = CaminhoDoNo(static_cast<const xmlNode*>(err->node)); !c.empty())
            m = c + ": " + m;
    if (!msgs->empty())
        *msgs += "\n";
    *msgs += m;
}

struct CacheSchemas {
    std::mutex mtx;
    std::map<std::string, xmlSchemaPtr> schemas;
    ~CacheSchemas() {
        for (auto& [k, s] : schemas)
            xmlSchemaFree(s);
    }
};

CacheSchemas& Cache() {
    static CacheSchemas c;
    return c;
}

xmlSchemaPtr SchemaCompilado(const std::string& arquivo, std::string& msgErro) {
    auto& c = Cache();
    std::lock_guard lk(c.mtx);
    auto it = c.schemas.find(arquivo);
    if (it != c.schemas.end())
        return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) {
        msgErro = "Arquivo de schema não encontrado: " + arquivo;
        return nullptr;
    }
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(arquivo.c_str());
    if (!pctx) {
        msgErro = "Não foi possível abrir o schema: " + arquivo;
        return nullptr;
    }
    std::string msgs;
    xmlSchemaSetParserStructuredErrors(pctx, ColetarErro, &msgs);
    xmlSchemaPtr s = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (!s) {
        msgErro = "Erro ao carregar o schema " + arquivo + (msgs.empty() ? "" : "\n" + msgs);
        return nullptr;
    }
    c.schemas.emplace(arquivo, s);
    return s;
}

} // namespace

void InicializarBibliotecasXml() { std::call_once(g_init, Inicializar); }

namespace {

// The text handed to the parser piece by piece where it lies: reading from
// memory would first copy the whole text into the parser's own buffer.
struct TextoEmPartes {
    const std::string* texto;
    std::size_t lido = 0;
};

int LeParte(void* contexto, char* buffer, int tamanho) {
    auto& t = *static_cast<TextoEmPartes*>(contexto);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(tamanho, 0)), t.texto->size() - t.lido);
    std::memcpy(buffer, t.texto->data() + t.lido, n);
    t.lido += n;
    return static_cast<int>(n);
}

int FechaTexto(void*) { return 0; }

} // namespace

xmlDoc* LerXmlSeguro(const std::string& xml, std::string& msgErro) {
    InicializarBibliotecasXml();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        msgErro = "Sem memória para ler o XML";
        return nullptr;
    }
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    TextoEmPartes partes{&xml};
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, LeParte, FechaTexto, &partes, nullptr, nullptr, opcoes);
    if (!doc) {
        xmlErrorPtr e = xmlCtxtGetLastError(ctxt);
        msgErro = (e && e->message) ? e->message : "XML inválido";
        while (!msgErro.empty() && (msgErro.back() == '\n' || msgErro.back() == ' '))
            msgErro.pop_back();
        xmlFreeParserCtxt(ctxt);
        return nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        msgErro = "XML com declaração DOCTYPE não é aceito";
        return nullptr;
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        msgErro = "XML sem elemento raiz";
        return nullptr;
    }
    return doc;
}

bool ValidarXmlSchema(const std::string& xml, const std::string& arquivoSchema, std::string& msgErro) {
    InicializarBibliotecasXml();
    msgErro.clear();
    xmlSchemaPtr schema = SchemaCompilado(arquivoSchema, msgErro);
    if (!schema)
        return false;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(LerXmlSeguro(xml, msgErro), xmlFreeDoc);
    if (!doc)
        return false;
    return ValidarXmlSchema(doc.get(), arquivoSchema, msgErro);
}

bool ValidarXmlSchema(xmlDoc* doc, const std::string& arquivoSchema, std::string& msgErro) {
    InicializarBibliotecasXml();
    msgErro.clear();
    xmlSchemaPtr schema = SchemaCompilado(arquivoSchema, msgErro);
    if (!schema)
        return false;
    xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
    if (!vctx) {
        msgErro = "Sem memória para validar o XML";
        return false;
    }
    std::string msgs;
    xmlSchemaSetValidStructuredErrors(vctx, ColetarErro, &msgs);
    int r = xmlSchemaValidateDoc(vctx, doc);
    xmlSchemaFreeValidCtxt(vctx);
    if (r != 0) {
        msgErro = msgs.empty() ? "XML não confere com o schema" : msgs;
        return false;
    }
    return true;
}

void LimparCacheSchemas() {
    auto& c = Cache();
    std::lock_guard lk(c.mtx);
    for (auto& [k, s] : c.schemas)
        xmlSchemaFree(s);
    c.schemas.clear();
}

} // namespace fisc
