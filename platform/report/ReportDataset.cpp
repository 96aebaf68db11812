// The report's view of a platform::dataset::Dataset.
#include "platform/report/Report.h"

namespace platform::report {

int DatasetSource::recordCount() { return ds_.recordCount(); }
void DatasetSource::setRecNo(int n) { ds_.setRecNo(n); }
// fieldIndex signals a missing field with a negative number, so index 0 counts as present.
bool DatasetSource::hasField(std::string_view name) { return ds_.fieldIndex(name) >= 0; }
Value DatasetSource::fieldValue(std::string_view name) { return ds_.fieldByName(name).value(); }

void Report::setDataset(const std::string& name, platform::dataset::Dataset* ds)
{
    // A null dataset unregisters the name, so the dereference below runs only on a real object.
    if (!ds) { removeDataSource(name); return; }
    setDataSource(name, std::make_shared<DatasetSource>(*ds));
}

} // namespace platform::report
