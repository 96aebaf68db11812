/*
 * Builds an XML document as text, piece by piece, and can fill a delimited-text layout alongside
 * it. wGrupo opens and closes elements, wCampo converts, checks and writes values, and problems go
 * to ListaDeAlertas without stopping the writing. When ElementosLidos is set, niveisLidos_ follows
 * the position in that read document, so an unchanged field goes out with the text it was read
 * with. Calls must come in document order, because indentation, alert trail, read position and
 * IDNivel carry over from one to the next. LimparArquivo has to run before a new document.
 */
#include "fiscal/core/fdlGerador.h"

#include "fiscal/core/FiscValidador.h"

#include <cmath>
#include <fstream>

#include "fiscal/core/FiscElementosLidos.h"
#include "fiscal/core/FiscTextoUtil.h"
#include "fiscal/core/FiscValidador.h"
#include "fiscal/core/fdlAuxiliar.h"

namespace fisc {

namespace {

constexpr std::string_view kTrema = "\xC2\xA8";  // "¨" closes a field name of the text layout

// wCampo later recognises this text by comparison, so that no value is appended to it.
const std::string kNenhumValor = "Nenhum valor informado";
const std::string kMenorMinimo = "Tamanho menor que o mínimo permitido";
const std::string kMaiorMaximo = "Tamanho maior que o máximo permitido";
const std::string kConteudoInvalido = "Conteúdo inválido";

// True when texto begins with one of the entries that '|' separates in the list. It is a prefix
// match: an entry det also matches detPag. Empty entries are skipped, since they would match
// everything.
bool comecaComEntrada(std::string_view texto, std::string_view lista)
{
    std::size_t ini = 0;
    while (ini <= lista.size()) {
        std::size_t fim = lista.find('|', ini);
        if (fim == std::string_view::npos) fim = lista.size();
        std::string_view entrada = lista.substr(ini, fim - ini);
        if (!entrada.empty() && texto.substr(0, entrada.size()) == entrada) return true;
        ini = fim + 1;
    }
    return false;
}

// A default Date stands for no date; wCampo treats it as an empty value.
bool dataZero(const trandor::Date& d) { return d == trandor::Date{}; }

// Undoes sincronizarTXT: the '\r' after the last row adds no empty row, while an empty row in the
// middle is kept.
std::vector<std::string> dividirLinhas(const std::string& s)
{
    std::vector<std::string> r;
    std::size_t ini = 0;
    while (ini < s.size()) {
        std::size_t fim = s.find('\r', ini);
        if (fim == std::string::npos) fim = s.size();
        r.push_back(s.substr(ini, fim - ini));
        ini = fim + 1;
    }
    return r;
}

// A decimal or whole number of a field ("-12", "1500", "1500.5"); false for
// any other text.
bool NumeroDoCampo(std::string_view texto, long double& valor)
{
    const std::string t = Trim(texto);
    if (t.empty()) return false;
    std::size_t i = 0;
    bool negativo = false;
    if (t[0] == '-' || t[0] == '+') {
        negativo = t[0] == '-';
        i = 1;
    }
    // escala stays 0 until the point is met and then divides each digit: in 1500.5 the last 5 adds
    // 5/10. A second point finds escala set and the text is refused.
    long double r = 0, escala = 0;
    bool digito = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digito = true;
            if (escala == 0)
                r = r * 10 + (c - '0');
            else {
                r += (c - '0') / escala;
                escala *= 10;
            }
        } else if (c == '.' && escala == 0) {
            escala = 10;
        } else {
            return false;
        }
    }
    valor = negativo ? -r : r;
    return digito;
}

} // namespace

// Counter of the children named filho under this level, created at 0 on first use, so callers can
// increment or assign it at once.
int& TGerador::TNivelLido::Ocorrencias(const std::string& filho)
{
    for (auto& [nome, n] : filhos)
        if (nome == filho) return n;
    filhos.emplace_back(filho, 0);
    return filhos.back().second;
}

