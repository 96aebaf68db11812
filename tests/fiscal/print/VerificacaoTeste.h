// Checks the print tests share: a dataset cell as text, a text inside
// another, a key of pdfinfo, and the message of the error an action raises.
#pragma once
#include <filesystem>
#include <string>

#include "ReportTestSupport.h"
#include "platform/report/PreparedReport.h"

#include <QRectF>

#include <algorithm>
#include <cstdio>
#include <vector>
#include "platform/dataset/Dataset.h"

namespace verificacao {

inline std::string Campo(platform::dataset::Dataset& ds, const char* campo, int linha = 1)
{
    ds.setRecNo(linha);
    return ds.fieldByName(campo).asString();
}

inline bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// A line of pdfinfo by its key ("Title", "Author", ...).
inline std::string InfoPDF(const std::filesystem::path& pdf, const std::string& chave)
{
    const std::string saida = reporttest::run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const auto p = saida.find(chave + ":");
    if (p == std::string::npos) return {};
    std::string v = saida.substr(p + chave.size() + 1, saida.find('\n', p) - p - chave.size() - 1);
    v.erase(0, v.find_first_not_of(' '));
    return v;
}

// The message of the error of type E the action raises; "(nenhum)" when none.
template <class E, class F>
std::string Mensagem(F&& acao)
{
    try {
        acao();
    } catch (const E& e) {
        return e.what();
    }
    return "(nenhum)";
}

// A word of a PDF page as pdftotext -bbox reads it, in points from the
// page's top left.
struct Palavra {
    std::string texto;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline std::vector<Palavra> PalavrasPDF(const std::filesystem::path& pdf, int pagina)
{
    const std::string html = reporttest::run("pdftotext -bbox -f " + std::to_string(pagina) + " -l " +
                                             std::to_string(pagina) + " '" + pdf.string() + "' - 2>/dev/null");
    std::vector<Palavra> r;
    auto attr = [](const std::string& tag, const char* nome) {
        const auto p = tag.find(std::string(nome) + "=\"");
        return p == std::string::npos ? 0.0 : std::stod(tag.substr(p + std::string(nome).size() + 2));
    };
    for (auto p = html.find("<word "); p != std::string::npos; p = html.find("<word ", p + 1)) {
        const auto fimTag = html.find('>', p);
        const auto fim = html.find("</word>", fimTag);
        const std::string tag = html.substr(p, fimTag - p);
        Palavra w;
        w.texto = html.substr(fimTag + 1, fim - fimTag - 1);
        for (auto [ent, ch] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}})
            for (auto q = w.texto.find(ent); q != std::string::npos; q = w.texto.find(ent))
                w.texto.replace(q, std::string(ent).size(), ch);
        w.x0 = attr(tag, "xMin"), w.y0 = attr(tag, "yMin"), w.x1 = attr(tag, "xMax"), w.y1 = attr(tag, "yMax");
        r.push_back(w);
    }
    return r;
}

// The box (points, page top left) of a prepared object of a band of a page.
inline QRectF CaixaDoItem(const platform::report::PreparedPage& page, const platform::report::PreparedBand& band,
                          const platform::report::PreparedItem& it)
{
    const double k = 72.0 / 25.4;
    return QRectF((page.page.marginLeft + it.rect.left()) * k, (page.page.marginTop + band.top + it.rect.top()) * k,
                  it.rect.width() * k, it.rect.height() * k);
}

// The box (points, page top left) of the prepared text object `nome` on
// page `pagina` (0-based); an empty box when it is not there.
inline QRectF CaixaPreparada(const platform::report::PreparedReport& r, int pagina, const std::string& nome)
{
    const auto page = r.page(pagina);
    for (const auto& band : page.bands)
        for (const auto& it : band.items)
            if (it.name == nome)
                return CaixaDoItem(page, band, it);
    return {};
}

// The box of the first prepared text object of the page that shows `valor`.
inline QRectF CaixaDoTexto(const platform::report::PreparedReport& r, int pagina, const std::string& valor)
{
    for (const auto& band : r.page(pagina).bands)
        for (const auto& it : band.items)
            if (it.kind == platform::report::PreparedItem::Text && it.text.find(valor) != std::string::npos)
                return CaixaPreparada(r, pagina, it.name);
    return {};
}

