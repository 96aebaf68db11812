// Field definitions for the dataset tests.
#pragma once
#include "platform/dataset/Dataset.h"

namespace dstest {

inline platform::dataset::FieldDef fd(const char* name, platform::dataset::FieldKind kind, bool required = false)
{
    platform::dataset::FieldDef d;
    d.name = name;
    d.kind = kind;
    d.required = required;
    return d;
}

} // namespace dstest