// Number, from 1, that the next child of this name gets under the innermost open level. It only
// looks; wGrupo and wCampo advance the counter.
int TGerador::ProximaOcorrencia(std::string_view nome) const
{
    if (niveisLidos_.empty()) return 1;
    for (const auto& [filho, n] : niveisLidos_.back().filhos)
        if (filho == nome) return n + 1;
    return 1;
}

// Path in the read document of an element about to be written; empty means there is nothing to
// compare with. At the top, or under a level without a path, only a name accepted by Ancora starts
// one, so tracking can begin inside outer wrapper groups. Below that, the parent's path grows by
// one step.
std::string TGerador::CaminhoLido(std::string_view nome, int ocorrencia) const
{
    if (!ElementosLidos) return {};
    if (niveisLidos_.empty() || niveisLidos_.back().caminho.empty())
        return ElementosLidos->Ancora(nome) ? TElementosLidos::Passo(nome, 1) : std::string();
    return niveisLidos_.back().caminho + "/" + TElementosLidos::Passo(nome, ocorrencia);
}

// Asks about the occurrence wGrupo would write next, so it has to be called before the group is
// opened; afterwards the count and the innermost level have moved on.
bool TGerador::GrupoLido(std::string_view TAG) const
{
    const std::string nome = Trim(TAG);
    const std::string caminho = CaminhoLido(nome, ProximaOcorrencia(nome));
    return !caminho.empty() && ElementosLidos->Existe(caminho);
}

// Like GrupoLido, this looks at the next occurrence and must precede the wGrupo call. Null when
// the element has no path.
const std::string* TGerador::AtributoLido(std::string_view TAG, std::string_view Atributo) const
{
    const std::string nome = Trim(TAG);
    const std::string caminho = CaminhoLido(nome, ProximaOcorrencia(nome));
    return caminho.empty() ? nullptr : ElementosLidos->Atributo(caminho, Atributo);
}

// The read document's text of the field about to be written, when the value
// being written is still the one it holds (the same text, number, date).
const std::string* TGerador::TextoLido(TdfeTipoCampo Tipo, const std::string& tag, const std::string& conteudo)
{
    const std::string caminho = CaminhoLido(tag, ProximaOcorrencia(tag));
    if (caminho.empty()) return nullptr;
    const std::string* lido = ElementosLidos->Texto(caminho);
    if (!lido) return nullptr;
    using T = TdfeTipoCampo;
    switch (Tipo) {
    case T::tcInt: case T::tcInt64:
    case T::tcDe1: case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10: {
        // Numbers are compared at the field's own precision: with two decimals, 10.50 and a read
        // 10.5 both become 1050, so the read spelling is kept. Text that NumeroDoCampo refuses,
        // such as one with a decimal comma, gives null and the field is written afresh.
        long double a = 0, b = 0;
        if (!NumeroDoCampo(conteudo, a) || !NumeroDoCampo(*lido, b)) return nullptr;
        const int casas = Tipo == T::tcInt || Tipo == T::tcInt64 ? 0 : CasasDecimais(Tipo);
        long double escala = 1;
        for (int i = 0; i < casas; ++i) escala *= 10;
        return std::round(a * escala) == std::round(b * escala) ? lido : nullptr;
    }
    default: {
        // A parser reads a line break written as CR LF as LF.
        auto quebras = [](std::string t) {
            // CR LF has to go first; replacing lone CR first would turn each pair into two line
            // feeds.
            t = SubstituirTodos(std::move(t), "\r\n", "\n");
            return SubstituirTodos(std::move(t), "\r", "\n");
        };
        return quebras(Trim(conteudo)) == quebras(Trim(*lido)) ? lido : nullptr;
    }
    }
}

// Forgets the previous document's output, alerts and position, while ElementosLidos stays. The
// text layout is cleared too, so it must be loaded after this call for the delimited output to
// work.
void TGerador::LimparArquivo()
{
    ArquivoFormatoXML.clear();
    ArquivoFormatoTXT.clear();
    LayoutArquivoTXT.clear();
    ListaDeAlertas.clear();
    linhasTXT_.clear();
    tagNivel_.clear();
    IDNivel.clear();
    Opcoes.nivelIdentacao_ = 0;
    niveisLidos_.clear();
}