// The words of `texto` (of four letters or more) that the PDF page does not
// show whole inside `caixa` (a quarter point of tolerance); none when the
// text is printed inside its box.
inline std::vector<std::string> ForaDaCaixa(const std::vector<Palavra>& palavras, const QRectF& caixa,
                                            const std::string& texto)
{
    std::vector<std::string> fora;
    std::size_t i = 0;
    while (i < texto.size()) {
        const auto f = std::min(texto.find(' ', i), texto.size());
        const std::string w = texto.substr(i, f - i);
        i = f + 1;
        if (w.size() < 4)
            continue;
        bool dentro = false;
        for (const auto& p : palavras)
            if (p.texto == w && p.x0 >= caixa.left() - 0.25 && p.x1 <= caixa.right() + 0.25 &&
                p.y0 >= caixa.top() - 0.25 && p.y1 <= caixa.bottom() + 0.25)
                dentro = true;
        if (!dentro)
            fora.push_back(w);
    }
    return fora;
}

// Every text object of page `pagina` (0-based) of the prepared report
// whose words the PDF page does not show whole inside its own box, as
// "object: word" (words of four letters or more; a word that another object
// shows inside that box counts as inside).
inline std::vector<std::string> TextosForaDasCaixas(const platform::report::PreparedReport& r, int pagina,
                                                    const std::vector<Palavra>& palavras)
{
    std::vector<std::string> fora;
    const auto page = r.page(pagina);
    for (const auto& band : page.bands)
        for (const auto& it : band.items) {
            if (it.kind != platform::report::PreparedItem::Text || it.text.empty() ||
                it.text.find('\x1E') != std::string::npos)
                continue;
            const QRectF caixa = CaixaDoItem(page, band, it);
            std::string texto = it.text;
            for (char& c : texto)
                if (c == '\r' || c == '\n' || c == '\t')
                    c = ' ';
            for (const auto& w : ForaDaCaixa(palavras, caixa, texto))
                fora.push_back(it.name + ": " + w);
        }
    return fora;
}

// A text of exactly `n` characters: `inicio`, then numbered words ("P001",
// "P002", …), so that a cut or a word out of its box is told apart.
inline std::string TextoLongo(const std::string& inicio, std::size_t n)
{
    std::string t = inicio;
    for (int i = 1; t.size() < n; ++i) {
        char w[16];
        std::snprintf(w, sizeof w, " P%03d", i);
        t += w;
    }
    t.resize(n);
    if (t.back() == ' ')
        t.back() = 'X';
    return t;
}

// The report the printer `p` hands its preview while `imprime` runs.
template <class Impressora, class F>
platform::report::PreparedReport Previa(Impressora& p, F&& imprime)
{
    platform::report::PreparedReport copia;
    p.Saidas.preview = [&](const platform::report::PreparedReport& r, const auto&, const std::string&) { copia = r; };
    p.MostraPreview = true;
    imprime();
    return copia;
}

// TextosForaDasCaixas on every page of `r`, against the PDF `pdf` made of it,
// each prefixed by its page number.
inline std::vector<std::string> TextosForaDasCaixasPDF(const platform::report::PreparedReport& r,
                                                       const std::filesystem::path& pdf)
{
    std::vector<std::string> fora;
    for (int pg = 0; pg < r.pageCount(); ++pg)
        for (const auto& f : TextosForaDasCaixas(r, pg, PalavrasPDF(pdf, pg + 1)))
            fora.push_back("p" + std::to_string(pg + 1) + " " + f);
    return fora;
}

// An issuer's address with every part at the longest its field takes.
template <class Endereco>
void EnderecoLongo(Endereco& e)
{
    e.xLgr = TextoLongo("LOGRADOURO", 60);
    e.nro = TextoLongo("NUMERO", 60);
    e.xCpl = TextoLongo("COMPLEMENTO", 60);
    e.xBairro = TextoLongo("BAIRRO", 60);
    e.xMun = TextoLongo("CIDADE", 60);
}

} // namespace verificacao
