/*
 * Turns the text of an invoice into a TNFe and keeps the list of those loaded. LerNFe parses with
 * LerXmlSeguro, walks the libxml2 tree through small helpers and throws std::runtime_error at the
 * first thing it cannot accept; LoadFromFile turns that into an entry of recusados_ and a false
 * result. LoadFromFolder passes each file through LoadFromFile, so one refused file does not stop
 * the others. The helpers take a null parent and answer empty, which lets optional groups be
 * chained without tests.
 */
#include "fiscal/nfe/FiscNFe.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "common/DateTime.h"
#include "fiscal/core/FiscSSLXml.h"

namespace fisc::nfe {

using trandor::Currency;

namespace {

const char* const kNsNFe = "http://www.portalfiscal.inf.br/nfe";

// The namespace must match as well as the name, so an NFe element written without the NF-e xmlns
// is not recognised.
bool EhElemento(const xmlNode* n, const char* nome)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           xmlStrcmp(n->ns->href, BAD_CAST kNsNFe) == 0 && xmlStrcmp(n->name, BAD_CAST nome) == 0;
}

const xmlNode* Filho(const xmlNode* pai, const char* nome)
{
    if (!pai)
        return nullptr;
    for (const xmlNode* n = pai->children; n; n = n->next)
        if (EhElemento(n, nome))
            return n;
    return nullptr;
}

std::vector<const xmlNode*> Filhos(const xmlNode* pai, const char* nome)
{
    std::vector<const xmlNode*> r;
    if (pai)
        for (const xmlNode* n = pai->children; n; n = n->next)
            if (EhElemento(n, nome))
                r.push_back(n);
    return r;
}

std::string Conteudo(const xmlNode* n)
{
    if (!n)
        return {};
    // xmlNodeGetContent hands over a buffer that the caller owns, so it is copied and then
    // released.
    xmlChar* c = xmlNodeGetContent(n);
    std::string r = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return r;
}

std::string Trim(std::string s)
{
    auto branco = [](unsigned char ch) { return std::isspace(ch) != 0; };
    while (!s.empty() && branco(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && branco(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// The field's text, trimmed (esp keeps its blanks: see Bruto).
std::string Str(const xmlNode* pai, const char* nome) { return Trim(Conteudo(Filho(pai, nome))); }
std::string Bruto(const xmlNode* pai, const char* nome) { return Conteudo(Filho(pai, nome)); }

// An absent or blank element gives a default Currency; a text that parseDot refuses throws, naming
// the field.
Currency Valor(const xmlNode* pai, const char* nome)
{
    const std::string t = Str(pai, nome);
    if (t.empty())
        return {};
    auto v = Currency::parseDot(t);
    if (!v)
        throw std::runtime_error(std::string("Valor inválido em ") + nome + ": " + t);
    return *v;
}

int Inteiro(const xmlNode* pai, const char* nome, int padrao)
{
    const std::string t = Str(pai, nome);
    if (t.empty())
        return padrao;
    // Nine digits at most keep std::stoi within an int: 999999999 passes, while 1000000000, a sign
    // or a decimal point throws.
    if (t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw std::runtime_error(std::string("Número inválido em ") + nome + ": " + t);
    return std::stoi(t);
}

TEnderecoNFe LerEndereco(const xmlNode* g)
{
    TEnderecoNFe e;
    e.xLgr = Str(g, "xLgr");
    e.nro = Str(g, "nro");
    e.xCpl = Str(g, "xCpl");
    e.xBairro = Str(g, "xBairro");
    e.cMun = Inteiro(g, "cMun", 0);
    e.xMun = Str(g, "xMun");
    e.UF = Str(g, "UF");
    e.CEP = Str(g, "CEP");
    e.xPais = Str(g, "xPais");
    e.fone = Str(g, "fone");
    return e;
}

// The CPF is read only when there is no CNPJ. A null g gives a party with empty fields.
TParteNFe LerParte(const xmlNode* g, const char* grupoEndereco)
{
    TParteNFe p;
    p.CNPJCPF = Str(g, "CNPJ");
    if (p.CNPJCPF.empty())
        p.CNPJCPF = Str(g, "CPF");
    p.IE = Str(g, "IE");
    p.xNome = Str(g, "xNome");
    p.xFant = Str(g, "xFant");
    p.ender = LerEndereco(Filho(g, grupoEndereco));
    return p;
}

} // namespace

std::string TNFe::Chave() const
{
    std::string s = Id;
    // Writing the bound as i + 3 <= size avoids an unsigned underflow when the Id has fewer than
    // three characters.
    for (std::size_t i = 0; i + 3 <= s.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) == 'N' &&
            std::toupper(static_cast<unsigned char>(s[i + 1])) == 'F' &&
            std::toupper(static_cast<unsigned char>(s[i + 2])) == 'E') {
            s.erase(i, 3);
            break;
        }
    return Trim(s);
}

// A dhRecbto of "2024-05-31T10:20:00-03:00" gives "31/05/2024"; the length is tested first because
// only the first ten characters are parsed.
std::string TNFe::DataRecbto() const
{
    if (dhRecbto.size() < 10)
        return {};
    auto d = trandor::Date::parseIso(std::string_view(dhRecbto).substr(0, 10));
    return d ? d->formatBr() : std::string();
}

// A volume counts with one weight, never with both: volumes with pesoL 10 and pesoB 12, then pesoL
// 0 and pesoB 5, give 15.
Currency TNFe::PesoCarga() const
{
    Currency peso;
    for (const auto& v : vol) {
        if (v.pesoL > Currency())
            peso += v.pesoL;
        else if (v.pesoB > Currency())
            peso += v.pesoB;
    }
    return peso;
}

TNFe LerNFe(const std::string& xml)
{
    if (xml.size() > kTamanhoMaximoNFe)
        throw std::runtime_error("Arquivo XML maior que o limite aceito");
    std::string erro;
    // The document is freed on every way out, exceptions included. The node pointers below point
    // into it, so whatever r keeps has to be a copy.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(LerXmlSeguro(xml, erro), xmlFreeDoc);
    if (!doc)
        throw std::runtime_error("XML inválido: " + erro);
    const xmlNode* raiz = xmlDocGetRootElement(doc.get());
    const xmlNode* nfe = nullptr;
    const xmlNode* prot = nullptr;
    // A bare NFe leaves prot null, so chNFe and dhRecbto stay empty and ChaveProtocolo falls back
    // on the Id.
    if (EhElemento(raiz, "nfeProc")) {
        nfe = Filho(raiz, "NFe");
        prot = Filho(Filho(raiz, "protNFe"), "infProt");
    } else if (EhElemento(raiz, "NFe")) {
        nfe = raiz;
    }
    const xmlNode* inf = Filho(nfe, "infNFe");
    if (!inf)
        throw std::runtime_error("O arquivo não é um XML de NF-e");

    TNFe r;
    auto atributo = [&](const char* nome) {
        xmlChar* v = xmlGetProp(inf, BAD_CAST nome);
        std::string s = v ? reinterpret_cast<const char*>(v) : "";
        xmlFree(v);
        return s;
    };
    r.Id = atributo("Id");
    r.versao = atributo("versao");
    if (r.Id.empty())
        throw std::runtime_error("NF-e sem o atributo Id");
    r.nNF = Inteiro(Filho(inf, "ide"), "nNF", 0);
    if (prot) {
        r.chNFe = Str(prot, "chNFe");
        r.dhRecbto = Str(prot, "dhRecbto");
    }
    r.emit = LerParte(Filho(inf, "emit"), "enderEmit");
    r.dest = LerParte(Filho(inf, "dest"), "enderDest");
    if (const xmlNode* g = Filho(inf, "retirada")) {
        r.temRetirada = true;
        r.retirada = LerEndereco(g);
    }
    if (const xmlNode* g = Filho(inf, "entrega")) {
        r.temEntrega = true;
        r.entrega = LerEndereco(g);
    }
    for (const xmlNode* det : Filhos(inf, "det")) {
        const xmlNode* prod = Filho(det, "prod");
        r.det.push_back({Str(prod, "xProd"), Str(prod, "uCom"), Valor(prod, "qCom")});
    }
    r.vNF = Valor(Filho(Filho(inf, "total"), "ICMSTot"), "vNF");
    if (const xmlNode* transp = Filho(inf, "transp")) {
        r.temTransp = true;
        r.modFrete = Inteiro(transp, "modFrete", 9);
        const xmlNode* ret = Filho(transp, "retTransp");
        r.vServ = Valor(ret, "vServ");
        r.vBCRet = Valor(ret, "vBCRet");
        r.vICMSRet = Valor(ret, "vICMSRet");
        for (const xmlNode* v : Filhos(transp, "vol"))
            r.vol.push_back({Valor(v, "qVol"), Valor(v, "pesoL"), Valor(v, "pesoB"), Bruto(v, "esp")});
    }
    return r;
}

// Each invoice has its own allocation, so the pointer returned stays valid when the vector grows;
// Clear ends it.
TNFe* TNotasFiscais::Add(TNFe nf)
{
    itens_.push_back(std::make_unique<TNFe>(std::move(nf)));
    return itens_.back().get();
}

void TNotasFiscais::Clear()
{
    itens_.clear();
    recusados_.clear();
}

bool TNotasFiscais::LoadFromFile(const std::filesystem::path& arquivo)
{
    try {
        // The error_code form keeps a missing file from raising the library's own exception, so
        // the reason kept is the text below.
        std::error_code ec;
        const auto tamanho = std::filesystem::file_size(arquivo, ec);
        if (ec)
            throw std::runtime_error("Arquivo não encontrado");
        if (tamanho > kTamanhoMaximoNFe)
            throw std::runtime_error("Arquivo XML maior que o limite aceito");
        std::ifstream f(arquivo, std::ios::binary);
        if (!f)
            throw std::runtime_error("Arquivo não pode ser aberto");
        std::string xml(static_cast<std::size_t>(tamanho), '\0');
        f.read(xml.data(), static_cast<std::streamsize>(xml.size()));
        // Cut to the bytes really read, in case the file became shorter after its size was taken.
        xml.resize(static_cast<std::size_t>(f.gcount()));
        TNFe nf = LerNFe(xml);
        nf.NomeArq = arquivo.string();
        Add(std::move(nf));
        return true;
    } catch (const std::exception& e) {
        recusados_.push_back({arquivo, e.what()});
        return false;
    }
}

int TNotasFiscais::LoadFromFolder(const std::filesystem::path& pasta)
{
    std::vector<std::filesystem::path> arquivos;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".xml")
            arquivos.push_back(it->path());
    }
    // A failure while listing is recorded against the folder itself, and the files found before it
    // are still loaded.
    if (ec)
        recusados_.push_back({pasta, "Pasta não pode ser lida: " + ec.message()});
    // A directory iterator gives no particular order, so the name order is made here.
    std::sort(arquivos.begin(), arquivos.end());
    int carregados = 0;
    for (const auto& a : arquivos)
        carregados += LoadFromFile(a) ? 1 : 0;
    return carregados;
}

} // namespace fisc::nfe