std::string TGerador::identacao() const
{
    if (!Opcoes.IdentarXML) return {};
    int n = Opcoes.TamanhoIdentacao * Opcoes.nivelIdentacao_;
    return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta)
{
    // A blank message records nothing, which lets wCampo call this after its checks without
    // testing the result.
    if (Trim(Alerta).empty()) return;
    std::string linha = Opcoes.FormatoAlerta;
    linha = SubstituirTodos(std::move(linha), "%TAGNIVEL%", tagNivel_);
    linha = SubstituirTodos(std::move(linha), "%TAG%", TAG);
    linha = SubstituirTodos(std::move(linha), "%ID%", ID);
    linha = SubstituirTodos(std::move(linha), "%MSG%", Alerta);
    linha = SubstituirTodos(std::move(linha), "%DESCRICAO%", Trim(Descricao));
    ListaDeAlertas.push_back(std::move(linha));
}

void TGerador::wTexto(std::string_view Texto) { ArquivoFormatoXML += Texto; }

// Writes one opening or closing tag; a leading slash in TAG means closing, and Prefixo goes after
// that slash. Identar must be the same in the opening and closing calls, or the indentation level
// drifts for the rest of the document.
void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar)
{
    const bool fechamento = !TAG.empty() && TAG.front() == '/';
    std::string texto = fechamento ? "/" + Prefixo + std::string(TAG.substr(1)) : Prefixo + std::string(TAG);
    // An empty element ("tag/") counts as an opening tag, as it always has:
    // writers that use one list it in FIgnorarTagIdentacao to keep the indentation.

    gtNivel(ID);

    if (ElementosLidos) {
        // Read paths use the bare name, without Prefixo, slash or attributes, hence the cut at the
        // first space.
        std::string nome = Trim(fechamento ? TAG.substr(1) : TAG);
        nome = nome.substr(0, nome.find(' '));
        if (fechamento) {
            // Closing searches from the innermost level outwards and drops the match together with
            // levels left open inside it. A name that is not open changes nothing.
            for (std::size_t i = niveisLidos_.size(); i-- > 0;)
                if (niveisLidos_[i].nome == nome) {
                    niveisLidos_.resize(i);
                    break;
                }
        } else {
            const bool vazio = !nome.empty() && nome.back() == '/';
            if (vazio) nome.pop_back();
            // Number and path are taken before the counter moves and the level is pushed; later,
            // the number would be one too high and the path would hang under the element itself.
            // An empty element is counted but opens no level.
            const int n = ProximaOcorrencia(nome);
            std::string caminho = CaminhoLido(nome, n);
            if (!niveisLidos_.empty()) niveisLidos_.back().Ocorrencias(nome) = n;
            if (!vazio) niveisLidos_.push_back({nome, std::move(caminho), {}});
        }
    }

    // First attribute to the delimited-text output.
    std::size_t ig = texto.find("=\"");
    if (ig == std::string::npos) ig = texto.find("= \"");
    if (ig != std::string::npos) {
        // The name lies between the first space and the next '=', the value between the first two
        // quotes: det nItem="1" fills the field nItem with 1. gtNivel has already run, so gtCampo
        // looks in the rows of this group.
        std::size_t branco = texto.find(' ');
        std::size_t igual = branco == std::string::npos ? std::string::npos : texto.find('=', branco);
        std::size_t a1 = texto.find('"');
        std::size_t a2 = a1 == std::string::npos ? std::string::npos : texto.find('"', a1 + 1);
        if (igual != std::string::npos && a2 != std::string::npos)
            gtCampo(Trim(texto.substr(branco + 1, igual - branco - 1)), texto.substr(a1 + 1, a2 - a1 - 1));
    }

    // tagNivel_ is the trail of open tags that alerts show for %TAGNIVEL%. A closing text keeps
    // its slash here, so a list entry needs the slash to match one.
    if (!comecaComEntrada(texto, FIgnorarTagNivel)) {
        if (!fechamento) {
            tagNivel_ += "<" + texto + ">";
        } else {
            std::string nome = texto.substr(1);
            // Searching by the start of the tag also finds one opened with attributes, such as det
            // nItem="1", and the trail is cut from there to its end. The test covers three
            // letters, so closing any group whose name begins with det does the same.
            if (nome.substr(0, 3) == "det") {
                std::size_t p = tagNivel_.find("<det");
                if (p != std::string::npos) tagNivel_.erase(p);
            } else {
                std::size_t p = tagNivel_.find("<" + nome + ">");
                if (p != std::string::npos) tagNivel_.erase(p, nome.size() + 2);
            }
        }
    }

    // A closing tag steps back before it is written, to line up with its opening tag. A listed
    // opening tag steps back too, cancelling the step forward at the end: from level 2 it is
    // written at 1 and leaves 2.
    if (fechamento && Identar) --Opcoes.nivelIdentacao_;
    if (comecaComEntrada(texto, FIgnorarTagIdentacao)) --Opcoes.nivelIdentacao_;
    if (Opcoes.nivelIdentacao_ < 0) Opcoes.nivelIdentacao_ = 0;

    ArquivoFormatoXML += identacao() + "<" + texto + ">";
    if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";

    if (!fechamento && Identar) ++Opcoes.nivelIdentacao_;
}

