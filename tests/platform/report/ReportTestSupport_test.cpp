// The test program's entry (a QApplication for fonts, pictures and charts)
// and the shared helpers.
#include "ReportTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace reporttest {

// Linear search that ignores ASCII case; with duplicate names the first field wins. The -1 for an
// unknown name is what hasField tests. In fieldValue it reaches vector::at as a huge unsigned
// index, so an unknown field throws std::out_of_range.
int TableSource::index(std::string_view name) const
{
    using platform::report::upperAscii;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (upperAscii(fields_[i]) == upperAscii(name)) return static_cast<int>(i);
    return -1;
}

SampleData::SampleData()
{
    namespace ds = platform::dataset;
    using trandor::Currency;
    clientes.addField({"ID", ds::FieldKind::Integer});
    clientes.addField({"NOME", ds::FieldKind::String, 60});
    clientes.addField({"CIDADE", ds::FieldKind::String, 60});
    clientes.addField({"VALOR", ds::FieldKind::Money, 0, 2});
    clientes.addField({"NUNCA_PREENCHIDO", ds::FieldKind::String, 10});
    clientes.open();
    // Values follow the order of the addField calls above; the closing {} gives the fifth field a
    // default-constructed value in all three rows.
    clientes.appendRow({int64_t(1), std::string("Ana Souza"), std::string("Campinas"), Currency::fromRaw(1005000), {}});
    clientes.appendRow({int64_t(2), std::string("Bruno Lima"), std::string("Campinas"), Currency::fromRaw(2002500), {}});
    clientes.appendRow({int64_t(3), std::string("Carla Dias"), std::string("Santos"), Currency::fromRaw(500000), {}});
    pedidos.addField({"CLIENTE_ID", ds::FieldKind::Integer});
    pedidos.addField({"NUMERO", ds::FieldKind::Integer});
    pedidos.addField({"DESCRICAO", ds::FieldKind::String, 60});
    pedidos.open();
    // Client 1 has orders 501 and 503 with client 3's order between them, and client 2 has none,
    // so the rows are not grouped by client.
    pedidos.appendRow({int64_t(1), int64_t(501), std::string("Frete Campinas-Santos")});
    pedidos.appendRow({int64_t(3), int64_t(502), std::string("Coleta urgente")});
    pedidos.appendRow({int64_t(1), int64_t(503), std::string("Entrega programada")});
}

std::filesystem::path templatesDir()
{
    return std::filesystem::path(TRANDOR_SOURCE_DIR) / "tests/platform/report/templates";
}

std::filesystem::path tempDir(const std::string& name)
{
    auto d = std::filesystem::path(TRANDOR_BINARY_DIR) / "test-report-tmp" / name;
    // Empties the folder left by an earlier run; a second call with the same name also deletes
    // what the first caller wrote there.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

std::vector<std::string> decodeBarcodes(const std::filesystem::path& pdf, int page)
{
    // No extension here: pdftoppm appends ".png" itself, and the zbarimg command below adds it to
    // match.
    auto png = pdf.parent_path() / ("page" + std::to_string(page));
    run("pdftoppm -r 150 -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " '"
        + pdf.string() + "' '" + png.string() + "'");
    std::istringstream in(run("zbarimg -q '" + png.string() + ".png' 2>/dev/null"));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

std::string preparedText(const platform::report::PreparedReport& r, int page)
{
    std::string s;
    // Every text ends with a new line, the last one too; a page without texts gives an empty
    // string.
    for (auto& t : r.pageTexts(page)) s += t + "\n";
    return s;
}

} // namespace reporttest

int main(int argc, char** argv)
{
    // Has to come before the QApplication, whose constructor picks the platform plugin;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
