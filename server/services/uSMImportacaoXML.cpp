/*
 * Holds the steps that imports of signed fiscal XML share, from the uploaded bytes to the inserted
 * row. BytesDoUpload decodes the request, ConfereTextoImportado bounds the text and checks that it
 * parses, and ConfereAssinatura returns the certificate that ConfereCertificado then needs, so the
 * signature is checked first. ConfereProtocolo ties the authorisation to the signed content. A
 * check refuses by throwing, and ExecutaImportacao, which runs the whole import under one
 * process-wide lock, rolls back on that. CustoImportacao is registered at start-up to estimate
 * what such a request will need.
 */
#include "server/services/uSMImportacaoXML.h"

#include "common/IniFile.h"
#include "fiscal/core/FiscSSLXml.h"
#include "fiscal/core/FiscSSLXmlSign.h"
#include "platform/firebird/Query.h"
#include "server/core/CustoRequisicao.h"
#include "server/core/LogServidor.h"
#include "server/core/uConfigServidor.h"
#include "server/core/uServerMethods.h"

#include <libxml/xmlreader.h>
#include <malloc.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <chrono>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace trandor::server {

// One lock for the whole process, created on first use. It is recursive so that a thread already
// holding it can enter ExecutaImportacao without blocking on itself.
std::recursive_mutex& TravaImportadores()
{
    static std::recursive_mutex trava;
    return trava;
}

bool ExecutaImportacao(TfServerMethods& chamada, const std::function<bool()>& importa)
{
    // Taken before the transaction is fetched and held past the commit or rollback, so one
    // import's rows are settled before the next import in this process starts.
    std::lock_guard<std::recursive_mutex> trava(TravaImportadores());
    platform::firebird::Transaction& tx = chamada.FDTransaction();
    bool ok = false;
    try {
        ok = importa();
    } catch (...) {
        // The import's own failure is what the caller is told, even when the
        // engine that failed under it cannot roll back either.
        try {
            tx.rollback();
        } catch (...) {
        }
        throw;
    }
    // A false result is an import that ended without an exception but must leave nothing behind,
    // so it is rolled back like a failure.
    if (ok)
        tx.commit();
    else
        tx.rollback();
    return ok;
}

// Sorts the failures of one step of an import: a refusal and an engine fault go on to the caller,
// while other standard exceptions are logged under nome and become false. The caller has to pass
// that false on for ExecutaImportacao to roll back.
bool BlocoImportacao(const char* nome, const std::function<bool()>& bloco)
{
    try {
        // The refusal is caught ahead of the general handler so that its text reaches the user
        // instead of being reduced to false.
        return bloco();
    } catch (const ImportacaoRecusada&) {
        throw;
    } catch (const platform::firebird::FirebirdError& e) {
        // The engine or its files failed (a full disk): no fault of the
        // document, answered with its reason as every write is.
        if (e.engineFault() != platform::firebird::EngineFault::None)
            throw;
        LogErro(std::string("Erro inesperado. Contate a Quorvel Sistemas - ") + nome + ": " + e.what());
        return false;
    } catch (const std::exception& e) {
        LogErro(std::string("Erro inesperado. Contate a Quorvel Sistemas - ") + nome + ": " + e.what());
        return false;
    }
}

namespace {

// The text handed to the reader piece by piece where it lies (reading from
// memory would first copy it whole).
struct TextoEmPartes {
    // Points at the caller's string without owning it, so the string must outlive the reader.
    const std::string* texto;
    std::size_t lido = 0;
};

// The libxml2 read callback. It copies at most what is left and returns 0 at the end, which
// libxml2 takes as end of input: 10000 bytes read through a 4000-byte buffer come as 4000, 4000,
// 2000 and 0.
int LeParte(void* contexto, char* buffer, int tamanho)
{
    auto& t = *static_cast<TextoEmPartes*>(contexto);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(tamanho, 0)), t.texto->size() - t.lido);
    std::memcpy(buffer, t.texto->data() + t.lido, n);
    t.lido += n;
    return static_cast<int>(n);
}

// Nothing to release, since the text belongs to the caller; 0 reports success to libxml2.
int FechaTexto(void*) { return 0; }