// Converts valor by Tipo into conteudo, checks its length against min and max, then writes the
// element. ocorrencias decides presence: negative does nothing, 0 leaves an empty value out, above
// 0 writes the element even when empty. An alert does not hold the element back.
void TGerador::wCampo(TdfeTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
                      int ocorrencias, const TVariante& valor, std::string_view Descricao,
                      bool ParseTextoXML, std::string_view Atributo)
{
    if (ocorrencias < 0) return;
    const std::string id = Trim(ID);
    std::string atributo = Trim(Atributo);
    const std::string tag = Prefixo + Trim(TAG);
    const bool obrigatorio = ocorrencias > 0;

    std::string conteudo;
    bool vazio = false;
    using T = TdfeTipoCampo;
    switch (Tipo) {
    case T::tcStr:
        conteudo = Trim(valor.AsString());
        vazio = conteudo.empty();
        break;
    // Not trimmed, so a text of blanks counts as content here.
    case T::tcStrOrig:
        conteudo = valor.AsString();
        vazio = conteudo.empty();
        break;
    case T::tcEsp:
        conteudo = Trim(valor.AsString());
        vazio = conteudo.empty();
        if (!StrIsNumber(conteudo)) wAlerta(id, tag, Descricao, kConteudoInvalido);
        break;
    case T::tcNumStr:
        conteudo = Trim(valor.AsString());
        // Emptiness is settled before the padding; an empty value filled up with zeros would
        // otherwise pass as given. With min 3, 7 becomes 007.
        vazio = conteudo.empty();
        if (min > 0 && ComprimentoTexto(conteudo) < static_cast<std::size_t>(min))
            conteudo = std::string(static_cast<std::size_t>(min) - ComprimentoTexto(conteudo), '0') + conteudo;
        break;
    case T::tcInt:
    case T::tcInt64: {
        std::string texto = Trim(valor.AsString());
        try {
            int64_t n = TVariante(texto).AsInt64();
            // Text that is not a number, or a tcInt outside 32 bits, becomes 0 through the catch
            // instead of stopping the document.
            if (Tipo == T::tcInt && (n < INT32_MIN || n > INT32_MAX)) throw std::invalid_argument(texto);
            conteudo = std::to_string(n);
        } catch (const std::exception&) {
            conteudo = "0";
        }
        // Zero counts as missing only in an optional field; a mandatory one writes it, so 0 with
        // min 2 gives 00.
        vazio = conteudo == "0" && !obrigatorio;
        if (min > 0 && conteudo.size() < static_cast<std::size_t>(min))
            conteudo = std::string(static_cast<std::size_t>(min) - conteudo.size(), '0') + conteudo;
        break;
    }
    case T::tcDat:
    case T::tcDatCFe:
    case T::tcDatVcto:
    case T::tcDatBol: {
        trandor::DateTime dt = valor.AsDateTime();
        const auto& d = dt.date;
        conteudo = Tipo == T::tcDatVcto || Tipo == T::tcDatBol ? d.formatBr() : d.formatIso();
        if (Tipo == T::tcDatCFe || Tipo == T::tcDatBol) conteudo = OnlyNumber(conteudo);
        // The date itself is tested, because conteudo holds formatted text even for a zero date.
        vazio = dataZero(d);
        break;
    }
    case T::tcDatHor:
    case T::tcDatHorCFe: {
        trandor::DateTime dt = valor.AsDateTime();
        conteudo = dt.formatIso();
        if (Tipo == T::tcDatHorCFe) conteudo = OnlyNumber(conteudo);
        // Only the date decides, so midnight on a real date is still a value.
        vazio = dataZero(dt.date);
        break;
    }
    case T::tcHor:
    case T::tcHorCFe: {
        trandor::DateTime dt = valor.AsDateTime();
        conteudo = dt.time.format();
        if (Tipo == T::tcHorCFe) conteudo = OnlyNumber(conteudo);
        // 00:00:00 counts as no time, so an optional field leaves it out.
        vazio = dt.time.hour == 0 && dt.time.minute == 0 && dt.time.second == 0;
        break;
    }
    case T::tcBoolStr:
        conteudo = valor.AsBoolean() ? "true" : "false";
        // false is a value, so it is written even in an optional field.
        vazio = false;
        break;
    case T::tcDe1: case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10: {
        const int casas = CasasDecimais(Tipo);
        if (!Opcoes.SuprimirDecimais) {
            // The decimal sign takes one character beyond the limits the caller gave: a max of 15
            // admits 16.
            ++min;
            ++max;
        }
        double numero = 0;
        try {
            numero = valor.AsFloat();
            // A Currency goes to FormatarDecimal as it is, not through the double. With
            // SuprimirDecimais a whole value loses its decimals first: 10.00 becomes 10.
            const auto* moeda = std::get_if<trandor::Currency>(&valor.valor());
            if (Opcoes.SuprimirDecimais && std::floor(numero) == numero)
                conteudo = std::to_string(static_cast<long long>(std::llround(numero)));
            else
                conteudo = moeda ? FormatarDecimal(*moeda, casas, Opcoes.DecimalChar)
                                 : FormatarDecimal(numero, casas, Opcoes.DecimalChar);
        } catch (const std::exception&) {
            conteudo = "0.00";
            numero = 0;
        }
        vazio = numero == 0 && !obrigatorio;
        if (min > 0 && conteudo.size() < static_cast<std::size_t>(min))
            conteudo = std::string(static_cast<std::size_t>(min) - conteudo.size(), '0') + conteudo;
        break;
    }
    }

    // Checks: one message survives.
    std::string msg;
    // Length is taken after padding but before the text is prepared for XML, so that step does not
    // count against max. Too short is noted only when no value is missing, and too long replaces
    // either message. A 43-character key with limits 44 and 44 gets the too-short message followed
    // by the key in brackets. A negative max means no upper limit.
    const std::size_t tamanho = ComprimentoTexto(conteudo);
    if (obrigatorio && vazio && min > 0) msg = kNenhumValor;
    if (tamanho < static_cast<std::size_t>(min > 0 ? min : 0) && !vazio && msg.empty()) msg = kMenorMinimo;
    if (max >= 0 && tamanho > static_cast<std::size_t>(max)) msg = kMaiorMaximo;
    if (!msg.empty() && msg != kNenhumValor && !vazio) msg += " [" + valor.AsString() + "]";
    wAlerta(id, tag, Descricao, msg);

    // Only the alerts are wanted, so neither the field's element nor its text row is written.
    // wGrupo does not look at this option and still writes its tags.
    if (Opcoes.SomenteValidar) return;

    // The read text wins over the formatted one, so an unchanged 10.5 is not rewritten as 10.50.
    // vazio is not asked here: an optional 0 that the read document spelled out is written again.
    if (ElementosLidos) {
        const std::string tagLida = Trim(TAG);
        if (const std::string* lido = TextoLido(Tipo, tagLida, conteudo)) {
            gtCampo(tag, conteudo);
            if (!niveisLidos_.empty()) ++niveisLidos_.back().Ocorrencias(tagLida);
            if (!atributo.empty()) atributo = " " + atributo;
            ArquivoFormatoXML += identacao();
            if (lido->empty())
                ArquivoFormatoXML += "<" + tag + atributo + "/>";
            else
                ArquivoFormatoXML += "<" + tag + atributo + ">" + EscaparTextoXml(*lido, true) + "</" + tag + ">";
            if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
            return;
        }
        // Counts only what is written below; counting an omitted field would make the next one of
        // that name look up the wrong occurrence.
        if ((obrigatorio || !vazio) && !niveisLidos_.empty()) ++niveisLidos_.back().Ocorrencias(tagLida);
    }

    // Runs even for a field left out of the XML, so that its name in the text row gives way to an
    // empty value.
    gtCampo(tag, vazio ? std::string() : conteudo);

    if (!atributo.empty()) atributo = " " + atributo;

    if (obrigatorio && vazio) {
        ArquivoFormatoXML += identacao();
        if (Opcoes.TagVaziaNoFormatoResumido)
            ArquivoFormatoXML += "<" + tag + atributo + "/>";
        else
            ArquivoFormatoXML += "<" + tag + atributo + "></" + tag + ">";
    } else if (obrigatorio || !vazio) {
        // With ParseTextoXML false the content goes in as it stands, so the caller must pass text
        // already fit for XML.
        std::string texto = ParseTextoXML
                                ? LimparTextoXml(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos,
                                                 Opcoes.QuebraLinha, true)
                                : conteudo;
        ArquivoFormatoXML += identacao() + "<" + tag + atributo + ">" + texto + "</" + tag + ">";
    } else {
        // Returns before the line break, which would leave a blank line for an omitted field.
        return;
    }
    if (Opcoes.IdentarXML) ArquivoFormatoXML += "\r\n";
}

