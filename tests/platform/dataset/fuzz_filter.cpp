// Fuzz target of the filter parser: any text either compiles or fails with
// DatasetError; a compiled filter evaluates over rows of every field kind.
#include "platform/dataset/Dataset.h"

#include <cstdint>
#include <string_view>

using namespace platform::dataset;

namespace {

// Built on the first call and shared by every later input, so whatever an input changes on the
// dataset carries over to the next one.
Dataset& table()
{
    static Dataset* ds = [] {
        auto* d = new Dataset("T");
        const std::pair<const char*, FieldKind> defs[] = {
            {"S", FieldKind::String}, {"I", FieldKind::Integer}, {"L", FieldKind::LargeInt},
            {"B", FieldKind::Boolean}, {"F", FieldKind::Float}, {"D", FieldKind::Bcd},
            {"M", FieldKind::Money}, {"DT", FieldKind::Date}, {"T", FieldKind::Time},
            {"DH", FieldKind::DateTime}, {"BL", FieldKind::Blob}};
        for (auto& [name, kind] : defs) {
            FieldDef f;
            f.name = name;
            f.kind = kind;
            d->addField(f);
        }
        // Cells follow the order of defs. The blob gives its length, 2, because a plain literal
        // would end at the zero byte and keep only \xff.
        d->appendRow({std::string("abc"), int64_t{1}, int64_t{-5}, true, 1.5, trandor::Currency::fromInt(2),
                      trandor::Currency::fromRaw(12345), trandor::Date{2024, 1, 31}, trandor::Time{10, 0, 0},
                      trandor::DateTime{{2024, 1, 31}, {10, 0, 0}}, std::string("\xff\x00", 2)});
        d->appendRow({});
        // The text holds a two-byte UTF-8 letter, both LIKE wildcards and a quote; the float is
        // negative zero, which compares equal to 0.0.
        d->appendRow({std::string("S\xC3\xA3o %_'"), int64_t{0}, int64_t{0}, false, -0.0,
                      trandor::Currency{}, trandor::Currency::fromInt(-1), trandor::Date{1899, 12, 30},
                      trandor::Time{}, trandor::DateTime{}, std::string()});
        return d;
    }();
    return *ds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Dataset& ds = table();
    try {
        ds.setFilter(text);
        ds.setFiltered(true);
        // volatile keeps the compiler from dropping the unused count.
        volatile int n = ds.recordCount();
        (void)n;
    } catch (const DatasetError&) {
    }
    // Outside the try, so it runs after a rejected filter too, and the next setFilter starts with
    // filtering off.
    ds.setFiltered(false);
    return 0;
}
