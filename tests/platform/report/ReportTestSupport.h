// Helpers of the report tests: an in-memory table source, the poppler and
// zbar command-line tools, and the folder of the sample templates.
#pragma once
#include "platform/dataset/Dataset.h"
#include "platform/report/Report.h"
#include "tests/support/Pdf.h"

#include <filesystem>
#include <string>
#include <vector>

namespace reporttest {

using platform::report::Value;

// Rows by field name; rows are given in field order.
class TableSource : public platform::report::ReportDataSource {
public:
    TableSource(std::vector<std::string> fields, std::vector<std::vector<Value>> rows)
        : fields_(std::move(fields)), rows_(std::move(rows)) {}
    int recordCount() override { return static_cast<int>(rows_.size()); }
    void setRecNo(int n) override { cur_ = n - 1; }
    bool hasField(std::string_view name) override { return index(name) >= 0; }
    Value fieldValue(std::string_view name) override { return rows_.at(cur_).at(index(name)); }

private:
    int index(std::string_view name) const;
    std::vector<std::string> fields_;
    std::vector<std::vector<Value>> rows_;
    int cur_ = 0;
};

// The three clients and their orders of the sample template "amostra.json".
struct SampleData {
    platform::dataset::Dataset clientes{"Clientes"}, pedidos{"Pedidos"};
    SampleData();
};

std::filesystem::path templatesDir();
std::filesystem::path tempDir(const std::string& name);   // fresh, under the build folder
inline std::string run(const std::string& command) { return trandor::test::runCommand(command); }
using trandor::test::pdfPageCount;
using trandor::test::pdfPageText;
using trandor::test::pdfText;
// Decodes every barcode of a page rendered at 150 dpi: "QR-Code:...", "CODE-128:..." lines.
std::vector<std::string> decodeBarcodes(const std::filesystem::path& pdf, int page);
// Texts of one prepared page, joined by new lines.
std::string preparedText(const platform::report::PreparedReport& r, int page);

} // namespace reporttest