// Letters, more than 11 characters or nothing at all select CNPJ; 1 to 11 digits select CPF. min
// is 0 in both calls, so wCampo raises no alert for a mandatory document that is empty.
void TGerador::wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF,
                             bool obrigatorio, bool PreencheZeros)
{
    const bool alfanumerico = TemLetra(CNPJCPF);
    std::string doc = DocumentoSemPontuacao(CNPJCPF);
    std::size_t n = doc.size();
    const int ocorrencia = obrigatorio ? 1 : 0;
    if (alfanumerico || n > 11 || n == 0) {
        // 13 digits gain one zero at the left, 16 are cut to the first 14. n follows doc, so the
        // length check at the end sees the filled size.
        if (PreencheZeros && !alfanumerico && (obrigatorio || !doc.empty()) && n != 14) {
            doc = n < 14 ? std::string(14 - n, '0') + doc : doc.substr(0, 14);
            n = 14;
        }
        wCampo(TdfeTipoCampo::tcStr, ID1, "CNPJ", 0, 14, ocorrencia, doc);
        if (!doc.empty() && !CNPJValido(doc)) wAlerta(ID1, "CNPJ", "CNPJ", kConteudoInvalido);
        if (alfanumerico) AlertaCNPJAlfanumerico(ID1);
    } else {
        if (PreencheZeros && n != 11) {
            doc = std::string(11 - n, '0') + doc;
            n = 11;
        }
        wCampo(TdfeTipoCampo::tcStr, ID2, "CPF", 0, 11, ocorrencia, doc);
        if (!CPFValido(doc)) wAlerta(ID2, "CPF", "CPF", kConteudoInvalido);
    }
    // Catches lengths that fit neither document: 12 unfilled digits went out as CNPJ, and this
    // alert names both IDs, as in A05-A06.
    if (n != 0 && n != 11 && n != 14)
        wAlerta(std::string(ID1) + "-" + std::string(ID2), "CNPJ-CPF", "CNPJ/CPF", kConteudoInvalido);
}