// The first error the parser reports while the text is read.
void GuardaErro(void* destino, xmlErrorPtr e)
{
    auto& msg = *static_cast<std::string*>(destino);
    if (msg.empty() && e && e->message)
        msg = e->message;
}

// Well-formed, with a root element, no DOCTYPE, not nested past the
// parser's depth: the text read as a stream, each node let go once passed,
// so no tree of the document is ever built. Empty when so, else the reason.
std::string FalhaDeLeitura(const std::string& xml)
{
    fisc::InicializarBibliotecasXml();
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return "XML grande demais";
    TextoEmPartes partes{&xml};
    // NONET keeps the parser off the network, and the other two options stop it from printing
    // messages. XML_PARSE_HUGE is left out on purpose of the limits: without it libxml2 keeps its
    // built-in cap on nesting depth.
    xmlTextReaderPtr r = xmlReaderForIO(LeParte, FechaTexto, &partes, nullptr, nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!r)
        return "Sem memória para ler o XML";
    std::string msg;
    xmlTextReaderSetStructuredErrorHandler(r, GuardaErro, &msg);
    bool raiz = false, doctype = false;
    int ret = 0;
    // Reads to the end even when a DOCTYPE has been seen, because a fault further on must still be
    // found. The reader returns 1 for a node, 0 at the end and a negative number on error, so
    // malformed text is reported ahead of a DOCTYPE or a missing root.
    while ((ret = xmlTextReaderRead(r)) == 1) {
        const int tipo = xmlTextReaderNodeType(r);
        raiz = raiz || tipo == XML_READER_TYPE_ELEMENT;
        doctype = doctype || tipo == XML_READER_TYPE_DOCUMENT_TYPE;
    }
    xmlFreeTextReader(r);
    if (ret < 0) {
        // Parser messages usually end in a line break, which would split the answer's text.
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        return msg.empty() ? "XML inválido" : msg;
    }
    if (doctype)
        return "XML com declaração DOCTYPE não é aceito";
    if (!raiz)
        return "XML sem elemento raiz";
    return {};
}

} // namespace

std::string ConfereTextoImportado(std::string xml, const std::vector<std::string>& fins)
{
    // Measured on the whole text, before any cut, so trailing documents count towards the limit
    // too.
    if (xml.size() > kTamanhoMaximoXML)
        throw ErroRequisicao("XML maior que o limite de " + std::to_string(kTamanhoMaximoXML / (1024 * 1024)) + " MB");
    // A plain text search, so these words are refused even inside a comment or after the first
    // document. In an encoding such as UTF-16 the bytes would not match; there the DOCTYPE check
    // in FalhaDeLeitura applies.
    if (xml.find("<!DOCTYPE") != std::string::npos || xml.find("<!ENTITY") != std::string::npos)
        throw ErroRequisicao("XML com declaração DOCTYPE ou ENTITY não é aceito");
    std::string primeiro = PrimeiroDocumento(std::move(xml), fins);
    if (const std::string msg = FalhaDeLeitura(primeiro); !msg.empty())
        throw ErroRequisicao("XML inválido: " + msg);
    return primeiro;
}

// Cuts after the first closing tag of fins that occurs anywhere, in the order of the list and not
// of the text, so the order of fins matters. With fins {"</a>"}, "<a></a><a></a>" has the tag at 3
// and is cut to its first 7 bytes. Text with none of the tags comes back whole, for the parser to
// judge.
std::string PrimeiroDocumento(std::string xml, const std::vector<std::string>& fins)
{
    for (const auto& fim : fins) {
        const auto p = xml.find(fim);
        if (p == std::string::npos)
            continue;
        const auto f = p + fim.size();
        // Only blanks after it: the text is one document, kept whole.
        if (xml.find_first_not_of(" \t\r\n", f) != std::string::npos) {
            xml.resize(f);
            // resize alone keeps the old capacity; this asks for the memory of the dropped
            // documents back.
            xml.shrink_to_fit();
        }
        return xml;
    }
    return xml;
}

std::string SemBOM(std::string xml)
{
    // On a text shorter than three bytes compare just sees a difference, so no length check is
    // needed.
    if (xml.compare(0, 3, "\xEF\xBB\xBF") == 0)
        xml.erase(0, 3);
    return xml;
}

