/*
 * Encodes text with libzint, either into rectangles scaled to a unit square or, for QR codes
 * alone, into a one-bit picture. Both routes create a zint symbol, set its options, encode, and
 * read the result only after the return code has passed; codes below ZINT_ERROR, zint's warnings,
 * are let through. The symbol lives for one call and is freed on a throw too, so the results are
 * copies that hold no zint memory.
 */
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportValue.h"

#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Any unrecognised or empty level falls back to 1, the lowest correction, instead of failing.
int eccOption(const std::string& level)
{
    if (level == "M" || level == "m") return 2;
    if (level == "Q" || level == "q") return 3;
    if (level == "H" || level == "h") return 4;
    return 1;
}

} // namespace

BarcodeModules encodeBarcode(const std::string& symbology, const std::string& data, const std::string& qrEccLevel)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym) throw ReportError("falha ao criar o código de barras");
    bool qr = symbology == "qrcode";
    sym->symbology = qr ? BARCODE_QRCODE : BARCODE_CODE128;
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;
    sym->scale = 1;
    if (qr) {
        sym->option_1 = eccOption(qrEccLevel);
        sym->whitespace_width = 1;
        sym->whitespace_height = 1;
    } else {
        sym->output_options |= BARCODE_QUIET_ZONES;
        sym->height = 50;
    }
    int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.data()),
                             static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR) throw ReportError(std::string("código de barras inválido: ") + sym->errtxt);
    // Needs the encoded symbol from the call above. The vector it builds belongs to the symbol and
    // goes with it.
    rc = ZBarcode_Buffer_Vector(sym.get(), 0);
    if (rc >= ZINT_ERROR || !sym->vector) throw ReportError(std::string("código de barras inválido: ") + sym->errtxt);
    BarcodeModules out;
    out.square = qr;
    // Dividing by the vector's size frees the modules from zint's units: x = 20 in a vector 200
    // wide becomes 0.1.
    const double w = sym->vector->width, h = sym->vector->height;
    out.columns = sym->width;
    out.rows = sym->rows;
    for (auto* r = sym->vector->rectangles; r; r = r->next) {
        if (r->colour != -1 && r->colour != 7) continue;   // foreground only
        out.modules.emplace_back(r->x / w, r->y / h, r->width / w, r->height / h);
    }
    return out;
}

QImage qrCodeImage(const std::string& text, const std::string& eccLevel, int pixelsPerModule)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    sym->symbology = BARCODE_QRCODE;
    sym->input_mode = UNICODE_MODE;
    sym->option_1 = eccOption(eccLevel);
    int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<int>(text.size()));
    if (rc >= ZINT_ERROR) throw ReportError(std::string("QR code inválido: ") + sym->errtxt);
    const int n = sym->width;
    const int ppm = std::max(1, pixelsPerModule);
    // One light module on each side: 21 modules at 4 pixels give (21 + 2) * 4 = 92 pixels.
    const int side = (n + 2) * ppm;
    // One bit a pixel (white 0, black 1), as the prepared report keeps such a
    // picture: each row of modules written once, then copied to its pixel rows.
    QImage img(side, side, QImage::Format_Mono);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    const qsizetype stride = img.bytesPerLine();
    uchar* bits = img.bits();
    for (int y = 0; y < std::min(sym->rows, n); ++y) {
        uchar* first = bits + static_cast<qsizetype>((y + 1) * ppm) * stride;
        // zint packs the leftmost module in the lowest bit, Format_Mono the leftmost pixel in the
        // highest, hence the opposite shifts. At 4 pixels per module, x = 0 sets pixels 4 to 7,
        // which is 0x0F in the first byte.
        for (int x = 0; x < n; ++x)
            if ((sym->encoded_data[y][x >> 3] >> (x & 7)) & 1)
                for (int px = (x + 1) * ppm, end = px + ppm; px < end; ++px)
                    first[px >> 3] |= static_cast<uchar>(0x80u >> (px & 7));
        // Runs once the first pixel row is complete, as later changes to it would not reach the
        // copies.
        for (int dy = 1; dy < ppm; ++dy) std::memcpy(first + dy * stride, first, static_cast<size_t>(stride));
    }
    return img;
}

} // namespace platform::report