// Unlike wCampoCNPJCPF, this goes by exact length: 11 digits without letters give CPF, 14
// characters give CNPJ, and another length writes no element.
void TGerador::wCampoEmissorEvento(std::string_view CNPJCPF)
{
    const bool alfanumerico = TemLetra(CNPJCPF);
    const std::string doc = DocumentoSemPontuacao(CNPJCPF);
    if (!alfanumerico && doc.size() == 11) {
        wCampo(TdfeTipoCampo::tcStr, "EP07", "CPF", 11, 11, 1, doc, "CPF");
        if (!CPFValido(doc)) wAlerta("HP11", "CPF", "CPF", kConteudoInvalido);
    } else if (doc.size() == 14) {
        wCampo(TdfeTipoCampo::tcStr, "EP07", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
        if (!CNPJValido(doc)) wAlerta("HP10", "CNPJ", "CNPJ(MF)", kConteudoInvalido);
        if (alfanumerico) AlertaCNPJAlfanumerico("EP07");
    }
}

void TGerador::AlertaCNPJAlfanumerico(std::string_view ID)
{
    if (!Opcoes.AceitaCNPJAlfanumerico) wAlerta(ID, "CNPJ", "CNPJ", kCNPJAlfanumericoRecusado);
}

// The number is written only for cPais 1058. Another value gives an empty CNPJ element whatever
// CNPJ and obrigatorio hold, and min 0 keeps wCampo from raising an alert.
void TGerador::wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio)
{
    if (cPais == 1058) {
        const bool alfanumerico = TemLetra(CNPJ);
        std::string doc = DocumentoSemPontuacao(CNPJ);
        // tcEsp raises an alert when StrIsNumber fails, so a CNPJ with letters has to go as tcStr.
        wCampo(alfanumerico ? TdfeTipoCampo::tcStr : TdfeTipoCampo::tcEsp, ID, "CNPJ", 14, 14,
               obrigatorio ? 1 : 0, doc, "CNPJ(MF)");
        if (!doc.empty() && !CNPJValido(doc)) wAlerta(ID, "CNPJ", "CNPJ(MF)", kConteudoInvalido);
        if (alfanumerico) AlertaCNPJAlfanumerico(ID);
    } else {
        wCampo(TdfeTipoCampo::tcStr, ID, "CNPJ", 0, 0, 1, "");
    }
}

