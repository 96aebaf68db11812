// TFiscDFeReport: the base of the printers of the auxiliary documents (the
// DACTE of the CT-e and CT-e OS, the DAMDFE of the MDF-e). It keeps the
// print options every printer shares (printer, copies, preview, margins,
// logo, footer texts, PDF folder and file name) and turns quantities, unit
// values and rates into the Brazilian number texts printed on the
// documents. The printers themselves build the report from the document.
// Qt-free: the engines' printer interfaces derive from it.
#pragma once
#include <string>

#include "fiscal/core/fdlConversao.h"

namespace fisc {

// The web address of the maker, printed in the footer's system text.
inline constexpr const char* kSiteTrandor = "www.trandor.com.br";

// Decimals of quantities, unit values and rates: by count (clamped) or by mask.
class TCasasDecimais {
public:
    TDetFormato Formato = TDetFormato::tdetInteger;
    std::string MaskqCom = ",0.00";
    std::string MaskvUnCom = ",0.00";
    std::string MaskAliquota = ",0.00";

    int qCom() const { return qCom_; }
    int vUnCom() const { return vUnCom_; }
    int Aliquota() const { return aliquota_; }
    void SetqCom(int v);        // 0..4
    void SetvUnCom(int v);      // 0..10
    void SetAliquota(int v);    // 0..4

private:
    int qCom_ = 2, vUnCom_ = 2, aliquota_ = 2;
};

struct TExpandeLogoMarcaConfig {
    int Altura = 0, Esquerda = 0, Topo = 0, Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class TFiscDFeReport {
public:
    TFiscDFeReport() = default;
    virtual ~TFiscDFeReport() = default;
    TFiscDFeReport(const TFiscDFeReport&) = delete;
    TFiscDFeReport& operator=(const TFiscDFeReport&) = delete;

    std::string Impressora;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    bool UsaSeparadorPathPDF = false;
    std::string Logo;
    std::string Sistema = std::string("Trandor - ") + kSiteTrandor;
    std::string Usuario, Site, Email;
    double MargemInferior = 8, MargemSuperior = 8, MargemEsquerda = 6, MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
    TCasasDecimais CasasDecimais;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;

    int NumCopias() const { return numCopias_; }
    void SetNumCopias(int v);   // a negative value is ignored

    // The PDF folder, ending in a path separator: the value set, else the
    // folder "pdf" beside the program; with UsaSeparadorPathPDF, passed
    // through AjustarPathPDF.
    std::string PathPDF() const;
    // A value with a file extension also sets NomeDocumento to its file name.
    void SetPathPDF(const std::string& valor);

    const std::string& NomeDocumento() const { return nomeDocumento_; }
    // A folder part goes to PathPDF; a name without extension gets ".pdf".
    void SetNomeDocumento(const std::string& valor);

    // The last PDF file written (set by the printers).
    const std::string& ArquivoPDF() const { return arquivoPDF_; }

    // The folder of the program that PathPDF's default is built from
    // (default: the executable's folder).
    void SetPastaPrograma(const std::string& pasta) { pastaPrograma_ = pasta; }

    virtual std::string AjustarPathPDF(const std::string& path) const { return path; }
    virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = true) const;
    virtual std::string FormatarValorUnitario(double dValor) const;
    virtual std::string FormatarAliquota(double dValor) const;

protected:
    void SetArquivoPDF(const std::string& arquivo) { arquivoPDF_ = arquivo; }

private:
    int numCopias_ = 1;
    std::string pathPDF_;
    std::string nomeDocumento_;
    std::string arquivoPDF_;
    std::string pastaPrograma_;
};

// Brazilian number text by a FormatFloat mask ("0", ",0.00", "#,##0.0000",
// "#0.00"): "," anywhere before the point asks for thousands separators,
// the zeros after the point are the decimals (half away from zero).
std::string FormatarNumeroMascara(double valor, const std::string& mascara);
// The mask of `decimais` decimals with thousands separators (",0.00"; "0" for none).
std::string MascaraDecimais(int decimais);

} // namespace fisc
