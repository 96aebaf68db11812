// Barcodes of the prints (Code 128 of the access keys, QR code of the
// documents), encoded with libzint and kept as vector modules.
#pragma once
#include <QImage>
#include <QRectF>

#include <string>
#include <vector>

namespace platform::report {

struct BarcodeModules {
    std::vector<QRectF> modules;   // dark modules in a unit square
    int columns = 0, rows = 0;     // the symbol's size in modules (with quiet zones)
    bool square = false;
};

// Throws ReportError with zint's message when the data cannot be encoded.
// Code 128 gets its compliant quiet zones; QR code a quiet zone of one module.
BarcodeModules encodeBarcode(const std::string& symbology, const std::string& data,
                             const std::string& qrEccLevel = "L");

// A QR code as a picture: UTF-8 text, error correction `eccLevel`, a quiet
// zone of one module, `pixelsPerModule` pixels per module, black on white
// (one bit a pixel).
QImage qrCodeImage(const std::string& text, const std::string& eccLevel = "L", int pixelsPerModule = 1);

} // namespace platform::report
