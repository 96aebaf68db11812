/*
 * Checks how the report turns numbers into Brazilian text and splits a PDF destination into folder
 * and file name. Numbers follow a count of decimals or a mask, as CasasDecimais.Formato selects.
 * Within a test the order of the setters matters, since later expectations read what earlier calls
 * stored.
 */
#include "fiscal/core/FiscDFeReport.h"

#include <gtest/gtest.h>

using namespace fisc;

TEST(FiscDFeReport, NumberTextsByCountAndByMask)
{
    TFiscDFeReport r;
    EXPECT_EQ(r.FormatarQuantidade(3, false), "3");
    EXPECT_EQ(r.FormatarQuantidade(3.5, false), "3,50");
    EXPECT_EQ(r.FormatarQuantidade(1234.5), "1.234,50");
    EXPECT_EQ(r.FormatarQuantidade(3), "3,00");
    r.CasasDecimais.SetvUnCom(4);
    EXPECT_EQ(r.FormatarValorUnitario(0.1), "0,1000");
    r.CasasDecimais.SetvUnCom(0);
    EXPECT_EQ(r.FormatarValorUnitario(1234.6), "1235");
    r.CasasDecimais.SetAliquota(9);   // clamped to 4
    EXPECT_EQ(r.CasasDecimais.Aliquota(), 4);
    EXPECT_EQ(r.FormatarAliquota(12), "12,0000");
    r.CasasDecimais.Formato = TDetFormato::tdetMascara;
    r.CasasDecimais.MaskvUnCom = "#,##0.000";
    EXPECT_EQ(r.FormatarValorUnitario(1234567.5), "1.234.567,500");
    // No rate mask was set, so the default one applies and the four decimals set above no longer
    // count.
    EXPECT_EQ(r.FormatarAliquota(-2.5), "-2,50");
}

TEST(FiscDFeReport, MaskTable)
{
    struct Caso { double valor; const char* mascara; const char* texto; };
    // Halves round away from zero (0.005 gives 0,01), a negative that rounds to zero loses its
    // sign, and "#" prints no padding zero.
    const Caso casos[] = {
        {0, ",0.00", "0,00"},        {0.005, "#0.00", "0,01"},   {1234567.891, ",0.00", "1.234.567,89"},
        {-0.001, ",0.00", "0,00"},   {12.5, "0", "13"},           {0.5, "#.##", ",5"},
        {999.999, ",0.00", "1.000,00"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatarNumeroMascara(c.valor, c.mascara), c.texto) << c.mascara;
}

TEST(FiscDFeReport, PdfFolderAndDocumentName)
{
    TFiscDFeReport r;
    r.SetPastaPrograma("/opt/trandor");
    EXPECT_EQ(r.PathPDF(), "/opt/trandor/pdf/");
    r.SetPathPDF(" /tmp/saida/lote.PDF ");
    EXPECT_EQ(r.PathPDF(), "/tmp/saida/");
    EXPECT_EQ(r.NomeDocumento(), "lote.PDF");
    r.SetNomeDocumento("dacte");
    EXPECT_EQ(r.NomeDocumento(), "dacte.pdf");
    r.SetNomeDocumento("/var/pdfs/um.pdf");
    EXPECT_EQ(r.NomeDocumento(), "um.pdf");
    EXPECT_EQ(r.PathPDF(), "/var/pdfs/");
    r.SetNumCopias(3);
    // A negative count is ignored and the 3 stays, while zero is stored.
    r.SetNumCopias(-1);
    EXPECT_EQ(r.NumCopias(), 3);
    r.SetNumCopias(0);
    EXPECT_EQ(r.NumCopias(), 0);
}

namespace {
struct Separado : TFiscDFeReport {
    std::string AjustarPathPDF(const std::string& p) const override { return p + "/12345678000195"; }
};
} // namespace

TEST(FiscDFeReport, SeparatedFolderGoesThroughTheHook)
{
    Separado r;
    r.SetPathPDF("/tmp/x");
    EXPECT_EQ(r.PathPDF(), "/tmp/x/");
    r.UsaSeparadorPathPDF = true;
    // The hook receives the folder with its final slash already on, hence the double slash.
    EXPECT_EQ(r.PathPDF(), "/tmp/x//12345678000195/");
}
