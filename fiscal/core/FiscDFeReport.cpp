/*
 * Turns doubles into Brazilian number texts and keeps the folder and file name of the printed PDF
 * consistent. The quantity, unit value and rate formatters share one path: they pick a mask,
 * either the configured one or one built from a decimal count, and the mask formatter rounds,
 * groups and signs the number. The folder and name setters write to each other's field, so a full
 * path given to either one fills both, and the later call wins. The default folder is worked out
 * on each read and not stored.
 */
#include "fiscal/core/FiscDFeReport.h"

#include "common/ExeDiretorio.h"
#include "fiscal/core/FiscTextoUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace fisc {

namespace fs = std::filesystem;

// Out-of-range counts are pulled to the nearest limit without an error: 7 becomes 4, -1 becomes 0.
void TCasasDecimais::SetqCom(int v) { qCom_ = std::clamp(v, 0, 4); }
void TCasasDecimais::SetvUnCom(int v) { vUnCom_ = std::clamp(v, 0, 10); }
void TCasasDecimais::SetAliquota(int v) { aliquota_ = std::clamp(v, 0, 4); }

std::string MascaraDecimais(int decimais)
{
    // Zero decimals yields a mask without ",", so 1234 prints as "1234", while two decimals give
    // "1.234,00".
    return decimais <= 0 ? std::string("0") : ",0." + std::string(static_cast<size_t>(decimais), '0');
}

std::string FormatarNumeroMascara(double valor, const std::string& mascara)
{
    const auto ponto = mascara.find('.');
    const std::string inteira = mascara.substr(0, ponto);
    const std::string fracao = ponto == std::string::npos ? std::string() : mascara.substr(ponto + 1);
    const bool milhar = inteira.find(',') != std::string::npos;
    const int minInteiros = static_cast<int>(std::count(inteira.begin(), inteira.end(), '0'));
    const int minDec = static_cast<int>(std::count(fracao.begin(), fracao.end(), '0'));
    const int maxDec = minDec + static_cast<int>(std::count(fracao.begin(), fracao.end(), '#'));

    // Rounded half away from zero at maxDec places, through the decimal text.
    const double escala = std::pow(10.0, maxDec);
    // Works on the magnitude; the sign returns at the end. At two places 1.005 * 100 is held just
    // under 100.5, and the small addend lifts it over the half, giving 1.01.
    double arred = std::round(std::fabs(valor) * escala + 1e-9 * escala) / escala;
    char buf[96];
    // The text is split at "." below, so the C numeric locale must use "." as its decimal point.
    std::snprintf(buf, sizeof buf, "%.*f", maxDec, arred);
    std::string texto = buf;
    std::string parteInt = texto.substr(0, texto.find('.'));
    std::string parteDec = maxDec > 0 ? texto.substr(texto.find('.') + 1) : std::string();
    // Only places marked "#" may be dropped: 1.5 under "0.##" becomes "1,5", under "0.00" it stays
    // "1,50".
    while (static_cast<int>(parteDec.size()) > minDec && !parteDec.empty() && parteDec.back() == '0')
        parteDec.pop_back();
    // Without a "0" before the point, 0.5 under "#.00" gives ",50".
    if (parteInt == "0" && minInteiros == 0) parteInt.clear();
    if (static_cast<int>(parteInt.size()) < minInteiros)
        parteInt = std::string(static_cast<size_t>(minInteiros) - parteInt.size(), '0') + parteInt;
    // The integer digits, with a "." before every group of three from the right.
    std::string agrupada;
    for (size_t i = 0; i < parteInt.size(); ++i) {
        // For 1234567 the dots fall before indexes 1 and 4, where 6 and 3 digits remain:
        // "1.234.567".
        if (milhar && i > 0 && (parteInt.size() - i) % 3 == 0) agrupada += '.';
        agrupada += parteInt[i];
    }
    std::string r = agrupada.empty() && parteDec.empty() ? std::string(1, '0') : agrupada;
    if (!parteDec.empty()) r += "," + parteDec;
    const bool zero = std::all_of(r.begin(), r.end(), [](char c) { return c == '0' || c == '.' || c == ','; });
    // A negative value that rounds to zero loses its sign: -0.001 under ",0.00" prints "0,00".
    return valor < 0 && !zero ? "-" + r : r;
}

void TFiscDFeReport::SetNumCopias(int v)
{
    if (v >= 0) numCopias_ = v;
}

std::string TFiscDFeReport::PathPDF() const
{
    std::string p = Trim(pathPDF_);
    if (p.empty()) {
        const fs::path base = pastaPrograma_.empty() ? trandor::ExecutableFolder() : fs::path(pastaPrograma_);
        p = (base / "pdf").string();
    }
    if (UsaSeparadorPathPDF) p = AjustarPathPDF(p);
    // Comes after the virtual hook because an override may return a folder without the final
    // separator.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

void TFiscDFeReport::SetPathPDF(const std::string& valor)
{
    if (valor == pathPDF_) return;
    std::string v = Trim(valor);
    const fs::path caminho(v);
    // "/tmp/out/nota.pdf" splits into folder "/tmp/out/" and name "nota.pdf". A folder with a dot
    // in its last part needs a trailing "/" to be kept whole.
    if (caminho.has_extension() && caminho.has_filename()) {
        nomeDocumento_ = caminho.filename().string();
        v = caminho.parent_path().string();
    }
    if (!v.empty() && v.back() != '/') v += '/';
    pathPDF_ = v;
}

void TFiscDFeReport::SetNomeDocumento(const std::string& valor)
{
    if (valor == nomeDocumento_) return;
    std::string v = Trim(valor);
    const fs::path caminho(v);
    if (caminho.has_parent_path()) {
        std::string pasta = caminho.parent_path().string();
        if (pasta.back() != '/') pasta += '/';
        pathPDF_ = pasta;
        v = caminho.filename().string();
    }
    // An empty name stays empty, which lets a caller clear it.
    if (!v.empty() && !fs::path(v).has_extension()) v += ".pdf";
    nomeDocumento_ = v;
}

std::string TFiscDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) const
{
    const double fracao = dValor - std::trunc(dValor);
    // When decimals are not forced, 1500 gives "1500"; forced, with two decimals, it gives
    // "1.500,00".
    if (fracao <= 0 && !dForcarDecimais) {
        // General number text: no thousands separator, no trailing zeros.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", dValor);
        std::string r = buf;
        std::replace(r.begin(), r.end(), '.', ',');
        return r;
    }
    return FormatarNumeroMascara(dValor, CasasDecimais.Formato == TDetFormato::tdetMascara
                                             ? CasasDecimais.MaskqCom
                                             : MascaraDecimais(CasasDecimais.qCom()));
}

std::string TFiscDFeReport::FormatarValorUnitario(double dValor) const
{
    return FormatarNumeroMascara(dValor, CasasDecimais.Formato == TDetFormato::tdetMascara
                                             ? CasasDecimais.MaskvUnCom
                                             : MascaraDecimais(CasasDecimais.vUnCom()));
}

std::string TFiscDFeReport::FormatarAliquota(double dValor) const
{
    return FormatarNumeroMascara(dValor, CasasDecimais.Formato == TDetFormato::tdetMascara
                                             ? CasasDecimais.MaskAliquota
                                             : MascaraDecimais(CasasDecimais.Aliquota()));
}

} // namespace fisc