namespace {

// `n` bytes from their decimal text ("60, 63, 120"); nullopt when there are
// fewer or a piece is not a number from 0 to 255.
std::optional<std::string> BytesDoTexto(std::string_view t, std::size_t n)
{
    // Each number takes at least a digit and, but for the last, a comma, so n cannot exceed this
    // bound. The test stops a huge count from reaching reserve; a count that is only slightly too
    // high is caught in the loop.
    if (n > t.size() / 2 + 1)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(n);
    std::size_t i = 0;
    while (bytes.size() < n) {
        while (i < t.size() && t[i] == ' ')
            ++i;
        int v = 0, digitos = 0;
        // Stopping after four digits keeps v at 9999 or less, so it cannot overflow; the range
        // check or the missing comma then refuses the piece. "0060" is still read as 60.
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && digitos < 4) {
            v = v * 10 + (t[i++] - '0');
            ++digitos;
        }
        while (i < t.size() && t[i] == ' ')
            ++i;
        if (digitos == 0 || v > 255 || (i < t.size() && t[i] != ','))
            return std::nullopt;
        bytes.push_back(static_cast<char>(v));
        // At the end of the text this steps past it, and a further round then finds no digit and
        // fails: "60, 63" with n = 3 gives nullopt. With n = 2, "60, 63, 120" gives two bytes and
        // the rest is not read.
        ++i;   // the comma (or the end)
    }
    return bytes;
}

// Accepts the count as a JSON integer or as text, with -1 standing for unusable until the end.
// stoll stops at the first character it cannot read, so comparing usados with the length refuses
// "12x".
std::optional<std::size_t> Contagem(const nlohmann::json& v)
{
    int64_t n = -1;
    if (v.is_number_integer())
        n = v.get<int64_t>();
    else if (v.is_string())
        try {
            std::size_t usados = 0;
            const std::string t = v.get<std::string>();
            n = std::stoll(t, &usados);
            if (usados != t.size())
                n = -1;
        } catch (const std::exception&) {
            n = -1;
        }
    if (n < 0)
        return std::nullopt;
    return static_cast<std::size_t>(n);
}

} // namespace

