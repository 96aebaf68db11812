// Exports of a grid to files: text, Excel 2010 (xlsx, through libxlsxwriter),
// XML and HTML. The legacy Excel format (xls) has no free writer here: its
// export writes the xlsx format under the name the user chose. Every export
// writes the rows the grid shows (its filter and order), the visible columns
// in their on-screen order, with the headers first, as the cells show them.
#pragma once
#include <filesystem>

namespace trandor::client {

class TGridDBView;

enum class TFormatoExportacao { Txt, Xls, Xlsx, Xml, Html };

// Throws std::runtime_error when the file cannot be written.
void ExportaGrade(const TGridDBView& view, TFormatoExportacao formato, const std::filesystem::path& arquivo);

} // namespace trandor::client
