// Fuzz target of the JSON codec: any bytes either load whole or fail with
// DatasetError leaving the dataset untouched; what loads writes back and
// reads again to the same text.
#include "platform/dataset/JsonCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace platform::dataset;

namespace {

std::shared_ptr<Dataset> typedTarget()
{
    static const FieldKind kinds[] = {FieldKind::String, FieldKind::Integer, FieldKind::LargeInt, FieldKind::AutoInc,
                                      FieldKind::Boolean, FieldKind::Float, FieldKind::Bcd, FieldKind::Money,
                                      FieldKind::Date, FieldKind::Time, FieldKind::DateTime, FieldKind::Blob,
                                      FieldKind::Graphic};
    static const char* names[] = {"S", "I", "L", "A", "B", "F", "D", "M", "DT", "T", "DH", "LOGOTIPO", "G"};
    auto ds = std::make_shared<Dataset>("T");
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
        FieldDef d;
        d.name = names[i];
        d.kind = kinds[i];
        ds->addField(d);
    }
    auto det = std::make_shared<Dataset>("Det");
    FieldDef k;
    k.name = "I";
    k.kind = FieldKind::Integer;
    det->addField(k);
    FieldDef m;
    m.name = "M";
    m.kind = FieldKind::Money;
    det->addField(m);
    ds->addDetail("Det", det, {{"I", "I"}});
    return ds;
}

void check(bool ok)
{
    if (!ok) std::abort();
}

// `into` gets the fields of `from` and empty details of the same shape.
void copyShape(Dataset& into, Dataset& from)
{
    into.copyStructure(from);
    for (auto& link : from.details()) {
        auto d = std::make_shared<Dataset>(link.name);
        d->copyStructure(*link.detail);
        into.addDetail(link.name, d, link.keys);
    }
}

// What was written reads back; for datasets whose details hang on their
// master row (not on key values, which several rows may share) the text
// written from what was read back is the same.
void roundTrip(Dataset& ds, bool stable)
{
    std::string once = toJson(ds);
    for (unsigned char c : once) check(c < 0x80);
    Dataset again;
    copyShape(again, ds);
    fromJson(again, once);
    if (!stable) return;
    std::string twice = toJson(again);
    Dataset third;
    copyShape(third, again);
    fromJson(third, twice);
    check(toJson(third) == twice);
}

// fromJson reads like the reference reader: the same rows and kinds, or
// the same error.
void sameAsReference(std::shared_ptr<Dataset> a, std::shared_ptr<Dataset> b, std::string_view text)
{
    std::string errA = "ok", errB = "ok";
    try {
        fromJson(*a, text);
    } catch (const DatasetError& e) {
        errA = e.what();
    }
    try {
        detail::fromJsonReference(*b, text);
    } catch (const DatasetError& e) {
        errB = e.what();
    }
    check(errA == errB);
    check(toJson(*a) == toJson(*b));
    check(a->fieldCount() == b->fieldCount());
    for (int i = 0; i < a->fieldCount(); ++i) check(a->fieldDefs()[i].kind == b->fieldDefs()[i].kind);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        auto ds = typedTarget();
        std::string before = toJson(*ds);
        try {
            fromJson(*ds, text);
            roundTrip(*ds, false);
        } catch (const DatasetError&) {
            check(ds->rawRowCount() == 0 && toJson(*ds) == before);
        }
    }
    {
        Dataset ds;
        try {
            fromJson(ds, text);
            roundTrip(ds, true);
        } catch (const DatasetError&) {
            check(ds.fieldCount() == 0 && ds.rawRowCount() == 0);
        }
    }
    sameAsReference(typedTarget(), typedTarget(), text);
    sameAsReference(std::make_shared<Dataset>(), std::make_shared<Dataset>(), text);
    return 0;
}