std::optional<std::string> BytesDoUpload(std::string_view corpo)
{
    // ["60, 63, 120, …", 1234, "nome.xml"]: the first text is read where it
    // lies in the request; the count and the name (JSON escapes and all) by
    // the JSON reader. A first text with escapes (valid JSON, though no client
    // writes one) is read by the JSON reader as a whole.
    std::size_t i = 0;
    auto brancos = [&] {
        while (i < corpo.size() && (corpo[i] == ' ' || corpo[i] == '\t' || corpo[i] == '\r' || corpo[i] == '\n'))
            ++i;
    };
    brancos();
    if (i >= corpo.size() || corpo[i++] != '[')
        return std::nullopt;
    brancos();
    if (i >= corpo.size() || corpo[i++] != '"')
        return std::nullopt;
    const std::size_t inicio = i;
    const std::size_t fim = corpo.find('"', i);
    if (fim == std::string_view::npos)
        return std::nullopt;
    const std::string_view texto = corpo.substr(inicio, fim - inicio);
    // An escaped quote would end the search above too early, but its backslash then lies inside
    // texto, so such a request takes this path and is parsed whole.
    if (texto.find('\\') != std::string_view::npos) {
        try {
            const auto todo = nlohmann::json::parse(corpo);
            if (!todo.is_array() || todo.size() != 3 || !todo[0].is_string() || !todo[2].is_string())
                return std::nullopt;
            const auto n = Contagem(todo[1]);
            return n ? BytesDoTexto(todo[0].get_ref<const std::string&>(), *n) : std::nullopt;
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    i = fim + 1;
    brancos();
    if (i >= corpo.size() || corpo[i++] != ',')
        return std::nullopt;
    nlohmann::json resto;
    try {
        // The opening bracket replaces the part already read: 1234, "nome.xml"] becomes [1234,
        // "nome.xml"]. The parser rejects anything after the closing bracket. The name has to be
        // text but is not used further.
        resto = nlohmann::json::parse("[" + std::string(corpo.substr(i)));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!resto.is_array() || resto.size() != 2 || !resto[1].is_string())
        return std::nullopt;
    const auto n = Contagem(resto[0]);
    return n ? BytesDoTexto(texto, *n) : std::nullopt;
}

fisc::TAssinaturaDocumento ConfereAssinatura(const std::string& xml, const std::string& raiz,
                                             const std::string& grupo, const std::string& protocolo,
                                             const std::string& documento)
{
    fisc::TAssinaturaDocumento a;
    std::string msg;
    if (!fisc::VerificarAssinaturaDocumento(xml, raiz, grupo, protocolo, a, msg))
        throw ImportacaoRecusada("Assinatura do " + documento + " não confere: " + msg);
    return a;
}

// Chosen for a temporary or moved string and lets the verifier take the text over, so the caller
// must not rely on its contents afterwards. Use the other overload when the text is still needed.
fisc::TAssinaturaDocumento ConfereAssinatura(std::string&& xml, const std::string& raiz, const std::string& grupo,
                                             const std::string& protocolo, const std::string& documento)
{
    fisc::TAssinaturaDocumento a;
    std::string msg;
    const bool ok = fisc::VerificarAssinaturaDocumento(std::move(xml), raiz, grupo, protocolo, a, msg);
    // The tree's many small blocks, freed, would otherwise stay in the process.
    ::malloc_trim(0);
    if (!ok)
        throw ImportacaoRecusada("Assinatura do " + documento + " não confere: " + msg);
    return a;
}

// Parks the text in a temporary file so that it does not occupy memory while the import works, and
// empties the caller's string. If the file cannot be written the text stays in memory instead,
// marked by an empty arquivo_, which the destructor and Texto both test.
TextoGuardado::TextoGuardado(const TfServerMethods& chamada, std::string&& texto)
{
    static std::atomic<unsigned long> sequencia{0};
    const auto pasta = chamada.Diretorios().DirTemporarios;
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    // The process id separates servers sharing the folder and the atomic counter separates
    // threads, as in importacao-4321-1.xml and importacao-4321-2.xml. A failure to create the
    // folder is not tested above because the write then fails.
    arquivo_ = pasta / ("importacao-" + std::to_string(::getpid()) + "-" + std::to_string(++sequencia) + ".xml");
    if (!GravaArquivoSoDoDono(arquivo_, texto)) {
        // Removes what a failed write may have left behind.
        std::filesystem::remove(arquivo_, ec);
        arquivo_.clear();
        texto_ = std::move(texto);
        return;
    }
    // Swapping with an empty string releases the buffer, which clear() would normally keep.
    std::string().swap(texto);
}

TextoGuardado::~TextoGuardado()
{
    std::error_code ec;
    if (!arquivo_.empty())
        std::filesystem::remove(arquivo_, ec);
}

// Reads the file anew on each call and returns a fresh copy, so keep the result if it is needed
// more than once.
std::string TextoGuardado::Texto() const
{
    if (arquivo_.empty())
        return texto_;
    std::ifstream in(arquivo_, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed but not at its end, so this throws
    // instead of returning an empty XML.
    if (!in.good() && !in.eof())
        throw std::runtime_error("O XML importado não pôde ser lido de volta do arquivo temporário");
    return s;
}

namespace {

std::string digitos(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9')
            r += c;
    return r;
}

// The instant of a fiscal date-time (its own offset; the Brasília offset
// when it has none).
std::chrono::system_clock::time_point instante(const fisc::TDataHoraFuso& d)
{
    // Stays at -03:00 when the offset is absent or unreadable. "-03:00" takes "03" and "00" and
    // gives -10800 seconds.
    int fuso = -3 * 3600;
    if (d.Fuso.size() == 6 && (d.Fuso[0] == '+' || d.Fuso[0] == '-')) {
        try {
            fuso = (std::stoi(d.Fuso.substr(1, 2)) * 3600 + std::stoi(d.Fuso.substr(4, 2)) * 60) *
                   (d.Fuso[0] == '-' ? -1 : 1);
        } catch (const std::exception&) {
        }
    }
    const auto& v = d.Valor;
    // 25569 is the day serial counted as zero, and subtracting the offset turns local time into
    // UTC. Serial 25570 at 00:00:00 with -03:00 gives 86400 + 10800 = 97200 seconds.
    const int64_t s = (v.date.serial() - 25569) * 86400 + v.time.hour * 3600 + v.time.minute * 60 + v.time.second -
                      fuso;
    return std::chrono::system_clock::time_point{std::chrono::seconds{s}};
}

} // namespace

// Returns true when the chain was verified and false when no authorities are configured; every
// refusal is an exception. AceitoSemCadeia builds the result with the warning that fits the false
// case.
bool ConfereCertificado(const TfServerMethods& chamada, const fisc::TAssinaturaDocumento& assinatura,
                        const std::string& emitente, const fisc::TDataHoraFuso& assinadoEm,
                        const std::string& documento)
{
    const std::string cnpj = digitos(emitente);
    const std::string doCertificado = digitos(assinatura.Certificado.CNPJ);
    // Both numbers must have 14 digits, but just the first 8 are compared, so a certificate of
    // 12345678000195 may sign for the issuer 12345678000276.
    if (cnpj.size() != 14 || doCertificado.size() != 14 || cnpj.compare(0, 8, doCertificado, 0, 8) != 0)
        throw ImportacaoRecusada("O certificado que assinou o " + documento + " não pertence ao emitente (CNPJ " +
                                 (cnpj.empty() ? std::string("não informado") : cnpj) + ")");
    const auto ini = trandor::IniFile(chamada.Diretorios().arquivoBD(), false);
    std::string bundle = ini.ReadString("DADOS", "CA_ICP_BRASIL");
    if (bundle.find_first_not_of(" \t") == std::string::npos)
        return false;
    const std::filesystem::path caminho = CaminhoDoBDIni(chamada.Diretorios(), bundle);
    // A bundle that is configured but missing refuses the import; it does not fall back to the
    // unverified case above.
    if (std::string falta = ArquivoFaltando(caminho, "CA_ICP_BRASIL"); !falta.empty())
        throw ImportacaoRecusada("Certificado do " + documento + " não verificado: " + falta);
    std::string msg;
    // The instant of signing is passed, not the current time, so the chain is judged for the
    // moment the document was signed.
    if (!fisc::VerificarCadeiaCertificado(assinatura.CertificadoDER, caminho.string(), instante(assinadoEm), msg))
        throw ImportacaoRecusada("Certificado do " + documento + " recusado: " + msg);
    return true;
}

const char* const kAvisoCadeiaNaoVerificada =
    "Cadeia do certificado não verificada: o servidor não tem as autoridades certificadoras ICP-Brasil"
    " (CA_ICP_BRASIL no BD.ini); o documento foi aceito pelo CNPJ do certificado";

ResultadoImportacao AceitoSemCadeia(const std::string& documento, int64_t empresa, const std::string& cnpjCertificado)
{
    LogInfo("Aviso: " + documento + " importado na empresa " + std::to_string(empresa) +
            " sem verificar a cadeia do certificado (CA_ICP_BRASIL não definido no BD.ini): aceito pelo CNPJ " +
            digitos(cnpjCertificado) + " do certificado");
    return {true, kAvisoCadeiaNaoVerificada};
}

std::vector<std::string> RespostaImportacao(TfServerMethods& chamada, const ResultadoImportacao& r)
{
    if (r.importado && !r.aviso.empty())
        chamada.AdicionaCabecalho(kCabecalhoAviso, nlohmann::json(r.aviso).dump(-1, ' ', true));
    return {r.importado ? "true" : "false"};
}

namespace {
const bool custoRegistrado = (RegistraCustoRequisicao(&CustoImportacao), true);
} // namespace

std::size_t CustoImportacao(std::string_view metodoHttp, std::string_view caminho, std::size_t tamanho)
{
    // "/datasnap/rest/<class>/<method>/…", the method maybe between quotes (%22).
    auto segmento = [&](std::size_t n) {
        // Walks to the slash before segment n, counting from 0, and yields an empty text when the
        // path is shorter. In /datasnap/rest/TfSMCTe/%22ImportaCTe%22/x, segment 3 becomes
        // importacte, in lower case and without the quotes.
        std::size_t p = 0;
        for (std::size_t k = 0; k <= n; ++k) {
            p = caminho.find('/', p);
            if (p == std::string_view::npos)
                return std::string();
            ++p;
        }
        std::string s(caminho.substr(p, caminho.find('/', p) == std::string_view::npos ? std::string_view::npos
                                                                                        : caminho.find('/', p) - p));
        for (auto& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s.size() > 6 && s.compare(0, 3, "%22") == 0 && s.compare(s.size() - 3, 3, "%22") == 0)
            s = s.substr(3, s.size() - 6);
        return s;
    };
    const std::string classe = segmento(2), metodo = segmento(3);
    if (segmento(0) != "datasnap" || segmento(1) != "rest" || (classe != "tfsmcte" && classe != "tfsmmdfe"))
        return 0;
    // The products below are capped at this maximum, since an overflow would wrap to a small cost.
    // An upload of 10 MB counts as 20 MB.
    const auto maximo = std::numeric_limits<std::size_t>::max();
    // The upload form is about four bytes of text per byte of the file: its
    // text while the bytes are read from it, then the import's own peak.
    if (metodoHttp == "POST" && (metodo == "importacte_arquivoxml" || metodo == "importamdfe_arquivoxml"))
        return tamanho > maximo / 2 ? maximo : tamanho * 2;
    // The XML as its own text (a path segment, a JSON text): the request,
    // the decoded argument and the import's peak over it.
    if (metodo == "importacte" || metodo == "importacte_ansi" || metodo == "importaevento" ||
        metodo == "importamdfe")
        return tamanho > maximo / (kPesoImportacao + 2) ? maximo : tamanho * (kPesoImportacao + 2);
    return 0;
}

void ConfereProtocolo(const std::string& id, const std::string& prefixo, const std::string& chave, int cStat,
                      const std::string& nProt, const std::string& digVal, const std::string& digest,
                      const std::string& documento)
{
    if (nProt.empty() || chave.empty())
        throw ImportacaoRecusada(documento + " sem protocolo de autorização");
    if (cStat != 100 && cStat != 150)
        throw ImportacaoRecusada(documento + " não autorizado (cStat " + std::to_string(cStat) + ")");
    // The Id is the prefix followed by the key, so a protocol issued for another key is refused
    // here.
    if (id != prefixo + chave)
        throw ImportacaoRecusada("Protocolo de autorização não corresponde à chave do " + documento);
    // Base64 text may be wrapped over lines, so blanks are dropped from digVal. digest is compared
    // as it comes and must hold none.
    std::string dv;
    for (char c : digVal)
        if (!std::isspace(static_cast<unsigned char>(c)))
            dv += c;
    // Matching digests bind the protocol to the signed content itself, not just to the key.
    if (dv.empty() || dv != digest)
        throw ImportacaoRecusada("Protocolo de autorização não corresponde ao " + documento +
                                 " assinado (digVal difere do DigestValue)");
}

void ConfereEmpresa(platform::firebird::Transaction& tx, int64_t empresa)
{
    platform::firebird::Query q(tx, "SELECT FIRST 1 1 FROM EMPRESAS WHERE EMPRESAS_ID = :EMP");
    q.set("EMP", platform::dataset::Value{empresa});
    if (q.open().isEmpty())
        throw ErroRequisicao("O registro informado no campo Empresa não existe.");
}

// Builds the statement from the fields present: A and B give (A, B) VALUES (:P0, :P1). Table, key
// and column names are joined into the SQL and must come from the program, while the values go in
// as parameters. At least one field is needed, and the commit is left to the caller.
int64_t InsereImportado(platform::firebird::Transaction& tx, const std::string& tabela, const std::string& chave,
                        const CamposLinha& campos)
{
    std::string colunas, valores;
    for (std::size_t i = 0; i < campos.campos().size(); ++i) {
        colunas += (i ? ", " : "") + campos.campos()[i].first;
        valores += std::string(i ? ", " : "") + ":P" + std::to_string(i);
    }
    platform::firebird::Query q(tx, "INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores +
                                        ") RETURNING " + chave);
    for (std::size_t i = 0; i < campos.campos().size(); ++i)
        q.set("P" + std::to_string(i), campos.campos()[i].second);
    q.execute();
    // std::get throws if the returned key is not an int64_t, so a wrong key column fails the
    // import instead of yielding a false id.
    return std::get<int64_t>(q.returnedValue(chave));
}

} // namespace trandor::server
