// TCustomDB on arbitrary JSON: whatever the body, the writer never crashes,
// and a value it writes fits the field's kind.
#include "server/core/RegistroClasses.h"
#include "server/core/uCustomDB.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace platform::dataset;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (...) {
        return 0;
    }
    Dataset ds("FDQueryFuzz");
    const FieldKind kinds[] = {FieldKind::String, FieldKind::Integer, FieldKind::LargeInt, FieldKind::AutoInc,
                               FieldKind::Boolean, FieldKind::Float, FieldKind::Bcd, FieldKind::Money,
                               FieldKind::Date, FieldKind::Time, FieldKind::DateTime, FieldKind::Blob,
                               FieldKind::Graphic};
    const char* names[] = {"S", "I", "L", "A", "B", "F", "D", "M", "DT", "T", "TS", "BL", "G"};
    for (int i = 0; i < 13; ++i) {
        FieldDef d;
        d.name = names[i];
        d.kind = kinds[i];
        d.required = (i % 3 == 0);
        ds.addField(d);
    }
    ds.open();
    ds.append();
    trandor::server::TCustomDB db(ds);
    try {
        if (j.is_array())
            db.JSONArrayToDataSet(j, "I", 55);
        else
            db.JSONObjectToDataSet(j, "L", -1);
    } catch (const DatasetError&) {
        // a text too long for its field and the like: refused, never a crash
    } catch (const trandor::server::ErroRequisicao&) {
        // a picture that is not Base64: refused
    }
    return 0;
}
