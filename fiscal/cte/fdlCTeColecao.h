// The CT-e model's repeated groups use the owning list of the fiscal core.
#pragma once
#include "fiscal/core/FiscObjectList.h"

namespace fisc::cte {
using fisc::TFiscObjectList;
} // namespace fisc::cte