// Follows wCampoCNPJ's rule for cPais, writing an empty CPF element for values other than 1058.
void TGerador::wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio)
{
    if (cPais == 1058) {
        std::string doc = OnlyNumber(Trim(CPF));
        wCampo(TdfeTipoCampo::tcEsp, ID, "CPF", 11, 11, obrigatorio ? 1 : 0, doc, "CPF");
        if (!doc.empty() && !CPFValido(doc)) wAlerta(ID, "CPF", "CPF", kConteudoInvalido);
    } else {
        wCampo(TdfeTipoCampo::tcStr, ID, "CPF", 0, 0, 1, "");
    }
}

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TdfeFormatoGravacao FormatoGravacao) const
{
    // An existing file is replaced. Binary mode keeps the final CR LF as it is on platforms that
    // translate line ends.
    std::ofstream f(CaminhoArquivo, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::string& texto =
        FormatoGravacao == TdfeFormatoGravacao::fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT;
    f << texto << "\r\n";
    return static_cast<bool>(f);
}

// --- delimited-text output ----------------------------------------------------

void TGerador::sincronizarTXT()
{
    // The text is rebuilt whole from linhasTXT_, so an edit made directly to ArquivoFormatoTXT is
    // lost at the next row change. gtAjustarRegistros reads the text back before it works.
    ArquivoFormatoTXT.clear();
    for (const auto& l : linhasTXT_) ArquivoFormatoTXT += l + "\r";
}

// Sets the level whose rows gtCampo fills and appends a fresh copy of each layout row bearing its
// marker, so a group opened twice gets two sets of rows.
void TGerador::gtNivel(std::string_view ID)
{
    IDNivel = UpperAscii(ID);
    if (LayoutArquivoTXT.empty()) return;
    const std::string marca = "<" + IDNivel + ">";
    bool mudou = false;
    for (const auto& linha : LayoutArquivoTXT)
        if (UpperAscii(linha).find(marca) != std::string::npos) {
            linhasTXT_.push_back(linha);
            mudou = true;
        }
    if (mudou) sincronizarTXT();
}

// Fills the field in those rows of the current level that still hold its name. The name goes away
// with the filling, so a field completed for an earlier occurrence of the group is not
// overwritten.
void TGerador::gtCampo(std::string_view Tag, std::string_view ConteudoProcessado)
{
    if (LayoutArquivoTXT.empty()) return;
    const std::string marca = "<" + IDNivel + ">";
    const std::string campo = "|" + UpperAscii(Trim(Tag)) + std::string(kTrema);
    bool mudou = false;
    for (auto& linha : linhasTXT_) {
        std::string alta = UpperAscii(linha);
        if (alta.find(marca) == std::string::npos) continue;
        std::size_t p = alta.find(campo);
        if (p == std::string::npos) continue;
        // The position comes from the upper-cased copy but is used in the original, which relies
        // on UpperAscii keeping the byte length.
        linha.replace(p, campo.size(), "|" + std::string(ConteudoProcessado));
        mudou = true;
    }
    if (mudou) sincronizarTXT();
}

// Turns the filled layout rows into final records. Run it after the last field, since it removes
// the markers by which gtCampo finds its rows.
void TGerador::gtAjustarRegistros(std::string_view ID)
{
    if (LayoutArquivoTXT.empty()) return;
    linhasTXT_ = dividirLinhas(ArquivoFormatoTXT);
    std::vector<std::string> saida;
    for (auto linha : linhasTXT_) {
        bool intacta = false;
        for (const auto& modelo : LayoutArquivoTXT)
            if (linha == modelo) intacta = true;
        // A row still identical to the layout and holding a field name received nothing and is
        // dropped; one without field names is constant text and stays. The comparison must precede
        // the ^ID^ replacement, which would make the row differ.
        if (intacta && linha.find(kTrema) != std::string::npos) continue;
        std::size_t p = linha.find("^ID^", 1);
        if (p != std::string::npos) linha.replace(p, 4, ID);
        // Field names left unfilled become empty fields.
        for (std::size_t b = linha.find('|'); b != std::string::npos; b = linha.find('|', b + 1)) {
            std::size_t t = linha.find(kTrema, b + 1);
            std::size_t prox = linha.find('|', b + 1);
            // The name belongs to this bar only if its closing mark comes before the next bar.
            // |CNPJ¨|12 becomes ||12: the bar stays, so later fields keep their position.
            if (t != std::string::npos && (prox == std::string::npos || t < prox))
                linha.erase(b + 1, t + kTrema.size() - b - 1);
        }
        std::size_t gt = linha.find('>');
        if (gt != std::string::npos) linha = Trim(linha.substr(gt + 1));
        std::size_t barra = linha.find('|');
        std::string registro = barra == std::string::npos ? linha : linha.substr(0, barra);
        // A record name ending in a capital gets that letter lowered, as B13A to B13a. Names of
        // one or two characters, NOTA FISCAL and names ending in a digit stay as they are.
        if (registro.size() > 2 && registro != "NOTA FISCAL" && !(registro.back() >= '0' && registro.back() <= '9')) {
            char& c = linha[registro.size() - 1];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        saida.push_back(std::move(linha));
    }
    linhasTXT_ = std::move(saida);
    sincronizarTXT();
}

} // namespace fisc
