/*
 * Writes what a grid shows to a text, HTML, XML or spreadsheet file. ExportaGrade first has coleta
 * copy the visible cells into a Tabela, then hands that copy to the writer for the chosen format,
 * so the writers never touch the view. The text, HTML and XML writers send their QStrings out as
 * UTF-8 and share abre and fecha for opening the file and for the final check, while xlsx leaves
 * its file to libxlsxwriter. A file that cannot be created or written ends in std::runtime_error.
 */
#include "client/framework/uExportaGrade.h"

#include "client/framework/uGridDBView.h"

#include <QHeaderView>
#include <fstream>
#include <stdexcept>
#include <xlsxwriter.h>

namespace trandor::client {
namespace {

// The vectors run in parallel: titulos, alinhamentos and numericas are indexed by export column,
// linhas and valores by row and then by export column. The writers use one index across them
// without checking sizes, so they must grow together.
struct Tabela {
    std::vector<QString> titulos;
    std::vector<TAlinhamento> alinhamentos;
    std::vector<std::vector<QString>> linhas;
    std::vector<std::vector<QVariant>> valores;
    std::vector<bool> numericas;
};

Tabela coleta(const TGridDBView& view)
{
    Tabela t;
    auto* h = view.tabela()->horizontalHeader();
    auto* proxy = view.proxy();
    // Maps export positions to logical columns, so the cells below follow the same order as the
    // titles. With logical column 2 dragged to the front, v = 0 gives c = 2 and cols starts with
    // 2.
    std::vector<int> cols;
    for (int v = 0; v < h->count(); ++v) {
        int c = h->logicalIndex(v);
        if (c < 0 || h->isSectionHidden(c)) continue;
        cols.push_back(c);
        t.titulos.push_back(proxy->headerData(c, Qt::Horizontal).toString());
        const auto& defs = view.modelo()->colunas();
        // A column past the model's definitions is still exported, left-aligned and typed
        // tdNenhum, which counts as numeric below.
        TAlinhamento a = c < static_cast<int>(defs.size()) ? defs[c].alinhamento : ta_Esquerda;
        TTipoDado td = c < static_cast<int>(defs.size()) ? defs[c].tipo : tdNenhum;
        t.alinhamentos.push_back(a);
        t.numericas.push_back(td == tdNenhum || td == tdNumeroReal || td == tdRealMoeda || td == tdNumeroReal_3 ||
                              td == tdNumeroReal_4 || td == tdInteiro || td == tdId);
    }
    for (int r = 0; r < proxy->rowCount(); ++r) {
        std::vector<QString> linha;
        std::vector<QVariant> vals;
        for (int c : cols) {
            QModelIndex i = proxy->index(r, c);
            linha.push_back(i.data(Qt::DisplayRole).toString());
            // The raw value is kept beside the shown text because xlsx checks its type before
            // writing a number.
            vals.push_back(i.data(Qt::UserRole));
        }
        t.linhas.push_back(std::move(linha));
        t.valores.push_back(std::move(vals));
    }
    return t;
}

std::ofstream abre(const std::filesystem::path& arquivo)
{
    // Binary mode keeps the line ends as written; in text mode Windows would add a second carriage
    // return to those of txt.
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("Não foi possível criar o arquivo " + arquivo.string());
    return f;
}

void fecha(std::ofstream& f, const std::filesystem::path& arquivo)
{
    // A stream that fails stays failed, so one test after the flush also catches the earlier
    // writes. Without the flush, buffered text could still fail in the destructor, where no error
    // is raised.
    f.flush();
    if (!f) throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo.string());
}

void txt(const Tabela& t, const std::filesystem::path& arquivo)
{
    auto f = abre(arquivo);
    auto linha = [&](const std::vector<QString>& cs) {
        QString l;
        for (size_t i = 0; i < cs.size(); ++i) {
            if (i) l += '\t';
            QString c = cs[i];
            // A tab or line break inside a cell would split it into extra columns or lines, so
            // each such character becomes one space.
            c.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
            l += c;
        }
        f << l.toStdString() << "\r\n";
    };
    linha(t.titulos);
    for (auto& l : t.linhas) linha(l);
    fecha(f, arquivo);
}

// Double quotes are escaped too, which lets xml put a title inside the Titulo attribute.
QString escapa(const QString& s) { return s.toHtmlEscaped(); }

void html(const Tabela& t, const std::filesystem::path& arquivo)
{
    auto f = abre(arquivo);
    QString h = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
                               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (auto& c : t.titulos) h += "<th>" + escapa(c) + "</th>";
    h += "</tr>\n";
    for (auto& l : t.linhas) {
        h += "<tr>";
        for (size_t i = 0; i < l.size(); ++i) {
            QString al = t.alinhamentos[i] == ta_Direita ? "right" : t.alinhamentos[i] == ta_Centro ? "center" : "left";
            h += "<td align=\"" + al + "\">" + (l[i].isEmpty() ? QStringLiteral("&nbsp;") : escapa(l[i])) + "</td>";
        }
        h += "</tr>\n";
    }
    h += "</table>\n</body>\n</html>\n";
    f << h.toStdString();
    fecha(f, arquivo);
}

void xml(const Tabela& t, const std::filesystem::path& arquivo)
{
    auto f = abre(arquivo);
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dados>\n");
    for (auto& l : t.linhas) {
        x += "  <Registro>\n";
        for (size_t i = 0; i < l.size(); ++i)
            x += "    <Campo Titulo=\"" + escapa(t.titulos[i]) + "\">" + escapa(l[i]) + "</Campo>\n";
        x += "  </Registro>\n";
    }
    x += "</Dados>\n";
    f << x.toStdString();
    fecha(f, arquivo);
}

void xlsx(const Tabela& t, const std::filesystem::path& arquivo)
{
    lxw_workbook* wb = workbook_new(arquivo.string().c_str());
    if (!wb) throw std::runtime_error("Não foi possível criar o arquivo " + arquivo.string());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* neg = workbook_add_format(wb);
    format_set_bold(neg);
    for (size_t c = 0; c < t.titulos.size(); ++c)
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), t.titulos[c].toStdString().c_str(), neg);
    for (size_t r = 0; r < t.linhas.size(); ++r) {
        for (size_t c = 0; c < t.linhas[r].size(); ++c) {
            const QVariant& v = t.valores[r][c];
            const QString& texto = t.linhas[r][c];
            // Row 0 holds the titles, so data row r lands on sheet row r + 1.
            auto row = static_cast<lxw_row_t>(r + 1);
            auto col = static_cast<lxw_col_t>(c);
            if (texto.isEmpty()) continue;
            bool ok = false;
            // The number is read from the shown text, so a cell showing 12,50 is written as 12.5
            // even if the raw value has more decimals. It also takes a numeric column and a raw
            // double or 64-bit integer: digits in a tdCep column stay text and keep their leading
            // zeros.
            double d = QString(texto).replace(',', '.').toDouble(&ok);
            bool numero = ok && t.numericas[c] && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong);
            if (numero) worksheet_write_number(ws, row, col, d, nullptr);
            else worksheet_write_string(ws, row, col, texto.toStdString().c_str(), nullptr);
        }
    }
    // libxlsxwriter writes the file here and frees the workbook with its sheet and formats, so
    // none of them may be used afterwards.
    lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR)
        throw std::runtime_error(std::string("Não foi possível gravar o arquivo: ") + lxw_strerror(e));
}

} // namespace

void ExportaGrade(const TGridDBView& view, TFormatoExportacao formato, const std::filesystem::path& arquivo)
{
    Tabela t = coleta(view);
    switch (formato) {
    case TFormatoExportacao::Txt: txt(t, arquivo); break;
    case TFormatoExportacao::Html: html(t, arquivo); break;
    case TFormatoExportacao::Xml: xml(t, arquivo); break;
    case TFormatoExportacao::Xls:
    case TFormatoExportacao::Xlsx: xlsx(t, arquivo); break;
    }
}

} // namespace trandor::client
